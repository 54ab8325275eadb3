// Evaluators for the tests of the searches that take one.
#pragma once

#include <atomic>
#include <cstdint>

#include "analysis/bitboard.h"
#include "analysis/evaluator.h"

// Discs and replies, each counted for the mover against the opponent, and
// corners: enough to tell positions apart and to order moves fairly, and the
// same on every image of the board.
class SimpleEvaluator : public Evaluator {
 public:
  int Estimate(std::uint64_t mover, std::uint64_t opponent) const override {
    const std::uint64_t corners = 0x8100000000000081ULL;
    return (PopCount(mover) - PopCount(opponent)) * kEstimateUnit +
           (PopCount(LegalMoves(mover, opponent)) - PopCount(LegalMoves(opponent, mover))) * 5 +
           (PopCount(mover & corners) - PopCount(opponent & corners)) * 3 * kEstimateUnit;
  }
};

// Any value in range, unrelated to the position's worth: a search whose
// results must not depend on the evaluation (only its speed may) is held to
// that with it.
class ScrambledEvaluator : public Evaluator {
 public:
  int Estimate(std::uint64_t mover, std::uint64_t opponent) const override {
    const std::uint64_t h = (mover * 0x9E3779B97F4A7C15ULL) ^ (opponent * 0xD6E8FEB86659FD93ULL);
    return static_cast<int>((h >> 40) % (128 * kEstimateUnit + 1)) - 64 * kEstimateUnit;
  }
};

// SimpleEvaluator's values, counting the estimates asked of it and raising
// a flag at the estimate numbered cancelAt (0: never): the judge asks for
// estimates while it orders the moves of positions with many empty squares,
// so the flag rises in the midst of a search, at the same place every run.
class CancellingEvaluator : public Evaluator {
 public:
  int Estimate(std::uint64_t mover, std::uint64_t opponent) const override {
    if (++calls == cancelAt) flag = true;
    return plain.Estimate(mover, opponent);
  }
  SimpleEvaluator plain;
  mutable std::atomic<bool> flag{false};
  mutable std::uint64_t calls = 0;
  std::uint64_t cancelAt = 0;
};
