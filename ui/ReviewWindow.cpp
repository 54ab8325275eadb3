/*
 * Shows a game turn by turn with its judgement, lets the pupil try other squares where a move was
 * a mistake, and paints the result as a PDF. Open() loads the game with ShowGame() and starts a
 * worker thread that judges it; points, progress and the finished review come back as queued calls
 * on the window's thread, where Judged() stores the review. Those calls carry the generation_ they
 * began with, so that late ones are dropped. A change of turn goes through Select(), which resets
 * the tries and has Refresh() and ShowBoard() redraw from selected_, review_ and log_.
 */
#include "ui/ReviewWindow.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <bit>

#include "ai/choose.h"
#include "game/evaluationfile.h"
#include "game/files.h"
#include "play/logline.h"
#include "rules/board.h"
#include "ui/BoardView.h"
#include "widgets/FocusRing.h"
#include "widgets/Fonts.h"

namespace {

// The graph's vertical range in discs, either side of an even game.
constexpr int kGraphRange = 64;

// Negative squares come from FirstSquare() of an empty set as well as from a turn that placed no
// disc.
QString Placement(int square) {
  return square < 0 ? QStringLiteral("パス") : QString::fromStdString(PlacementText(square));
}

QString Mark(int colour) { return colour == Black ? QStringLiteral("●") : QStringLiteral("○"); }

// The first square of a set of squares, -1 for none.
int FirstSquare(std::uint64_t squares) { return squares ? std::countr_zero(squares) : -1; }

// A turn with a judgement of the position before it, exact or estimated.
bool IsJudged(const TurnReview& t) { return t.exact || t.estimated; }

// " （見こみ）" after what an estimate says.
QString EstimateNote(const TurnReview& t) {
  // An unjudged turn would get the note as well, so the callers pass turns taken from WorstMoves()
  // or checked with AtMistake(), which are judged.
  return t.exact ? QString() : QStringLiteral("（見こみ）");
}

// The highest value among a turn's valued squares.
int BestValue(const TurnReview& t) {
  // -65 lies just below -64, the lowest disc difference a board of 64 squares allows, so the first
  // valued square replaces it. It comes back when no square is valued.
  int best = -65;
  for (int s = 0; s < 64; ++s)
    if ((t.valued >> s) & 1) best = std::max(best, t.moveValue[s]);
  return best;
}

// Try() picks the text by the number of the Verdict, so the order here must follow the enum: as
// good as the best, better than the move played, not better.
const char* const kVerdictText[] = {
    "すばらしい！ いちばん良い手と同じくらい良い手です。",
    "打った手よりは良い手です。でも、もっと良い手があります。",
    "打った手より良くはなりません。もう一度やってみよう。",
};

// Draws a position in black and white: grey cells, black discs filled, white
// discs outlined; the played square crossed and the best square ringed.
void PaintInkBoard(QPainter& p, const QRectF& whole, const int board[64], int played, int best) {
  // The column letters above the cells and the row numbers left of them.
  const double label = std::min(whole.width(), whole.height()) / 8.5 / 2;
  // For a square 850 wide, the label strip is 850 / 8.5 / 2 = 50, which leaves 800 for the cells:
  // 100 each, twice the strip.
  const QRectF area = whole.adjusted(label, label, 0, 0);
  const double cell = std::min(area.width(), area.height()) / 8;
  p.save();
  QFont font = p.font();
  // A font's pixel size must be above zero, and a very small drawing would round down to 0.
  font.setPixelSize(std::max(1, static_cast<int>(label * 0.8)));
  p.setFont(font);
  p.setPen(Qt::black);
  for (int i = 0; i < 8; ++i) {
    p.drawText(QRectF(area.left() + i * cell, whole.top(), cell, label), Qt::AlignCenter,
               QString(QChar('A' + i)));
    p.drawText(QRectF(whole.left(), area.top() + i * cell, label, cell), Qt::AlignCenter,
               QString::number(i + 1));
  }
  p.setPen(QPen(Qt::black, cell / 30));
  for (int s = 0; s < 64; ++s) {
    const QRectF r(area.left() + Column(s) * cell, area.top() + Row(s) * cell, cell, cell);
    p.setBrush(QColor(230, 230, 230));
    p.drawRect(r);
    // The disc is inset by 12 % on each side: 76 wide in a cell of 100. The cross and the ring
    // below are laid out from the same rectangle.
    const QRectF disc = r.adjusted(cell * 0.12, cell * 0.12, -cell * 0.12, -cell * 0.12);
    if (board[s] == Black) {
      p.setBrush(Qt::black);
      p.drawEllipse(disc);
    } else if (board[s] == White) {
      p.setBrush(Qt::white);
      p.drawEllipse(disc);
    }
    // The ring is an ellipse and would be filled with the last brush, hiding what lies under it.
    p.setBrush(Qt::NoBrush);
    // A played or best square of -1 matches no s, so that mark is left out. The inner save and
    // restore keep the thick pen from reaching the grid lines of the next cell.
    if (s == played) {
      p.save();
      p.setPen(QPen(Qt::black, cell / 10));
      p.drawLine(disc.topLeft(), disc.bottomRight());
      p.drawLine(disc.topRight(), disc.bottomLeft());
      p.restore();
    }
    if (s == best) {
      p.save();
      p.setPen(QPen(Qt::black, cell / 10));
      p.drawEllipse(disc.adjusted(cell * 0.05, cell * 0.05, -cell * 0.05, -cell * 0.05));
      p.restore();
    }
  }
  p.restore();
}

}  // namespace

// --- ScoreGraph ---

ScoreGraph::ScoreGraph(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(300, 170);
}

// points must rise by turn: Paint() joins a point only to the one before it in the vector. The
// axis runs from 0 to turns, where turns itself stands for the final position.
void ScoreGraph::SetPoints(int turns, std::vector<ScorePoint> points) {
  turns_ = turns;
  points_ = std::move(points);
  update();
}

void ScoreGraph::SetSelected(int turn) {
  selected_ = turn;
  update();
}

namespace {

// The plot area inside a graph's area: room for the scale and the legend.
QRectF PlotArea(const QRectF& area) {
  // At the minimum size of 300 x 170 the plot starts at (27, 8.5) and is 264 wide and about 131.6
  // high. The 30 or so pixels left below it take the turn numbers and the legend.
  const double left = area.width() * 0.09, bottom = area.height() * 0.16;
  return QRectF(area.left() + left, area.top() + area.height() * 0.05,
                area.width() - left - area.width() * 0.03, area.height() * 0.79 - bottom * 0.1);
}

// Scores go up while y goes down, hence the minus: +64 falls on the top edge, 0 on the middle and
// 32 a quarter of the height above it. A game of no turns is drawn as if it had one, which avoids
// a division by zero.
QPointF GraphPoint(const QRectF& plot, int turns, int turn, int score) {
  const double x = plot.left() + plot.width() * turn / std::max(turns, 1);
  const double y = plot.center().y() - plot.height() / 2 * score / kGraphRange;
  return {x, y};
}

}  // namespace

