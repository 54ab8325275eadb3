// ranvel-cli solve: the exact result of every legal move in a position, or
// of the best alone, or estimates by a search some moves deep.
#pragma once

#include <string>

// The deepest estimate solve searches, in moves. Each move deeper takes
// several times as long: 14 takes seconds to a minute from the opening to
// 30 empty squares, 16 minutes (docs/performance.md).
inline constexpr int kMaxEstimateDepth = 14;

struct SolveRequest {
  // The position to solve: after gameArg, or positionText ("BOARD SIDE")
  // when position is set (--position; an empty text is refused).
  std::string gameArg, positionText;
  bool position = false;
  // Exact solutions of positions with more empty squares are refused (a
  // finished game is answered whatever its empty squares).
  int maxEmpties = 24;
  bool json = false;
  // A progress line on standard error once a solution has taken more than a
  // second.
  bool showProgress = false;
  // The best move and its value alone.
  bool bestOnly = false;
  // 0: exact results; else estimates by a search this many moves deep, at
  // most kMaxEstimateDepth, for any number of empty squares. A depth of the
  // position's empty squares or more reaches the end of the game: the exact
  // solution, within maxEmpties.
  int depth = 0;
};

std::string SolveCommand(const SolveRequest& request);

// Reads "BOARD SIDE": 64 characters a1..h8 row by row (X or * Black, O
// White, - or . empty), white space, then X/O or B/W for the side to move.
// Throws CliError (bad input) naming what is wrong.
void ParsePosition(const std::string& text, int board[64], int* colour);

// "+38", "-12", "0".
std::string Signed(int v);
