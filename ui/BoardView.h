// The main window's board (Image1): its picture of 8 x 8 cells and a model of
// what each square shows, which serves painting, keyboard play and screen
// readers alike.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <functional>
#include <utility>

#include "present/boardscreen.h"
#include "ui/Controls.h"

// The window's pictures by role (the picture controls green ... b, or their
// large twins).
using Piece = present::Piece;

// The board's picture is drawn as the game goes, cell by cell, and keeps
// every pixel until something is drawn over it: a value wider than its cell
// runs into the neighbouring cells until they are drawn again. Beside the
// picture the board keeps the board screen's model (present::BoardScreen):
// for each square, the picture last put in its cell and what was drawn over
// that since, and the keyboard's focus square. The focus frame is painted
// over the picture, never into it.
class BoardView : public TImage {
  Q_OBJECT

 public:
  explicit BoardView(QWidget* parent = nullptr);

  // The cell size (the board's width / 8, from now on) and the picture of
  // each role (by Piece), which must outlive the board.
  void SetUpBoardView(const QImage* const pieceSet[8]);
  // The font and colour of the values and the circle: red, bold, 10 points,
  // the platform's default face.
  void SetUpBoardCanvas();

  int cellSize() const { return cellSize_; }
  // The square under board pixel (x, y), or -1 when the point lies outside
  // the 8 x 8 cells.
  int squareAt(int x, int y) const;
  const present::SquareShows& square(int square) const { return screen_.square(square); }

  // The drawing on the board's picture. None of them repaints: the change
  // shows at the next paint.
  // Puts the picture of role in the square's cell, over whatever it showed.
  void PutPicture(int square, Piece role);
  // The value in red over what the cell shows, written as
  // present::ValueTextOf says: plainly, centred 11 pixels right of the
  // cell's left edge and 6 below its top, or fitted inside the cell.
  void DrawHintNumber(int square, long long value);
  // A red hollow circle just inside the cell.
  void DrawChoiceCircle(int square);

  // Whether the user may place a disc on a square, as the game rules it: it
  // sets the focus frame's style and what screen readers are told. What test
  // refers to must outlive the board; without a test no square is open.
  void setUserMayPlace(std::function<bool(int square)> test) { userMayPlace_ = std::move(test); }
  bool userMayPlace(int square) const { return userMayPlace_ && userMayPlace_(square); }

  // The keyboard's focus square (0..63) and whether its frame shows (while
  // the board has the keyboard focus): solid where the user may place a
  // disc, dashed elsewhere.
  int focusSquare() const { return screen_.focusSquare(); }
  void setFocusSquare(int square);
  bool focusFrameShown() const { return screen_.focusShown(); }
  void showFocusFrame(bool shown);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int cellSize_ = 25;
  const QImage* pieceSet_[8] = {};
  QFont canvasFont_;
  QColor canvasPen_;
  present::BoardScreen screen_;
  std::function<bool(int)> userMayPlace_;
};
