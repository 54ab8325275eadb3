// The board as an SVG picture in the game's look: a green board with grey
// lines, black and white discs, the letters A-H and numbers 1-8 around it.
#pragma once

#include <cstdint>
#include <string>

struct BoardPicture {
  int cell = 28;             // side of one square in pixels
  int placed = -1;           // a square whose disc gets a red mark, or -1
  std::uint64_t ringed = 0;  // empty squares shown with a blue ring (bit = square)
  bool standalone = false;   // a file of its own: XML declaration and namespace
  std::string title;         // the picture's title (plain text), may be empty
};

// The picture of board (colours as in rules/board.h).
std::string BoardSvg(const int board[64], const BoardPicture& how);
