// Positions for benchmarks: reached by random play from the opening with a
// seeded generator, so every run measures the same boards.
#pragma once

#include <algorithm>
#include <random>
#include <vector>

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

// The 64 middle-game positions of the decision benchmarks: 20 to 40 plies
// into random games from the opening, kept only where the side to move has
// a move.
inline std::vector<Position> MidgamePositions() {
  std::vector<Position> out;
  std::mt19937 rng(20240602);
  while (out.size() < 64) {
    const Position p = RandomPlay(rng, 20 + int(out.size() % 21));
    bool hasMove = false;
    for (int s = 0; s < 64; ++s) hasMove = hasMove || IsLegalMove(p.board, p.colour, s);
    if (hasMove) out.push_back(p);
  }
  return out;
}
