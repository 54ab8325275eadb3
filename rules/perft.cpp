#include "rules/perft.h"

#include "rules/board.h"
#include "rules/moves.h"

long long Perft(const int board[64], int colour, int depth) {
  if (depth <= 0) return 1;
  long long total = 0;
  bool moved = false;
  for (int square = 0; square < 64; ++square) {
    if (!IsLegalMove(board, colour, square)) continue;
    moved = true;
    if (depth == 1) {
      ++total;  // the leaf itself needs no trial board
    } else {
      int next[64];
      PlayOnCopy(board, colour, square, next);
      total += Perft(next, Opponent(colour), depth - 1);
    }
  }
  if (moved) return total;

  // No move for colour: the game is over if the opponent cannot move either,
  // otherwise colour passes.
  bool opponentMoves = false;
  for (int square = 0; square < 64 && !opponentMoves; ++square)
    opponentMoves = IsLegalMove(board, Opponent(colour), square);
  if (!opponentMoves) return 1;
  return Perft(board, Opponent(colour), depth - 1);
}
