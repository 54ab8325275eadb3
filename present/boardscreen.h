// The board screen: what each square of the board shows (its picture, the
// level's value over it, the red circle of the computer's choice, the
// keyboard's focus frame) and the words a screen reader is told for a
// square. The window and the page keep one BoardScreen each as the game's
// events arrive, draw from it and describe from it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/ports.h"

namespace present {

// The board's pictures by role, in the order of the window's picture
// controls: the plain cell, the two discs, the two faces of a turning disc
// (white up, black up), the hint ring, and the colour pictures of the sides.
enum class Piece { green, white, black, wb, bw, h, w, b };
inline constexpr int kPieceCount = 8;

// The role's name, as its picture control is named: "green", "wb", ...
const char* PieceName(Piece piece);

// The picture of a square shown at once.
Piece PieceOf(SquareLook look);

// What a square shows.
struct SquareShows {
  // The picture last put in the cell: green (empty), h (the hint ring of a
  // square where the user may move), white or black (a disc), or wb or bw
  // (a disc turning, while it turns).
  Piece picture = Piece::green;
  // The level's value over the picture, until the cell is drawn again.
  std::optional<long long> value;
  // The red circle of the computer's choice, until the cell is drawn again.
  bool choiceCircle = false;
};

// How a value is written over a square.
struct ValueText {
  std::string full;  // in full: "18", "-2147483647"
  // The table's usual values, up to four characters, are drawn plainly as
  // they always were: centred 11 pixels right of the cell's left edge and 6
  // below its top, even where a wide one reaches a pixel or two past the
  // square. Longer ones would cover the neighbouring squares: they are drawn
  // smaller, centred and kept inside the square, in the first of fits that
  // fits (NumberTexts: in full, then in 万, 億 or 兆).
  bool plain = true;
  std::vector<std::string> fits;  // empty when plain
};
ValueText ValueTextOf(long long value);

// The keyboard's focus frame on its square: none while the board hasn't the
// keyboard focus, solid where the user may place a disc, dashed elsewhere.
enum class FocusFrame { None, Solid, Dashed };
FocusFrame FocusFrameOf(bool shown, bool userMayPlace);
const char* FocusFrameName(FocusFrame frame);  // "none", "solid", "dashed"

class BoardScreen {
 public:
  const SquareShows& square(int square) const { return squares_[square]; }
  // A picture put in the cell covers whatever was drawn over the old one.
  void Put(int square, Piece picture);
  void ShowValue(int square, long long value);
  void ShowChoice(int square);

  // The keyboard's focus square (0..63) and whether its frame shows.
  int focusSquare() const { return focusSquare_; }
  // False, and nothing changes, for a square outside the board or the
  // focus square itself.
  bool setFocusSquare(int square);
  bool focusShown() const { return focusShown_; }
  // False when it already was so.
  bool showFocus(bool shown);

 private:
  SquareShows squares_[64];
  int focusSquare_ = 27;  // "4 の D", beside the opening discs
  bool focusShown_ = false;
};

// A square and what it shows, in words: "3 の D: 黒", or for an empty square
// "4 の C: 空き: 置けます, 評価値 18" (where the user may place a disc, and
// the value drawn on it). A turning disc is read by the face it shows.
std::string DescribeSquare(int square, const SquareShows& shows, bool userMayPlace);

}  // namespace present