// A turn without a point gets the place on the even line, so the caller receives a position inside
// the plot for turns 0 to turns_.
QPoint ScoreGraph::PointPosition(int turn) const {
  for (const ScorePoint& p : points_)
    if (p.turn == turn)
      return GraphPoint(PlotArea(QRectF(rect())), turns_, turn, p.score).toPoint();
  return GraphPoint(PlotArea(QRectF(rect())), turns_, turn, 0).toPoint();
}

namespace {

// The graph's text: ten layout pixels high.
QFont GraphFont(double unit) {
  // The size follows the graph's scale: 10 pixels at a height of 170, and 62 in the PDF, where the
  // graph is about 1063 dots high (a unit of 6.25). The lower limit of 1 keeps a tiny graph from
  // asking for size 0.
  QFont font = JapaneseFont(10);
  font.setPixelSize(std::max(1, static_cast<int>(10 * unit)));
  return font;
}

}  // namespace

// Gives the numbers under the plot with the boxes they fill. Paint() draws both the numbers and
// their tick marks from this list, so the two can't disagree.
std::vector<ScoreGraph::TurnLabel> ScoreGraph::TurnLabels(const QRectF& area, int turns) {
  const QRectF plot = PlotArea(area);
  const double unit = area.height() / 170;
  const QFontMetricsF metrics(GraphFont(unit));
  // Every 10 turns where there is room for the widest number and a third of
  // it between two, else every 20, 50, 100, ... turns (a log holds up to
  // 255 turns, and the window may be narrow).
  const double room = metrics.horizontalAdvance(QString::number(std::max(turns, 10))) * 4 / 3;
  const double perTurn = plot.width() / std::max(turns, 1);
  int step = 10;
  // With 255 turns on a plot 264 wide, a turn takes about 1.04 pixels. If the widest number is 15
  // wide, the room needed is 20: a step of 10 gives 10.4, too little, and 20 gives 20.7, enough.
  // Where no step fits, 500 remains, which is beyond the longest log and so leaves the axis
  // without numbers.
  for (int k : {10, 20, 50, 100, 200, 500}) {
    step = k;
    if (k * perTurn >= room) break;
  }
  std::vector<TurnLabel> labels;
  for (int t = step; t <= turns; t += step) {
    const double x = GraphPoint(plot, turns, t, 0).x();
    const double width = metrics.horizontalAdvance(QString::number(t));
    const QRectF box(x - width / 2, plot.bottom() + 3 * unit, width, 12 * unit);
    // A number near the last turn may stick out past the area's right edge; it is left out whole,
    // with its tick mark, rather than clipped.
    if (box.right() <= area.right()) labels.push_back({t, box});
  }
  return labels;
}

// Needs no widget, so that the window and PaintPdf() draw the same graph at different sizes.
// Lengths and pen widths are multiples of unit, and ink replaces the blue, grey and red of the
// data by black; exact and estimated points then still differ by solid or dashed lines and filled
// or hollow circles.
void ScoreGraph::Paint(QPainter& p, const QRectF& area, int turns,
                       const std::vector<ScorePoint>& points, int selected, bool ink) {
  const QRectF plot = PlotArea(area);
  const double unit = area.height() / 170;  // one layout pixel of the graph
  const QColor exactColour = ink ? Qt::black : QColor(0, 0, 192);
  const QColor estimateColour = ink ? Qt::black : QColor(96, 96, 96);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(area, Qt::white);
  p.setFont(GraphFont(unit));
  // Scale: the even line, the pupil's side ahead above it.
  p.setPen(QPen(QColor(160, 160, 160), unit));
  for (int v : {-32, 32}) {
    const double y = GraphPoint(plot, turns, 0, v).y();
    p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
  }
  p.setPen(QPen(Qt::black, unit));
  p.drawRect(plot);
  const double zero = plot.center().y();
  p.drawLine(QPointF(plot.left(), zero), QPointF(plot.right(), zero));
  // One column left of the plot holds the three scale texts: the outer two are aligned to its top
  // and bottom, and the 0 gets a box of its own around the even line.
  const QRectF labels(area.left(), plot.top(), plot.left() - area.left() - 2 * unit, plot.height());
  p.drawText(labels, Qt::AlignRight | Qt::AlignTop, QStringLiteral("+64"));
  p.drawText(QRectF(labels.left(), zero - 6 * unit, labels.width(), 12 * unit),
             Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
  p.drawText(labels, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("-64"));
  for (const TurnLabel& label : TurnLabels(area, turns)) {
    const double x = label.box.center().x();
    p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 3 * unit));
    // Wider than the text, so that no glyph is clipped.
    p.drawText(label.box.adjusted(-label.box.width() / 2, 0, label.box.width() / 2, 0),
               Qt::AlignHCenter | Qt::AlignTop, QString::number(label.turn));
  }
  // The selected turn.
  if (selected >= 0 && selected <= turns) {
    // PaintPdf() passes -1 as the selected turn, so the printed graph has no such line.
    const double x = GraphPoint(plot, turns, selected, 0).x();
    p.setPen(QPen(ink ? Qt::black : QColor(255, 0, 0), unit, Qt::DotLine));
    p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
  }
  // Lines between neighbouring points: solid between exact ones, dashed
  // where either is an estimate.
  for (size_t i = 1; i < points.size(); ++i) {
    const ScorePoint& a = points[i - 1];
    const ScorePoint& b = points[i];
    // A gap breaks the line: if turn 4 has no point, those of turns 3 and 5 are not joined, as a
    // line would suggest a judgement in between.
    if (b.turn != a.turn + 1) continue;
    const bool exact = a.exact && b.exact;
    p.setPen(QPen(exact ? exactColour : estimateColour, 1.5 * unit,
                  exact ? Qt::SolidLine : Qt::DashLine));
    p.drawLine(GraphPoint(plot, turns, a.turn, a.score), GraphPoint(plot, turns, b.turn, b.score));
  }
  const double radius = 2.5 * unit;
  // The circles come after the lines, so that the white inside of an estimate covers the line ends
  // running to its centre.
  for (const ScorePoint& pt : points) {
    p.setPen(QPen(pt.exact ? exactColour : estimateColour, unit));
    p.setBrush(pt.exact ? QBrush(exactColour) : QBrush(Qt::white));
    p.drawEllipse(GraphPoint(plot, turns, pt.turn, pt.score), radius, radius);
  }
  // The legend under the plot.
  const double ly = area.bottom() - 6 * unit;
  double lx = plot.left();
  // The samples repeat the pens and brushes used above, so a change of the graph's style has to be
  // made here too. The second entry starts 120 units after the first.
  for (bool exact : {true, false}) {
    const QColor c = exact ? exactColour : estimateColour;
    p.setPen(QPen(c, 1.5 * unit, exact ? Qt::SolidLine : Qt::DashLine));
    p.drawLine(QPointF(lx, ly), QPointF(lx + 18 * unit, ly));
    p.setPen(QPen(c, unit));
    p.setBrush(exact ? QBrush(c) : QBrush(Qt::white));
    p.drawEllipse(QPointF(lx + 9 * unit, ly), radius, radius);
    p.setPen(Qt::black);
    const QString text =
        exact ? QStringLiteral("読み切り（正確）") : QStringLiteral("見こみ（おおよそ）");
    p.drawText(QPointF(lx + 22 * unit, ly + 4 * unit), text);
    lx += 120 * unit;
  }
  p.drawText(QRectF(plot.left() + 4 * unit, plot.top() + 2 * unit, plot.width(), 12 * unit),
             Qt::AlignLeft | Qt::AlignTop, QStringLiteral("上ほどあなたが有利"));
  p.restore();
}

