// Playing without a mouse: a focus square on the board that the arrow keys
// move and Enter or Space plays, and shortcut keys for the main window's
// buttons.
#pragma once

#include <QHash>
#include <QString>
#include <QWidget>
#include <functional>

class BoardView;

// Lies over the board with its size and takes the keyboard focus for it; the
// board itself never takes the focus, so a mouse click never shows the
// frame. Mouse events pass through to the board beneath. The focus square
// and its frame are the board's (BoardView): the frame shows while this
// widget has the focus. It draws nothing itself.
class BoardFocus : public QWidget {
  Q_OBJECT

 public:
  // board must outlive the widget.
  explicit BoardFocus(BoardView* board);

  BoardView* board() const { return board_; }
  int square() const;
  // Moves the focus square to square (0..63) and tells screen readers.
  void setSquare(int square);

 signals:
  // Enter or Space on the focus square: the user plays there.
  void squareChosen(int square);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void announceSquare();

  BoardView* board_;
};

// Gives the main window's buttons the shortcut keys of the layout
// (present/layout.h), and adds each key to the button's tooltip and
// accessible description (name the controls first). keyActions names
// buttons whose key runs its own action instead of clicking the button (the
// layout's keys that ask before they end a game); the action runs only
// while the button is enabled.
void AddButtonShortcuts(QWidget* form1,
                        const QHash<QString, std::function<void()>>& keyActions = {});
