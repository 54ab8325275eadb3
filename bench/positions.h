// Positions for benchmarks: reached by random play from the opening with a
// seeded generator, so every run measures the same boards.
#pragma once

#include <algorithm>
#include <random>

#include "rules/board.h"
#include "rules/moves.h"

struct Position {
  int board[64];
  int colour;  // the side to move
};

// The position after `plies` random plies from the opening; a side without a
// legal move passes (which counts as a ply).
inline Position RandomPlay(std::mt19937& rng, int plies) {
  Position p;
  SetOpeningBoard(p.board);
  p.colour = Black;
  for (int ply = 0; ply < plies; ++ply) {
    int legal[64];
    int n = 0;
    for (int s = 0; s < 64; ++s)
      if (IsLegalMove(p.board, p.colour, s)) legal[n++] = s;
    if (n == 0) {
      p.colour = Opponent(p.colour);
      continue;
    }
    int next[64];
    PlayOnCopy(p.board, p.colour, legal[rng() % n], next);
    std::copy(next, next + 64, p.board);
    p.colour = Opponent(p.colour);
  }
  return p;
}