void ScoreGraph::paintEvent(QPaintEvent*) {
  QPainter p(this);
  Paint(p, QRectF(rect()), turns_, points_, selected_, false);
  // The focus frame is drawn here and not in Paint(), which keeps it out of the PDF.
  if (hasFocus()) {
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(1, 1, -1, -1));
  }
}

void ScoreGraph::mousePressEvent(QMouseEvent* event) {
  const QRectF plot = PlotArea(QRectF(rect()));
  const double x = event->position().x();
  // The reverse of GraphPoint(), rounded to the nearest turn; the height of the click doesn't
  // count. With the plot at 27, 264 wide, and 60 turns, a click at x = 100 gives 73 * 60 / 264 =
  // 16.6, so turn 17. The clamp lets a click in the margins select the first turn or the final
  // position.
  int turn = static_cast<int>(std::lround((x - plot.left()) * std::max(turns_, 1) / plot.width()));
  turn = std::clamp(turn, 0, turns_);
  setFocus(Qt::MouseFocusReason);
  emit turnClicked(turn);
}

// --- ReviewBoard ---

ReviewBoard::ReviewBoard(const QImage* const pieces[8], QWidget* parent) : QWidget(parent) {
  // Copies the pointers, not the pictures: the eight images must outlive this board.
  std::copy(pieces, pieces + 8, pieces_);
  setFixedSize(kMargin + 8 * kCell + 2, kMargin + 8 * kCell + 2);
  setFocusPolicy(Qt::StrongFocus);
}

void ReviewBoard::Show(const Look& look) {
  look_ = look;
  update();
}

QPoint ReviewBoard::SquareCentre(int square) const {
  return {kMargin + Column(square) * kCell + kCell / 2, kMargin + Row(square) * kCell + kCell / 2};
}

void ReviewBoard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  QFont font = JapaneseFont(10);
  p.setFont(font);
  p.setPen(Qt::black);
  for (int i = 0; i < 8; ++i) {
    p.drawText(QRect(kMargin + i * kCell, 0, kCell, kMargin), Qt::AlignCenter,
               QString(QChar('A' + i)));
    p.drawText(QRect(0, kMargin + i * kCell, kMargin, kCell), Qt::AlignCenter,
               QString::number(i + 1));
  }
  for (int s = 0; s < 64; ++s) {
    const QPoint at(kMargin + Column(s) * kCell, kMargin + Row(s) * kCell);
    const int v = look_.board[s];
    // The number of the Piece is the index into pieces_, so the array must be in the enum's order.
    // A value that is neither White nor Black is drawn as an empty square.
    const Piece role = v == White ? Piece::white : v == Black ? Piece::black : Piece::green;
    p.drawImage(at, *pieces_[static_cast<int>(role)]);
  }
  const auto cellRect = [](int s) {
    return QRect(kMargin + Column(s) * kCell, kMargin + Row(s) * kCell, kCell, kCell);
  };
  p.setBrush(Qt::NoBrush);
  if (look_.played >= 0) {
    p.setPen(QPen(QColor(255, 0, 0), 2));
    p.drawEllipse(cellRect(look_.played).adjusted(2, 2, -2, -2));
  }
  // bestShown is a set of squares, so equally good moves are ringed together; the PDF's boards
  // ring just the first of them.
  for (int s = 0; s < 64; ++s)
    if ((look_.bestShown >> s) & 1) {
      p.setPen(QPen(QColor(0, 0, 255), 3));
      p.drawEllipse(cellRect(s).adjusted(3, 3, -3, -3));
    }
  // The tries: ◎ as good as the best, ○ better than the move played, ×
  // no better; yellow lines edged in black, seen on green and on discs.
  p.setRenderHint(QPainter::Antialiasing);
  for (int s = 0; s < 64; ++s) {
    // tried holds the Verdict's number plus one, written by Try(), so that 0 can mean a square not
    // tried.
    if (!look_.tried[s]) continue;
    const QRectF r = QRectF(cellRect(s)).adjusted(6, 6, -6, -6);
    const Verdict verdict = static_cast<Verdict>(look_.tried[s] - 1);
    // The mark is drawn twice: the black pen of 5 under the yellow one of 2.5 leaves an edge of
    // 1.25 on both sides.
    for (const QPen& pen : {QPen(Qt::black, 5), QPen(QColor(255, 255, 0), 2.5)}) {
      p.setPen(pen);
      if (verdict == Verdict::NotBetter) {
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomLeft());
      } else {
        p.drawEllipse(r);
        if (verdict == Verdict::AsGoodAsBest) p.drawEllipse(r.adjusted(4, 4, -4, -4));
      }
    }
  }
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setFont(JapaneseFont(10, true));
  for (int s = 0; s < 64; ++s) {
    // A tried square shows its mark instead of its number, which would lie under the lines.
    if (look_.tried[s] || !((look_.numbered >> s) & 1)) continue;
    const QString text = QString::number(look_.number[s]);
    const QRect r = cellRect(s);
    p.setPen(Qt::black);
    // The black copy, one pixel down and to the right, is a shadow that keeps the red number
    // readable on the pictures.
    p.drawText(r.translated(1, 1), Qt::AlignCenter, text);
    p.setPen(QColor(255, 0, 0));
    p.drawText(r, Qt::AlignCenter, text);
  }
  // One black and one white frame, so that at least one of them stands out on whatever the square
  // holds.
  if (hasFocus()) {
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(cellRect(focus_).adjusted(1, 1, -1, -1));
    p.setPen(QPen(Qt::white, 1));
    p.drawRect(cellRect(focus_).adjusted(3, 3, -3, -3));
  }
}

void ReviewBoard::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint() - QPoint(kMargin, kMargin);
  // The margin has to be ruled out before the division: -5 / kCell rounds to 0, and a click on the
  // labels would count as column A or row 1.
  if (at.x() < 0 || at.y() < 0 || at.x() >= 8 * kCell || at.y() >= 8 * kCell) return;
  const int square = at.y() / kCell * 8 + at.x() / kCell;
  focus_ = square;
  emit squareClicked(square);
}

