#include "ui/KeyboardPlay.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>
#include <algorithm>

#include "game/game.h"
#include "ui/Accessibility.h"

namespace {

constexpr int kRing = 2;  // the frame's thickness in pixels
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

BoardFocus::BoardFocus(Game& game, QWidget* board) : QWidget(board), game_(game) {
  // Before anything can ask screen readers' questions about this widget.
  InstallBoardAccessibility();
  setObjectName(QStringLiteral("BoardFocus"));
  setGeometry(board->rect());
  board->installEventFilter(this);  // to follow the board's size
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  // Tab only: a click goes to the image beneath and must not show the frame.
  setFocusPolicy(Qt::TabFocus);
}

void BoardFocus::setSquare(int square) {
  if (square < 0 || square > 63 || square == square_) return;
  square_ = square;
  update();
  announceSquare();
}

QString BoardFocus::describeSquare(int square) const {
  QString text =
      QStringLiteral("%1 の %2: ").arg(Row(square) + 1).arg(QChar(u'A' + Column(square)));
  switch (game_.st.Board[square]) {
    case White:
      return text + QStringLiteral("白");
    case Black:
      return text + QStringLiteral("黒");
    default:
      break;
  }
  text += QStringLiteral("空き");
  if (game_.UserMayPlace(square)) text += QStringLiteral(": 置けます");
  if (hintNumber_[square]) text += QStringLiteral(", 評価値 %1").arg(*hintNumber_[square]);
  return text;
}

void BoardFocus::noteHintNumber(int square, long long value) { hintNumber_[square] = value; }

void BoardFocus::noteCellDrawn(int square) { hintNumber_[square].reset(); }

bool BoardFocus::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize)
    setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(watched, event);
}

void BoardFocus::keyPressEvent(QKeyEvent* event) {
  const int row = Row(square_), column = Column(square_);
  switch (event->key()) {
    case Qt::Key_Left:
      if (column > 0) setSquare(square_ - 1);
      break;
    case Qt::Key_Right:
      if (column < 7) setSquare(square_ + 1);
      break;
    case Qt::Key_Up:
      if (row > 0) setSquare(square_ - 8);
      break;
    case Qt::Key_Down:
      if (row < 7) setSquare(square_ + 8);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      // A held key plays once.
      if (!event->isAutoRepeat()) game_.Play(square_);
      break;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}

void BoardFocus::paintEvent(QPaintEvent*) {
  if (!hasFocus()) return;
  const int cell = cellSize();
  const QRect frame(Column(square_) * cell, Row(square_) * cell, cell, cell);
  QPainter p(this);
  // Black outside and, on a legal square, white inside: seen on the green
  // cells and on discs of either colour.
  const bool allowed = game_.UserMayPlace(square_);
  FillRing(p, frame, kRing, Qt::black, !allowed);
  if (allowed) FillRing(p, frame.adjusted(kRing, kRing, -kRing, -kRing), 1, Qt::white, false);
}

void BoardFocus::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
  announceSquare();
}

void BoardFocus::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

void BoardFocus::announceSquare() {
  if (!hasFocus()) return;
  QAccessibleEvent focus(this, QAccessible::Focus);
  focus.setChild(square_);
  TellScreenReaders(&focus);
}

void AddButtonShortcuts(QWidget* form1) {
  static const struct {
    const char* name;
    QKeySequence key;
  } keys[] = {
      {"Button5", QKeySequence(Qt::Key_S)},                  // 開始 (start)
      {"Button3", QKeySequence(Qt::Key_P)},                  // パス (pass)
      {"Button1", QKeySequence(Qt::Key_U)},                  // 待った (undo)
      {"Button4", QKeySequence(Qt::Key_R)},                  // リセット
      {"Button2", QKeySequence(Qt::CTRL | Qt::Key_Q)},       // 終了 (quit)
      {"CheckBox1", QKeySequence(Qt::Key_H)},                // ヒント
      {"SpeedButton1", QKeySequence(Qt::CTRL | Qt::Key_O)},  // ログのロード
      {"SpeedButton2", QKeySequence(Qt::CTRL | Qt::Key_S)},  // ログのセーブ
      {"BitBtn1", QKeySequence(Qt::Key_F1)},                 // ヘルプ
      {"Button6", QKeySequence(Qt::CTRL | Qt::Key_E)},       // 評価値表
  };
  for (const auto& k : keys) {
    auto* button = form1->findChild<QAbstractButton*>(QLatin1String(k.name));
    if (!button) continue;
    if (button->isCheckable()) {
      // A check box's own shortcut would take the focus from the board.
      auto* shortcut = new QShortcut(k.key, button);
      QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
    } else {
      button->setShortcut(k.key);
    }
    const QString key = k.key.toString(QKeySequence::NativeText);
    const QString caption = button->toolTip().isEmpty() ? button->text() : button->toolTip();
    button->setToolTip(QStringLiteral("%1 (%2)").arg(caption, key));
    if (!button->accessibleDescription().isEmpty())
      button->setAccessibleDescription(
          QStringLiteral("%1 (%2)").arg(button->accessibleDescription(), key));
  }
}
