#include "cli/evaluation.h"

#include "analysis/bitboard.h"

// Stand-in until the trained evaluation lands.
const Evaluator& TrainedEvaluation() {
  struct Simple : Evaluator {
    int Estimate(std::uint64_t m, std::uint64_t o) const override {
      return (PopCount(m) - PopCount(o)) * kEstimateUnit +
             (PopCount(LegalMoves(m, o)) - PopCount(LegalMoves(o, m))) * 8;
    }
  };
  static const Simple simple;
  return simple;
}