void ReviewBoard::keyPressEvent(QKeyEvent* event) {
  // The arrows move the focus square only with Shift: alone they step
  // through the game, as everywhere in the window.
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  int r = Row(focus_), c = Column(focus_);
  switch (event->key()) {
    case Qt::Key_Left:
      if (!shift) break;
      c = std::max(0, c - 1);
      break;
    case Qt::Key_Right:
      if (!shift) break;
      c = std::min(7, c + 1);
      break;
    case Qt::Key_Up:
      if (!shift) break;
      r = std::max(0, r - 1);
      break;
    case Qt::Key_Down:
      if (!shift) break;
      r = std::min(7, r + 1);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      // Sent whether or not a try is under way; Try() decides if the square counts.
      emit squareClicked(focus_);
      return;
    default:
      break;
  }
  if (shift && r * 8 + c != focus_) {
    focus_ = r * 8 + c;
    update();
    return;
  }
  // An ignored key goes on to the window, whose keyPressEvent() steps through the game. Accepting
  // an arrow without Shift here would stop that stepping while the board has the focus.
  event->ignore();
}

// --- ReviewWindow ---

ReviewWindow::ReviewWindow(const QImage* const pieces[8], QWidget* parent)
    : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("ReviewWindow"));
  setWindowTitle(QStringLiteral("対局の振り返り"));
  setAccessibleName(QStringLiteral("対局の振り返り"));
  setFont(JapaneseFont(12));
  // Open() copies this function into the worker and calls it there, so whatever is put here must
  // be able to run outside the window's thread.
  evaluation_ = [](std::string& error) -> const Evaluator* { return ShippedEvaluation(&error); };

  board_ = new ReviewBoard(pieces, this);
  board_->setObjectName(QStringLiteral("ReviewBoard"));
  board_->setAccessibleName(QStringLiteral("振り返りの盤"));
  board_->setAccessibleDescription(
      QStringLiteral("えらんだ手の前の盤面。やってみるときは、マスをクリックします"));
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("TurnSlider"));
  slider_->setAccessibleName(QStringLiteral("手の位置"));
  turnLabel_ = new QLabel(this);
  turnLabel_->setObjectName(QStringLiteral("TurnLabel"));
  moves_ = new QListWidget(this);
  moves_->setObjectName(QStringLiteral("MoveList"));
  moves_->setAccessibleName(QStringLiteral("手の一覧"));
  moves_->setFixedWidth(120);
  graph_ = new ScoreGraph(this);
  graph_->setObjectName(QStringLiteral("ScoreGraph"));
  graph_->setAccessibleName(QStringLiteral("形勢のグラフ"));
  graph_->setAccessibleDescription(
      QStringLiteral("あなたから見た石の差。点をクリックすると、その手に移ります"));
  worst_ = new QListWidget(this);
  worst_->setObjectName(QStringLiteral("WorstMoves"));
  worst_->setAccessibleName(QStringLiteral("悪手ワースト３"));
  worst_->setMaximumHeight(64);
  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("Summary"));
  summary_->setWordWrap(true);
  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("Message"));
  message_->setWordWrap(true);
  message_->setMinimumHeight(36);
  message_->setAccessibleName(QStringLiteral("お知らせ"));
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("Progress"));
  progress_->setAccessibleName(QStringLiteral("判定の進み"));
  progress_->setFormat(QStringLiteral("判定中… %p%"));

  auto button = [this](const char* name, const QString& text, const QString& description) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    b->setAccessibleName(text);
    b->setAccessibleDescription(description);
    return b;
  };
  nextMistake_ = button("NextMistake", QStringLiteral("次の悪手"),
                        QStringLiteral("あなたの次の悪手へ進みます"));
  tryButton_ = button("TryButton", QStringLiteral("やってみよう"),
                      QStringLiteral("悪手の場面で、ほかのマスに打ってみます"));
  answer_ = button("Answer", QStringLiteral("答えを見る"),
                   QStringLiteral("いちばん良い手を盤に出します"));
  print_ = button("Print", QStringLiteral("印刷"), QStringLiteral("振り返りを PDF に書き出します"));
  close_ = button("Close", QStringLiteral("閉じる"), QStringLiteral("このウィンドウを閉じます"));
  values_ = new QCheckBox(QStringLiteral("値を見る"), this);
  values_->setObjectName(QStringLiteral("ShowValues"));
  values_->setAccessibleName(QStringLiteral("値を見る"));
  values_->setAccessibleDescription(QStringLiteral("置けるマスに、えらんだものの値を出します"));
  valueSource_ = new QComboBox(this);
  valueSource_->setObjectName(QStringLiteral("ValueSource"));
  valueSource_->setAccessibleName(QStringLiteral("どの値を出すか"));
  // Entry 0 is the judgement, and entry n after it is level n - 1. ShowBoard() turns the index
  // into a level that way, so nothing may be put in between.
  valueSource_->addItem(QStringLiteral("判定（石の差）"));
  for (const char* name : kLevelNames) valueSource_->addItem(QString::fromUtf8(name));

  auto* left = new QVBoxLayout;
  left->addWidget(board_);
  left->addWidget(slider_);
  left->addWidget(turnLabel_);
  auto* valueRow = new QHBoxLayout;
  valueRow->addWidget(values_);
  valueRow->addWidget(valueSource_);
  left->addLayout(valueRow);
  left->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(summary_);
  right->addWidget(graph_, 1);
  right->addWidget(new QLabel(QStringLiteral("あなたの悪手ワースト３"), this));
  right->addWidget(worst_);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {nextMistake_, tryButton_, answer_, print_, close_}) buttons->addWidget(b);
  auto* grid = new QGridLayout(this);
  grid->addLayout(left, 0, 0);
  grid->addWidget(moves_, 0, 1);
  grid->addLayout(right, 0, 2);
  grid->addWidget(message_, 1, 0, 1, 3);
  grid->addWidget(progress_, 2, 0, 1, 3);
  grid->addLayout(buttons, 3, 0, 1, 3);
  grid->setColumnStretch(2, 1);
  resize(720, 420);

  // Each call places its second widget right after its first, so the chain has to be made from the
  // front to the back.
  setTabOrder(board_, slider_);
  setTabOrder(slider_, values_);
  setTabOrder(values_, valueSource_);
  setTabOrder(valueSource_, moves_);
  setTabOrder(moves_, graph_);
  setTabOrder(graph_, worst_);
  setTabOrder(worst_, nextMistake_);
  setTabOrder(nextMistake_, tryButton_);
  setTabOrder(tryButton_, answer_);
  setTabOrder(answer_, print_);
  setTabOrder(print_, close_);
  ShowButtonFocusPlainly(this);
  // The slider and the move list need no filter: their own arrow keys change the value or the row,
  // and those changes are connected to Select() below.
  for (QWidget* w :
       std::initializer_list<QWidget*>{nextMistake_, tryButton_, answer_, print_, close_, values_})
    w->installEventFilter(this);

  connect(slider_, &QSlider::valueChanged, this, &ReviewWindow::Select);
  // Row -1 means that the list has no current row, which is not a turn.
  connect(moves_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) Select(row);
  });
  connect(graph_, &ScoreGraph::turnClicked, this, &ReviewWindow::Select);
  connect(worst_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { Select(item->data(Qt::UserRole).toInt()); });
  // Where a single click also activates an item, both signals arrive; the second Select() finds
  // the turn already selected and returns.
  connect(worst_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { Select(item->data(Qt::UserRole).toInt()); });
  connect(board_, &ReviewBoard::squareClicked, this, &ReviewWindow::Try);
  connect(nextMistake_, &QPushButton::clicked, this, &ReviewWindow::NextMistake);
  connect(tryButton_, &QPushButton::clicked, this, &ReviewWindow::StartTrying);
  connect(answer_, &QPushButton::clicked, this, &ReviewWindow::ShowAnswer);
  connect(print_, &QPushButton::clicked, this, &ReviewWindow::Print);
  connect(close_, &QPushButton::clicked, this, &QWidget::close);
  connect(values_, &QCheckBox::toggled, this, &ReviewWindow::ShowBoard);
  connect(valueSource_, &QComboBox::currentIndexChanged, this, &ReviewWindow::ShowBoard);
}

