// ranvel-cli solve: the exact result of every legal move in a position, or
// of the best alone, or estimates by a search some moves deep.
#pragma once

#include <string>

struct SolveRequest {
  // The position to solve: after gameArg, or positionText ("BOARD SIDE")
  // when it is not empty.
  std::string gameArg, positionText;
  // Exact solutions of positions with more empty squares are refused (a
  // finished game is answered whatever its empty squares).
  int maxEmpties = 24;
  bool json = false;
  // A progress line on standard error once a solution has taken more than a
  // second.
  bool showProgress = false;
  // The best move and its value alone.
  bool bestOnly = false;
  // 0: exact results; else estimates by a search this many moves deep (exact
  // when it reaches the end of the game), for any number of empty squares.
  int depth = 0;
};

std::string SolveCommand(const SolveRequest& request);

// Reads "BOARD SIDE": 64 characters a1..h8 row by row (X or * Black, O
// White, - or . empty), white space, then X/O or B/W for the side to move.
// Throws CliError (bad input) naming what is wrong.
void ParsePosition(const std::string& text, int board[64], int* colour);

// "+38", "-12", "0".
std::string Signed(int v);
