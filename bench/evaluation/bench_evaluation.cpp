// The trained evaluation (resources/evaluation.bin, or the file named by
// RANVEL_EVALUATION): the time of one estimate, and its accuracy on the
// held-out set, positions with 20 to 24 empty squares from games of a seed
// that training never uses, labelled by the exact solver (its mean absolute
// error in discs, and the mean and largest error), how far the value of a
// search 0 to 10 moves deep with it lies from the exact results there, and
// what the move that a search 10 moves deep with it chooses there loses
// against the best move (exactly, by the solver).
//   RANVEL_HELDOUT=<file> bench_evaluation
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "analysis/midgame.h"
#include "analysis/patterneval.h"
#include "analysis/solver.h"
#include "bench/trained.h"
#include "game/files.h"
#include "train/pipeline.h"

namespace {

// The held-out positions, from the file RANVEL_HELDOUT names (written by
// ranvel-train --heldout; scripts/train.sh tells how).
const std::vector<train::Sample>& HeldOutSet() {
  static const std::vector<train::Sample> set = [] {
    const char* path = std::getenv("RANVEL_HELDOUT");
    std::vector<train::Sample> samples;
    const FileRead file = ReadFileBounded(path ? path : "heldout.txt", false);
    if (!file.ok() || !train::ParseSamples(file.bytes, samples) || samples.empty()) {
      std::fprintf(stderr,
                   "no held-out set: set RANVEL_HELDOUT to ranvel-train --heldout's file\n");
      std::exit(1);
    }
    return samples;
  }();
  return set;
}

void BM_Estimate(benchmark::State& state) {
  const PatternEvaluation& e = Trained();
  // Positions from every stage.
  const std::vector<BitBoard> boards = train::PlayGames(7, 200, nullptr);
  std::size_t i = 0;
  for (auto _ : state) {
    const BitBoard& b = boards[i];
    benchmark::DoNotOptimize(e.Estimate(b.mover, b.opponent));
    if (++i == boards.size()) i = 0;
  }
}
BENCHMARK(BM_Estimate);

void BM_HeldOutError(benchmark::State& state) {
  const PatternEvaluation& e = Trained();
  const auto& set = HeldOutSet();
  double absolute = 0, signed_ = 0, largest = 0;
  for (auto _ : state) {
    absolute = signed_ = largest = 0;
    for (const auto& s : set) {
      const double error =
          double(e.Estimate(s.board.mover, s.board.opponent) - s.label) / kEstimateUnit;
      absolute += std::abs(error);
      signed_ += error;
      largest = std::max(largest, std::abs(error));
    }
  }
  state.counters["positions"] = double(set.size());
  state.counters["mae_discs"] = absolute / double(set.size());
  state.counters["bias_discs"] = signed_ / double(set.size());
  state.counters["max_discs"] = largest;
}
BENCHMARK(BM_HeldOutError)->Iterations(1)->Unit(benchmark::kMillisecond);

// The value of a search state.range(0) moves deep with the evaluation
// against each held-out position's exact result: how close a label made by
// such a search can come (depth 0 is the estimate itself).
void BM_HeldOutSearchError(benchmark::State& state) {
  const PatternEvaluation& e = Trained();
  const auto& set = HeldOutSet();
  auto search = std::make_unique<MidgameSearch>();
  double absolute = 0, signed_ = 0;
  for (auto _ : state) {
    absolute = signed_ = 0;
    for (const auto& s : set) {
      MidgameBudget budget;
      budget.depth = int(state.range(0));
      const int value = budget.depth == 0 ? e.Estimate(s.board.mover, s.board.opponent)
                                          : search->Search(s.board, e, false, budget).score;
      const double error = double(value - s.label) / kEstimateUnit;
      absolute += std::abs(error);
      signed_ += error;
    }
  }
  state.counters["mae_discs"] = absolute / double(set.size());
  state.counters["bias_discs"] = signed_ / double(set.size());
}
BENCHMARK(BM_HeldOutSearchError)->DenseRange(0, 10, 2)->Iterations(1)->Unit(benchmark::kSecond);

// Each held-out position searched 10 moves deep for its best move; the
// move's exact result (the solver on the position after it) against the
// position's exact result is what the choice gave away.
void BM_HeldOutSearchLoss(benchmark::State& state) {
  const PatternEvaluation& e = Trained();
  const auto& set = HeldOutSet();
  auto search = std::make_unique<MidgameSearch>();
  auto solver = std::make_unique<EndgameSolver>();
  double lost = 0;
  int bestChosen = 0, counted = 0;
  for (auto _ : state) {
    lost = 0;
    bestChosen = counted = 0;
    for (const auto& s : set) {
      MidgameBudget budget;
      budget.depth = 10;
      const MidgameResult r = search->Search(s.board, e, false, budget);
      if (!r.moves || !r.best) continue;
      const int square = __builtin_ctzll(r.best);
      const BitBoard next = Play(s.board, square, Flips(square, s.board.mover, s.board.opponent));
      const int chosen = -solver->Score(next);
      const int best = s.label / kEstimateUnit;
      lost += best - chosen;
      bestChosen += chosen == best;
      ++counted;
    }
  }
  state.counters["positions"] = counted;
  state.counters["mean_loss_discs"] = lost / std::max(counted, 1);
  state.counters["best_chosen"] = bestChosen;
}
BENCHMARK(BM_HeldOutSearchLoss)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