// The worker uses members of this window, so it has to end before they go; destroying a thread
// still joinable would also end the program.
ReviewWindow::~ReviewWindow() { StopJudging(); }

// Blocks the calling thread until the worker has noticed cancel_ and returned. The flag may be
// cleared only after the join: earlier, the worker could miss it, and left set, it would cancel
// the next game's judging at its start.
void ReviewWindow::StopJudging() {
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
  cancel_ = false;
}

void ReviewWindow::ShowGame(const GameLog& log) {
  StopJudging();
  // The stopped worker may have left calls in the event queue. Raising the number after the join
  // makes them all belong to an earlier game, so none can write into the new one.
  ++generation_;
  log_ = log;
  pupil_ = log.HumanColor;
  game_.Load(log);
  review_.reset();
  evaluationProblem_.clear();
  trying_ = false;
  // No turn is selected for now: Select(0) at the end would otherwise return early when turn 0 was
  // selected before, and leave the old game on show.
  selected_ = -1;

  // Filling the list moves its current row, which would call Select() with the new game half set
  // up. Row k stands for the position before turn k, counted from 0, and the last row for the
  // final position.
  moves_->blockSignals(true);
  moves_->clear();
  for (const std::string& line : game_.LogLines()) moves_->addItem(QString::fromStdString(line));
  moves_->addItem(QStringLiteral("終局"));
  moves_->blockSignals(false);
  slider_->blockSignals(true);
  // One more position than turns: 0 to Turns() - 1 lie before a turn, and Turns() is the end of
  // the game.
  slider_->setRange(0, Turns());
  slider_->blockSignals(false);
  progress_->setRange(0, 1);
  progress_->setValue(0);
  progress_->show();
  message_->clear();
  judgedSoFar_.clear();
  graph_->SetPoints(Turns(), {});
  Select(0);
}

// Takes a review made elsewhere, without a worker. generation_ has to be read after ShowGame() has
// raised it, or Judged() would drop the review as belonging to an earlier game.
void ReviewWindow::OpenJudged(const GameLog& log, GameReview review) {
  ShowGame(log);
  Judged(std::move(review), generation_);
}

void ReviewWindow::Open(const GameLog& log, ReviewOptions options) {
  // The same game again, judged or being judged: nothing to do anew.
  const bool same = log.HumanColor == log_.HumanColor && log.FirstMover == log_.FirstMover &&
                    log.Records == log_.Records && log.Over == log_.Over;
  // A game whose judging was cancelled has neither a review nor a running worker, so it passes
  // this check and is judged afresh.
  if (same && (review_ || Judging())) return;
  ShowGame(log);
  message_->setText(QStringLiteral("判定しています。しばらく待ってね。"));

  // The worker reads only its own copy of the game and hands the result back
  // to this thread; a result of an earlier game is dropped.
  options.firstMover = log.FirstMover;
  // The worker reads this member through the pointer, which holds because StopJudging() joins it
  // before the window is destroyed.
  options.cancel = &cancel_;
  const unsigned generation = generation_;
  // The graph fills in as positions are judged.
  const int sign = pupil_ == Black ? 1 : -1;
  // Values count for Black and the graph for the pupil: Black 10 ahead becomes -10 when the pupil
  // is White. The sign is copied into the call, so that the worker need not read pupil_.
  options.judged = [this, generation, sign](int turn, int value, bool exact) {
    QMetaObject::invokeMethod(
        this,
        [this, generation,
         point = ScorePoint{.turn = turn, .score = sign * value, .exact = exact}] {
          if (generation != generation_) return;
          // Points may arrive in another order than the turns, while Paint() needs them rising;
          // each one is put in its place instead of at the end.
          auto at = std::lower_bound(judgedSoFar_.begin(), judgedSoFar_.end(), point.turn,
                                     [](const ScorePoint& p, int turn) { return p.turn < turn; });
          judgedSoFar_.insert(at, point);
          graph_->SetPoints(Turns(), judgedSoFar_);
        },
        Qt::QueuedConnection);
  };
  auto game = std::make_shared<Playthrough>();
  game->Load(log);
  worker_ = std::thread([this, game, options, generation, source = evaluation_]() mutable {
    // The trained evaluation estimates the turns before the exact part; it
    // is read here, on its first use, and without it those turns stay
    // unjudged.
    std::string problem;
    options.evaluator = source(problem);
    // Judged() takes a text here as the sign that there was no evaluation, so one that came along
    // with a usable evaluator is dropped.
    if (options.evaluator) problem.clear();
    std::optional<GameReview> result =
        ReviewGame(*game, options, [this, generation](int done, int total) {
          // Steps that come faster than the window takes them are shown as
          // one: a progress bar repaints at once on each new value.
          progressDone_ = done;
          progressTotal_ = total;
          // Only the step that turns the flag from false to true posts a call. If steps 5, 6 and 7
          // come before the window gets round to it, one call is waiting and it shows 7.
          if (!progressPosted_.exchange(true))
            QMetaObject::invokeMethod(
                this,
                [this, generation] {
                  // Cleared before the numbers are read: a step arriving in between then posts a
                  // call of its own and is not lost. It also comes before the generation check, as
                  // a dropped call that left the flag set would silence the progress of the next
                  // game.
                  progressPosted_ = false;
                  if (generation != generation_) return;
                  progress_->setRange(0, progressTotal_);
                  progress_->setValue(progressDone_);
                },
                Qt::QueuedConnection);
          return !cancel_.load();
        });
    // Without a result nothing is posted to the window; the ended thread still waits for a join.
    if (!result) return;
    // Shared, so that copying the queued call does not copy the whole review.
    auto shared = std::make_shared<GameReview>(std::move(*result));
    QMetaObject::invokeMethod(
        this,
        [this, shared, generation, problem = QString::fromStdString(problem)] {
          Judged(std::move(*shared), generation, problem);
        },
        Qt::QueuedConnection);
  });
}

