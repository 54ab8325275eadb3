// What a midgame search and the endgame judge's move ordering ask of an
// estimate of a position: the mover's expected final disc difference.
#pragma once

#include <cstdint>

// Estimates are in 1/kEstimateUnit of a disc, so that a search can tell
// apart moves that a whole-disc scale would tie.
constexpr int kEstimateUnit = 16;

class Evaluator {
 public:
  virtual ~Evaluator() = default;
  // The expected final disc difference (mover's discs minus the opponent's)
  // in 1/kEstimateUnit discs, between -64 and 64 discs. mover and opponent
  // are disjoint bit sets (bit s = square s, a1 = bit 0); the mover may have
  // no legal move. Must not allocate; may be called from several threads at
  // once.
  virtual int Estimate(std::uint64_t mover, std::uint64_t opponent) const = 0;
};
