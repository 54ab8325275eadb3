// Playing without a mouse: a focus square on the board that the arrow keys
// move and Enter or Space plays, and shortcut keys for the main window's
// buttons.
#pragma once

#include <QWidget>
#include <optional>

class Game;

// Lies over the board image with its size and takes the keyboard focus
// for it; the image itself never takes the focus, so a mouse click never
// shows the frame. Mouse events pass through to the image beneath.
//
// While it has the focus it frames the focus square: a solid frame where the
// mouse cursor would show an arrow (Game::UserMayPlace), a dashed one
// elsewhere. Without the focus it draws nothing, and it never
// draws on the board's own picture.
class BoardFocus : public QWidget {
  Q_OBJECT

 public:
  // game must outlive the widget; board is the board image (8 × 8 cells).
  BoardFocus(Game& game, QWidget* board);

  int square() const { return square_; }
  // Moves the frame to square (0..63) and tells screen readers.
  void setSquare(int square);
  // The square and what it shows, in words: "3 の D: 黒", or for an empty
  // square "4 の C: 空き: 置けます, 評価値 18" (where a disc may go, and the
  // hint number drawn on it).
  QString describeSquare(int square) const;

  // What the board view drew in a cell: a hint number over it, or a new
  // picture, which covers any number.
  void noteHintNumber(int square, long long value);
  void noteCellDrawn(int square);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int cellSize() const { return width() / 8; }
  void announceSquare();

  Game& game_;
  int square_ = 27;  // "4 の D", beside the opening discs
  std::optional<long long> hintNumber_[64];
};

// Gives the main window's buttons for the game, its log and its help their
// shortcut keys, and adds each key to the button's tooltip and accessible
// description (name the controls first).
void AddButtonShortcuts(QWidget* form1);