void ReviewWindow::Judged(std::optional<GameReview> review, unsigned generation,
                          const QString& evaluationProblem) {
  // This comes before the join below: a late result of an earlier game would otherwise wait there
  // for the new game's worker and freeze the window until that one is done.
  if (generation != generation_) return;
  review_ = std::move(review);
  evaluationProblem_ = evaluationProblem;
  // The worker posts its result as its last step, so this wait is short. OpenJudged() comes here
  // with no thread to join.
  if (worker_.joinable()) worker_.join();
  progress_->hide();
  // The finished review replaces the points gathered while judging, and adds the final position
  // where its value is exact.
  std::vector<ScorePoint> points;
  for (int turn = 0; turn <= Turns(); ++turn)
    if (const auto p = PointAt(turn)) points.push_back(*p);
  graph_->SetPoints(Turns(), std::move(points));
  worst_->clear();
  for (int k : WorstMoves()) {
    const TurnReview& t = review_->turns[k];
    auto* item = new QListWidgetItem(QStringLiteral("%1　→ %2 が良い（%3 石損）%4")
                                         .arg(MoveName(k))
                                         .arg(Placement(FirstSquare(t.best)))
                                         .arg(t.loss)
                                         .arg(EstimateNote(t)));
    // The list is ordered by loss, so its row says nothing about the turn; the item carries the
    // turn for Select().
    item->setData(Qt::UserRole, k);
    worst_->addItem(item);
  }
  if (WorstMoves().empty()) worst_->addItem(NoMistakes());
  summary_->setText(Summary());
  // What was judged first, then what to do, then the loader's reason.
  QString text = QStringLiteral("判定が終わりました。");
  // With no evaluation, the turns before the exact part stay unjudged. The text then says how many
  // were judged, so that a short list of mistakes isn't taken for a good game.
  if (!evaluationProblem_.isEmpty())
    text += ExactTurns() > 0
                ? QStringLiteral(
                      "評価ファイル（evaluation.bin）が見つからないか、こわれているため、"
                      "判定したのは最後の %1 手だけです。")
                      .arg(ExactTurns())
                : QStringLiteral(
                      "評価ファイル（evaluation.bin）が見つからないか、こわれているため、"
                      "どの手も判定できませんでした。");
  if (!Mistakes().empty()) text += QStringLiteral("「次の悪手」で、あなたの悪手を見よう。");
  if (!evaluationProblem_.isEmpty())
    text += QStringLiteral("\n（詳細: %1）").arg(evaluationProblem_);
  message_->setText(text);
  Refresh();
}

// The point of the graph for a turn, from the pupil's side, or nothing where there is no
// judgement. The final position is handled first because it has no entry in turns, which ends at
// Turns() - 1.
std::optional<ScorePoint> ReviewWindow::PointAt(int turn) const {
  if (!review_) return std::nullopt;
  const int sign = pupil_ == Black ? 1 : -1;
  if (turn == Turns()) {
    if (!review_->finalExact) return std::nullopt;
    return ScorePoint{.turn = turn, .score = sign * review_->finalValue, .exact = true};
  }
  const TurnReview& t = review_->turns[turn];
  if (!IsJudged(t)) return std::nullopt;
  return ScorePoint{.turn = turn, .score = sign * t.valueBefore, .exact = t.exact};
}

// Null before the review is there and for the final position, which no turn follows.
const TurnReview* ReviewWindow::TurnAt(int turn) const {
  if (!review_ || turn < 0 || turn >= Turns()) return nullptr;
  return &review_->turns[turn];
}

std::vector<int> ReviewWindow::Mistakes() const {
  std::vector<int> found;
  if (!review_) return found;
  for (int k = 0; k < Turns(); ++k) {
    const TurnReview& t = review_->turns[k];
    // The other side's losses and unjudged turns don't count. The turns come out rising, which the
    // search in NextMistake() needs.
    if (t.mover == pupil_ && IsJudged(t) && t.loss >= kMistake) found.push_back(k);
  }
  return found;
}

std::vector<int> ReviewWindow::WorstMoves() const {
  std::vector<int> worst = Mistakes();
  // The stable sort keeps equal losses in the order of play: mistakes of 6, 12, 6 and 5 discs at
  // turns 10, 20, 30 and 40 give 20, 10 and 30.
  std::stable_sort(worst.begin(), worst.end(), [this](int a, int b) {
    return review_->turns[a].loss > review_->turns[b].loss;
  });
  if (worst.size() > 3) worst.resize(3);
  return worst;
}

// turn counts from 0, while the text and MoverOf() count from 1: turn 0 reads as 第1手.
QString ReviewWindow::MoveName(int turn) const {
  return QStringLiteral("第%1手 %2 %3")
      .arg(turn + 1)
      .arg(Mark(game_.MoverOf(turn + 1)))
      .arg(Placement(review_ ? review_->turns[turn].square : -1));
}

QString ReviewWindow::Summary() const {
  if (!review_) return QString();
  const int mine = review_->scores[pupil_], theirs = review_->scores[Opponent(pupil_)];
  const QString result = mine > theirs   ? QStringLiteral("あなたの勝ち")
                         : mine < theirs ? QStringLiteral("あなたの負け")
                                         : QStringLiteral("引き分け");
  const QString text = QStringLiteral("あなたは %1。%2 対 %3 で%4。")
                           .arg(pupil_ == Black ? QStringLiteral("黒 ●") : QStringLiteral("白 ○"))
                           .arg(mine)
                           .arg(theirs)
                           .arg(result);
  // The number of mistakes stands alone only when the evaluation could be read; otherwise the text
  // limits it to the exact part, or says that nothing was judged.
  if (evaluationProblem_.isEmpty())
    return text + QStringLiteral("悪手は %1 回。").arg(Mistakes().size());
  if (ExactTurns() == 0)
    return text + QStringLiteral("評価ファイルが読めなかったので、どの手も判定していません。");
  return text + QStringLiteral(
                    "最後の %1 手で、悪手は %2 回。評価ファイルが読めなかったので、"
                    "それより前の手は判定していません。")
                    .arg(ExactTurns())
                    .arg(Mistakes().size());
}

// firstExact is the first turn of the exact part: with 60 turns and firstExact 40, the last 20
// turns were solved exactly. Before the review is there it is 0.
int ReviewWindow::ExactTurns() const { return review_ ? Turns() - review_->firstExact : 0; }

QString ReviewWindow::NoMistakes() const {
  if (evaluationProblem_.isEmpty()) return QStringLiteral("悪手はありませんでした。");
  if (ExactTurns() == 0) return QStringLiteral("判定した手はありません。");
  return QStringLiteral("最後の %1 手に、悪手はありませんでした。").arg(ExactTurns());
}

