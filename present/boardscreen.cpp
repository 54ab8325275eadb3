/*
 * Keeps what each of the 64 squares shows together with the keyboard focus, and turns such state
 * into names and spoken words. Put starts a square afresh, while ShowValue and ShowChoice add to
 * what is there, so they must come after it. DescribeSquare works only from the square contents it
 * is handed.
 */
#include "present/boardscreen.h"

#include "present/numbertext.h"
#include "rules/board.h"

namespace present {

const char* PieceName(Piece piece) {
  // Indexed by the enum's value, so the names must stay in Piece's order.
  static const char* const names[kPieceCount] = {"green", "white", "black", "wb",
                                                 "bw",    "h",     "w",     "b"};
  return names[static_cast<int>(piece)];
}

Piece PieceOf(SquareLook look) {
  switch (look) {
    case SquareLook::White:
      return Piece::white;
    case SquareLook::Black:
      return Piece::black;
    case SquareLook::Hint:
      return Piece::h;
    case SquareLook::Empty:
      break;
  }
  return Piece::green;
}

ValueText ValueTextOf(long long value) {
  ValueText text;
  text.full = std::to_string(value);
  // The minus sign counts: -999 is plain, while -1000 has five characters and gets fits.
  text.plain = text.full.size() <= 4;
  if (!text.plain) text.fits = NumberTexts(value);
  return text;
}

FocusFrame FocusFrameOf(bool shown, bool userMayPlace) {
  if (!shown) return FocusFrame::None;
  return userMayPlace ? FocusFrame::Solid : FocusFrame::Dashed;
}

const char* FocusFrameName(FocusFrame frame) {
  switch (frame) {
    case FocusFrame::Solid:
      return "solid";
    case FocusFrame::Dashed:
      return "dashed";
    case FocusFrame::None:
      break;
  }
  return "none";
}

void BoardScreen::Put(int square, Piece picture) {
  squares_[square] = SquareShows();
  squares_[square].picture = picture;
}

void BoardScreen::ShowValue(int square, long long value) { squares_[square].value = value; }

void BoardScreen::ShowChoice(int square) { squares_[square].choiceCircle = true; }

bool BoardScreen::setFocusSquare(int square) {
  // Keeps focusSquare_ within 0..63; a true result means the focus has moved.
  if (square < 0 || square > 63 || square == focusSquare_) return false;
  focusSquare_ = square;
  return true;
}

bool BoardScreen::showFocus(bool shown) {
  if (shown == focusShown_) return false;
  focusShown_ = shown;
  return true;
}

std::string DescribeSquare(int square, const SquareShows& shows, bool userMayPlace) {
  std::string text =
      std::to_string(Row(square) + 1) + " の " + static_cast<char>('A' + Column(square)) + ": ";
  // A disc returns at once, so placing and values are told for empty squares only. The hint ring
  // falls through to empty like the plain cell; whether a disc may go there comes from
  // userMayPlace, not from the ring.
  switch (shows.picture) {
    case Piece::white:
    case Piece::wb:  // a disc turning, its white face up
      return text + "白";
    case Piece::black:
    case Piece::bw:
      return text + "黒";
    default:
      break;
  }
  text += "空き";
  if (userMayPlace) text += ": 置けます";
  if (shows.value) text += ", 評価値 " + std::to_string(*shows.value);
  return text;
}

}  // namespace present
