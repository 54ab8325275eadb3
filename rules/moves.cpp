#include "rules/moves.h"

#include <algorithm>

bool CanStep(int d, int square) {
  const int column = square % 8;
  const int row = square / 8;
  const int dx = (d + 16) % 8;  // 7 = one column left, 1 = one column right
  const int dy = d / 7;         // -1 = one row up, +1 = one row down
  if (dx == 7 && column == 0) return false;
  if (dx == 1 && column == 7) return false;
  if (dy == -1 && row == 0) return false;
  if (dy == 1 && row == 7) return false;
  return true;
}

// Tests one direction of a move as IsLegalMove does: a run of at least one
// opponent disc ended by a disc of colour. The walk stops on the last square
// of a run that reaches the edge, which then doesn't count.
static bool DirectionFlips(const int board[64], int colour, int square, int d) {
  const int opp = Opponent(colour);
  int p = CanStep(d, square) ? square + d : square;
  bool seen = false;
  while (board[p] == opp && CanStep(d, p)) {
    p += d;
    seen = true;
  }
  return board[p] == colour && seen;
}

bool IsLegalMove(const int board[64], int colour, int square) {
  if (board[square] != Empty) return false;
  for (int d : Directions)
    if (DirectionFlips(board, colour, square, d)) return true;
  return false;
}

bool HasLegalMove(const int board[64], int colour) {
  for (int s = 0; s < 64; ++s)
    if (IsLegalMove(board, colour, s)) return true;
  return false;
}

int RunLength(int square, int bound, int d, const int board[64], int colour) {
  const int opp = Opponent(colour);
  if (bound < 2) return 0;
  if (board[square + d] != opp) return 0;
  int i = 2;
  while (i < bound && board[square + d * i] == opp) ++i;
  return board[square + d * i] == colour ? i - 1 : 0;
}

namespace {
// The directions of CountFlips in its own order, with the bound of each.
struct FlipDirection {
  int d;
  int bound;
};

void FlipDirections(int square, FlipDirection out[8]) {
  const int row = square / 8;
  const int column = square % 8;
  out[0] = {-8, row};
  out[1] = {+8, 7 - row};
  out[2] = {-1, column};
  out[3] = {+1, 7 - column};
  out[4] = {-9, std::min(row, column)};
  out[5] = {-7, std::min(row, 7 - column)};
  out[6] = {+7, std::min(7 - row, column)};
  out[7] = {+9, std::min(7 - row, 7 - column)};
}
}  // namespace

int FlippedSquares(int square, const int board[64], int colour, int flipped[]) {
  if (board[square] != Empty) return 0;
  FlipDirection dirs[8];
  FlipDirections(square, dirs);
  int total = 0;
  for (const FlipDirection& fd : dirs) {
    const int n = RunLength(square, fd.bound, fd.d, board, colour);
    for (int k = n; k >= 1; --k) flipped[total++] = square + fd.d * k;
  }
  return total;
}

int CountFlips(int square, const int board[64], int colour) {
  if (board[square] != Empty) return 0;
  FlipDirection dirs[8];
  FlipDirections(square, dirs);
  int total = 0;
  for (const FlipDirection& fd : dirs) total += RunLength(square, fd.bound, fd.d, board, colour);
  return total;
}

void PlayOnCopy(const int board[64], int colour, int square, int output[64]) {
  std::copy(board, board + 64, output);
  if (board[square] != Empty) return;
  const int opp = Opponent(colour);
  for (int d : Directions) {
    if (!DirectionFlips(board, colour, square, d)) continue;
    int p = square + d;
    while (board[p] == opp && CanStep(d, p)) {
      output[p] = colour;
      p += d;
    }
  }
  output[square] = colour;
}