void ReviewWindow::Select(int turn) {
  // The step keys may ask for one turn before the start or after the end; the clamp turns that
  // into the present turn, and the next line drops it.
  turn = std::clamp(turn, 0, Turns());
  if (turn == selected_) return;
  selected_ = turn;
  // Tries, marks and the answer belong to one turn, so leaving it forgets them. The check above
  // keeps them when the same turn is selected again.
  trying_ = false;
  tries_ = 0;
  answerShown_ = false;
  std::fill(std::begin(tried_), std::end(tried_), 0);
  // Until the review is there the message is left alone, as it tells that the judging is under
  // way.
  if (review_) {
    if (AtMistake())
      message_->setText(
          QStringLiteral("ここは悪手でした（%1 石損）%2。「やってみよう」で、ほかの手をためそう。")
              .arg(review_->turns[turn].loss)
              .arg(EstimateNote(review_->turns[turn])));
    else
      message_->clear();
  }
  Refresh();
}

// Brings the widgets in line with selected_. The signals of the slider and the list are blocked
// while they are set, so that they don't call Select() in return. The message is not touched, so
// callers may set it before or after.
void ReviewWindow::Refresh() {
  slider_->blockSignals(true);
  slider_->setValue(selected_);
  slider_->blockSignals(false);
  moves_->blockSignals(true);
  moves_->setCurrentRow(selected_);
  moves_->blockSignals(false);
  graph_->SetSelected(selected_);
  const bool ready = review_.has_value();
  // The buttons follow from the state alone, so a method that changes trying_, answerShown_ or
  // review_ has to call Refresh() for them to keep up.
  nextMistake_->setEnabled(ready && !Mistakes().empty());
  tryButton_->setEnabled(ready && AtMistake() && !trying_);
  answer_->setEnabled(ready && AtMistake() && !answerShown_);
  print_->setEnabled(ready);
  if (selected_ < Turns())
    turnLabel_->setText(QStringLiteral("%1 の前").arg(
        review_ ? MoveName(selected_) : QStringLiteral("第%1手").arg(selected_ + 1)));
  else
    turnLabel_->setText(QStringLiteral("終局"));
  ShowBoard();
}

// Builds the whole picture of the board anew from the present state. Marks, rings and numbers
// appear only once the review is there, and not on the final position.
void ReviewWindow::ShowBoard() {
  ReviewBoard::Look look;
  const TurnReview* t = TurnAt(selected_);
  // TurnAt() gives null in just these cases, so t may be used in the other branch. The final
  // position is replayed even after judging, since the review holds boards from before a turn.
  if (selected_ >= Turns() || !review_) {
    // Before judging ends, the boards come from the replayed game.
    Playthrough replay;
    GameLog part = log_;
    // Keeps the records before the selected turn: for turn 12 those are records 0 to 11, and
    // replaying them gives the board that turn 12 was played on.
    part.Records.resize(std::min<size_t>(selected_ < 0 ? 0 : selected_, part.Records.size()));
    // The log cut short ends in the middle of the game, so it must not claim to be over.
    part.Over = false;
    replay.Load(part);
    std::copy(replay.State().Board, replay.State().Board + 64, look.board);
    if (selected_ < Turns()) {
      look.played = PlacedSquare(log_.Records[selected_].data());
    }
  } else {
    std::copy(t->before, t->before + 64, look.board);
    look.played = t->square;
    if (answerShown_) look.bestShown = t->best;
    if (values_->isChecked()) {
      const int source = valueSource_->currentIndex();
      if (source == 0) {
        look.numbered = t->valued;
        // All 64 values are copied, valued or not; the board draws just those whose bit is set in
        // numbered.
        for (int s = 0; s < 64; ++s) look.number[s] = t->moveValue[s];
      } else {
        const MoveValues& v = t->levels[source - 1];
        look.numbered = v.shown;
        std::copy(v.value, v.value + 64, look.number);
      }
    }
    std::copy(std::begin(tried_), std::end(tried_), look.tried);
  }
  board_->Show(look);
}

// True only with a review, as Mistakes() is empty without one. Select(), Try() and ShowAnswer()
// rely on that when they read review_ after this check.
bool ReviewWindow::AtMistake() const {
  const std::vector<int> m = Mistakes();
  return std::find(m.begin(), m.end(), selected_) != m.end();
}

void ReviewWindow::NextMistake() {
  const std::vector<int> m = Mistakes();
  if (m.empty()) return;
  // The first mistake after the selected turn, else the first of the game: with mistakes at 8, 20
  // and 33, turn 20 leads to 33, and 33 back to 8.
  const auto next = std::upper_bound(m.begin(), m.end(), selected_);
  Select(next == m.end() ? m.front() : *next);
}

void ReviewWindow::StartTrying() {
  if (!AtMistake()) return;
  trying_ = true;
  tries_ = 0;
  message_->setText(
      QStringLiteral("打った手より良いマスをさがして、盤をクリックしよう（３回まで）。"));
  Refresh();
  // With the focus on the board, Enter and Space try a square and Shift with the arrows moves to
  // another, without a mouse.
  board_->setFocus(Qt::OtherFocusReason);
}

void ReviewWindow::Try(int square) {
  // Clicks on the board arrive here at other times too, when they are to have no effect.
  if (!trying_ || answerShown_ || !AtMistake() || square < 0 || square > 63) return;
  const TurnReview& t = review_->turns[selected_];
  // A square where no disc may go costs no try.
  if (!((t.moves >> square) & 1)) {
    message_->setText(QStringLiteral("そこには置けません。置けるマスをえらぼう。"));
    return;
  }
  if (square == t.square) {
    // Its value is the one played: no verdict, and no try counted.
    message_->setText(QStringLiteral("%1：それは、あなたが打った手です。ほかのマスをためそう。")
                          .arg(Placement(square)));
    return;
  }
  // A square that may be played but has no value can't be compared, so it gets no verdict and
  // costs no try.
  if (!((t.valued >> square) & 1)) return;
  const int value = t.moveValue[square];
  const int played = t.moveValue[t.square];
  // Up to 2 discs below the best counts as equally good, and this is tested first. With a best of
  // 10 and 2 for the move played, 8 and more are as good as the best, 3 to 7 are better, and 2 or
  // less is not.
  const Verdict verdict = value >= BestValue(t) - 2 ? Verdict::AsGoodAsBest
                          : value > played          ? Verdict::BetterThanPlayed
                                                    : Verdict::NotBetter;
  tried_[square] = static_cast<int>(verdict) + 1;
  ++tries_;
  QString text = QStringLiteral("%1：%2").arg(
      Placement(square), QString::fromUtf8(kVerdictText[static_cast<int>(verdict)]));
  // The third try without success ends the search. ShowAnswer() writes its own text into the
  // message, so it is read back from there and put below the verdict, which would otherwise be
  // lost.
  if (verdict != Verdict::AsGoodAsBest && tries_ >= 3) {
    ShowAnswer();
    text += QLatin1Char('\n') + message_->text();
  }
  message_->setText(text);
  ShowBoard();
}

