#include "ui/BoardView.h"

#include <QPainter>
#include <algorithm>

#include "rules/board.h"
#include "widgets/FitNumber.h"

namespace {

constexpr int kRing = 2;  // the focus frame's thickness in pixels
constexpr int kDash = 3;  // dash and gap lengths of the dashed frame

// A ring of the given thickness just inside cell, solid or in dashes that
// start at each corner.
void FillRing(QPainter& p, const QRect& cell, int thickness, const QColor& colour, bool dashed) {
  const int x = cell.left(), y = cell.top(), w = cell.width(), h = cell.height();
  auto along = [&](int length, auto fill) {
    for (int at = 0; at < length; at += dashed ? 2 * kDash : length)
      fill(at, dashed ? std::min(kDash, length - at) : length);
  };
  along(w, [&](int at, int n) {
    p.fillRect(x + at, y, n, thickness, colour);
    p.fillRect(x + at, y + h - thickness, n, thickness, colour);
  });
  along(h, [&](int at, int n) {
    p.fillRect(x, y + at, thickness, n, colour);
    p.fillRect(x + w - thickness, y + at, thickness, n, colour);
  });
}

}  // namespace

BoardView::BoardView(QWidget* parent) : TImage(parent) {}

void BoardView::SetUpBoardView(const QImage* const pieceSet[8]) {
  cellSize_ = width() / 8;
  std::copy(pieceSet, pieceSet + 8, pieceSet_);
}

void BoardView::SetUpBoardCanvas() {
  canvasFont_ = QFont();  // the platform's default face
  canvasFont_.setPointSize(10);
  canvasFont_.setBold(true);
  // Plain pixels, as the board's own pictures have.
  canvasFont_.setStyleStrategy(QFont::NoAntialias);
  // The numbers are drawn on the board's own pixels, which a larger scale
  // only enlarges. The toolkit stops hinting text on a scaled screen; these
  // glyphs stay hinted as at scale 1, so they stay the same pixels.
  canvasFont_.setHintingPreference(QFont::PreferVerticalHinting);
  canvasPen_ = QColor(255, 0, 0);
}

int BoardView::squareAt(int x, int y) const {
  // A drag that started on the board ends anywhere: a point right of the last
  // column would otherwise name a square of the next row.
  const int cell = cellSize_;
  if (cell <= 0 || x < 0 || y < 0 || x >= 8 * cell || y >= 8 * cell) return -1;
  return (y / cell) * 8 + x / cell;
}

void BoardView::PutPicture(int square, Piece role) {
  // A new picture covers whatever was drawn over the old one.
  screen_.Put(square, role);
  const int cell = cellSize_;
  QPainter p(&canvas());
  p.drawImage(Column(square) * cell, Row(square) * cell, *pieceSet_[static_cast<int>(role)]);
  p.end();
  update();
}

void BoardView::DrawHintNumber(int square, long long value) {
  screen_.ShowValue(square, value);
  const int cell = cellSize_;
  const present::ValueText written = present::ValueTextOf(value);
  const QString text = QString::fromStdString(written.full);
  QPainter p(&canvas());
  p.setFont(canvasFont_);
  p.setPen(canvasPen_);
  const QFontMetrics metrics = p.fontMetrics();
  if (written.plain) {
    const int x = Column(square) * cell + 11 - metrics.horizontalAdvance(text) / 2;
    const int y = Row(square) * cell + 6;
    p.drawText(x, y + metrics.ascent(), text);  // (x, y) is the text's top-left corner
  } else {
    // Smaller type, centred in the square and kept inside it.
    const QRect room(Column(square) * cell + 1, Row(square) * cell + 1, cell - 2, cell - 2);
    const FittedNumber fitted = FitNumber(written.fits, canvasFont_, room.width(), 7);
    p.setFont(fitted.font);
    p.setClipRect(room);
    p.drawText(room, Qt::AlignCenter | Qt::TextSingleLine, fitted.text);
  }
  p.end();
  update();
}

void BoardView::DrawChoiceCircle(int square) {
  screen_.ShowChoice(square);
  const int cell = cellSize_;
  const int x = Column(square) * cell, y = Row(square) * cell;
  QPainter p(&canvas());
  p.setPen(QPen(canvasPen_, 1));
  p.setBrush(Qt::NoBrush);
  // Bounds x + 1 .. x + cell - 1 with the right and bottom ones exclusive:
  // a one-pixel outline whose last pixel is at x + cell - 2.
  p.drawEllipse(QRect(x + 1, y + 1, cell - 3, cell - 3));
  p.end();
  update();
}

void BoardView::setFocusSquare(int square) {
  if (screen_.setFocusSquare(square) && screen_.focusShown()) update();
}

void BoardView::showFocusFrame(bool shown) {
  if (screen_.showFocus(shown)) update();
}

void BoardView::paintEvent(QPaintEvent* event) {
  TImage::paintEvent(event);
  const int square = screen_.focusSquare();
  const present::FocusFrame look =
      present::FocusFrameOf(screen_.focusShown(), screen_.focusShown() && userMayPlace(square));
  if (look == present::FocusFrame::None) return;
  // The frame follows the board's size, whatever size its cells were drawn at.
  const int cell = width() / 8;
  const QRect frame(Column(square) * cell, Row(square) * cell, cell, cell);
  QPainter p(this);
  // Black outside and, where the user may place a disc (solid), white
  // inside: seen on the green cells and on discs of either colour.
  const bool solid = look == present::FocusFrame::Solid;
  FillRing(p, frame, kRing, Qt::black, !solid);
  if (solid) FillRing(p, frame.adjusted(kRing, kRing, -kRing, -kRing), 1, Qt::white, false);
}
