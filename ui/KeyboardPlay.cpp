/*
 * Turns keys into plays on the board and clicks on the main window's buttons. BoardFocus keeps no
 * square of its own: the arrow keys go through setSquare(), which stores the square in the board
 * view, and Enter or Space sends it out as squareChosen. Both setSquare() and a gain of focus end
 * in announceSquare() for screen readers. AddButtonShortcuts() works apart from this: it walks the
 * layout's controls and ties a control's key to the button of the same name.
 */
#include "ui/KeyboardPlay.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QKeyEvent>
#include <QShortcut>

#include "present/layout.h"
#include "rules/board.h"
#include "ui/Accessibility.h"
#include "ui/BoardView.h"

BoardFocus::BoardFocus(BoardView* board) : QWidget(board), board_(board) {
  // Before anything can ask screen readers' questions about this widget.
  InstallBoardAccessibility();
  setObjectName(QStringLiteral("BoardFocus"));
  setGeometry(board->rect());
  board->installEventFilter(this);  // to follow the board's size
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  // Tab only: a click goes to the board beneath and must not show the frame.
  setFocusPolicy(Qt::TabFocus);
}

int BoardFocus::square() const { return board_->focusSquare(); }

void BoardFocus::setSquare(int square) {
  // The present square is dropped too, so that an unchanged square is not announced again.
  if (square < 0 || square > 63 || square == board_->focusSquare()) return;
  board_->setFocusSquare(square);
  announceSquare();
}

bool BoardFocus::eventFilter(QObject* watched, QEvent* event) {
  if (watched == board_ && event->type() == QEvent::Resize) setGeometry(board_->rect());
  return QWidget::eventFilter(watched, event);
}

void BoardFocus::keyPressEvent(QKeyEvent* event) {
  const int at = square(), row = Row(at), column = Column(at);
  switch (event->key()) {
    case Qt::Key_Left:
      // The column check stops a wrap into the next row: from square 8 (row 1, column 0) a plain
      // at - 1 would give 7, the far end of row 0.
      if (column > 0) setSquare(at - 1);
      break;
    case Qt::Key_Right:
      if (column < 7) setSquare(at + 1);
      break;
    case Qt::Key_Up:
      if (row > 0) setSquare(at - 8);
      break;
    case Qt::Key_Down:
      if (row < 7) setSquare(at + 8);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      // A held key plays once.
      if (!event->isAutoRepeat()) emit squareChosen(at);
      break;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}

void BoardFocus::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  board_->showFocusFrame(true);
  announceSquare();
}

void BoardFocus::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  board_->showFocusFrame(false);
}

void BoardFocus::announceSquare() {
  // setSquare() may be called while the focus is elsewhere; a focus event sent then would mislead
  // the screen reader.
  if (!hasFocus()) return;
  QAccessibleEvent focus(this, QAccessible::Focus);
  focus.setChild(square());
  TellScreenReaders(&focus);
}

void AddButtonShortcuts(QWidget* form1, const QHash<QString, std::function<void()>>& keyActions) {
  for (const present::Control& control : present::MainWindowControls()) {
    if (!*control.key) continue;
    auto* button = form1->findChild<QAbstractButton*>(QLatin1String(control.name));
    if (!button) continue;
    const QKeySequence key = QKeySequence::fromString(QLatin1String(control.key));
    const auto action = keyActions.constFind(QLatin1String(control.name));
    if (action != keyActions.constEnd()) {
      auto* shortcut = new QShortcut(key, button);
      QObject::connect(shortcut, &QShortcut::activated, button, [button, run = *action] {
        if (button->isEnabled()) run();
      });
    } else if (button->isCheckable()) {
      // A check box's own shortcut would take the focus from the board.
      auto* shortcut = new QShortcut(key, button);
      // click() does nothing on a disabled button, so the enabled check of the branch above isn't
      // needed here.
      QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
    } else {
      button->setShortcut(key);
    }
    button->setToolTip(QString::fromStdString(present::ToolTipOf(control)));
    if (!button->accessibleDescription().isEmpty())
      button->setAccessibleDescription(QStringLiteral("%1 (%2)").arg(
          button->accessibleDescription(), key.toString(QKeySequence::NativeText)));
  }
}