// Reached from the button and from the last try. It ends the trying, so later clicks on the board
// have no effect, and it rings the best squares through Refresh().
void ReviewWindow::ShowAnswer() {
  if (!AtMistake()) return;
  const TurnReview& t = review_->turns[selected_];
  answerShown_ = true;
  trying_ = false;
  message_->setText(
      QStringLiteral("いちばん良い手は %1（青い丸）。打った %2 より %3 石多く取れました。")
          .arg(Placement(FirstSquare(t.best)))
          .arg(Placement(t.square))
          .arg(t.loss));
  Refresh();
}

QString ReviewWindow::message() const { return message_->text(); }

void ReviewWindow::Print() {
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("印刷（PDF）"), QString(),
                                                    QStringLiteral("PDF (*.pdf)"));
  // The path is empty when the dialog was cancelled.
  if (!path.isEmpty()) PrintTo(path);
}

bool ReviewWindow::PrintTo(const QString& path) {
  if (!review_) return false;
  // The PDF is made in memory and saved as every file of the game is: the
  // target is replaced only once the whole file is on the disk.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // PaintPdf() ends the painter and destroys the PDF writer before it returns, so bytes holds the
  // whole document from here on.
  if (!PaintPdf(buffer)) {
    message_->setText(QStringLiteral("PDF を作れませんでした。"));
    return false;
  }
  // encodeName() gives the path in the file system's own encoding. The conversion of bytes goes by
  // length, so zero bytes inside the PDF don't cut it short.
  const FileFailure failure =
      WriteFileSafely(QFile::encodeName(path).toStdString(), bytes.toStdString());
  if (failure) {
    message_->setText(QStringLiteral("PDF に書き出せませんでした：%1\n%2")
                          .arg(path, QString::fromStdString(JapaneseText(failure))));
    return false;
  }
  message_->setText(QStringLiteral("PDF に書き出しました：%1").arg(path));
  return true;
}

// Lays the report out from top to bottom, with y as the upper edge of the next block in dots.
// Paper, resolution and margins are set before begin(), since they decide the size of the first
// page.
bool ReviewWindow::PaintPdf(QIODevice& device) const {
  QPdfWriter pdf(&device);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setResolution(300);
  pdf.setTitle(QStringLiteral("対局の振り返り"));
  pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
  QPainter p;
  if (!p.begin(&pdf)) return false;
  // Width and height leave out the margins: on A4, 210 - 30 = 180 mm across, about 2126 dots at
  // 300 to the inch. mm below is the number of dots in a millimetre, about 11.8.
  const QRectF page(QPointF(0, 0), QSizeF(pdf.width(), pdf.height()));
  const double mm = pdf.resolution() / 25.4;
  QFont title = JapaneseFont(12, true);
  // The point size replaces the pixel size, so that the text has its real height on paper whatever
  // the resolution.
  title.setPointSizeF(20);
  QFont body = JapaneseFont(12);
  body.setPointSizeF(11);
  p.setPen(Qt::black);
  p.setFont(title);
  double y = 0;
  p.drawText(QRectF(0, y, page.width(), 12 * mm), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("対局の振り返り"));
  y += 14 * mm;
  p.setFont(body);
  const QRectF summary(0, y, page.width(), 20 * mm);
  p.drawText(summary, Qt::TextWordWrap, Summary());
  y += 16 * mm;
  std::vector<ScorePoint> points = graph_->points();
  ScoreGraph::Paint(p, QRectF(0, y, page.width(), page.width() * 0.5), Turns(), points, -1, true);
  p.setPen(QPen(Qt::black, 0.3 * mm));
  p.drawRect(QRectF(0, y, page.width(), page.width() * 0.5));
  y += page.width() * 0.5 + 8 * mm;
  p.setFont(body);
  p.drawText(QRectF(0, y, page.width(), 8 * mm), Qt::AlignLeft,
             QStringLiteral("あなたの悪手ワースト３（× 打った手、○ いちばん良い手）"));
  y += 10 * mm;
  const std::vector<int> worst = WorstMoves();
  if (worst.empty()) p.drawText(QRectF(0, y, page.width(), 8 * mm), Qt::AlignLeft, NoMistakes());
  // Three boards side by side with two gaps of 5 mm: (180 - 10) / 3 is about 56.7 mm each. The
  // width stays the same when there are fewer than three.
  const double boardSize = (page.width() - 10 * mm) / 3;
  for (size_t i = 0; i < worst.size(); ++i) {
    const TurnReview& t = review_->turns[worst[i]];
    const double x = i * (boardSize + 5 * mm);
    // On A4 the boards start 138 mm down and need 56.7 mm plus 20 mm for their text, about 215 of
    // the 267 mm there are, so they stay on the first page. The check serves a longer layout above
    // them.
    if (y + boardSize + 20 * mm > page.height()) {
      pdf.newPage();
      y = 0;
    }
    PaintInkBoard(p, QRectF(x, y, boardSize, boardSize), t.before, t.square, FirstSquare(t.best));
    p.setFont(body);
    p.drawText(QRectF(x, y + boardSize + 2 * mm, boardSize, 16 * mm), Qt::TextWordWrap,
               QStringLiteral("%1\n→ %2 が良い（%3 石損）%4")
                   .arg(MoveName(worst[i]))
                   .arg(Placement(FirstSquare(t.best)))
                   .arg(t.loss)
                   .arg(EstimateNote(t)));
  }
  return p.end();
}

void ReviewWindow::closeEvent(QCloseEvent* event) {
  // Closing cancels a judging under way.
  if (Judging()) {
    // Results already queued when the worker stops are dropped by the new number; without it a
    // finished review could still arrive after the message below.
    ++generation_;
    StopJudging();
    message_->setText(QStringLiteral("判定をやめました。"));
  }
  QWidget::closeEvent(event);
}

// Tells whether the key is one of the stepping keys, not whether the turn changed: at either end
// of the game the key is still used up.
bool ReviewWindow::StepKey(int key) {
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      Select(selected_ - 1);
      return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
      Select(selected_ + 1);
      return true;
    case Qt::Key_Home:
      Select(0);
      return true;
    case Qt::Key_End:
      Select(Turns());
      return true;
    default:
      return false;
  }
}

void ReviewWindow::keyPressEvent(QKeyEvent* event) {
  if (!StepKey(event->key())) QWidget::keyPressEvent(event);
}

bool ReviewWindow::eventFilter(QObject* watched, QEvent* event) {
  // The buttons would move the focus with the arrow keys: in this window
  // they step through the game from wherever the focus is.
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keys held with Shift, Ctrl or Alt go on to the button; the keypad flag is let through
    // because it marks where a key sits. Returning true stops the key before the button can move
    // the focus with it.
    if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier)
      if (StepKey(key->key())) return true;
  }
  return QWidget::eventFilter(watched, event);
}
