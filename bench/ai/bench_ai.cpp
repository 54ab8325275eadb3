// Time of one move decision at each level, in the opening position and on
// middle-game positions from random play, with the hint option off and on.
// Every global operator new is counted, and the allocations per decision are
// reported next to the time (they must stay at 0).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "ai/choose.h"
#include "ai/weights.h"
#include "bench/positions.h"
#include "rules/board.h"
#include "rules/moves.h"
#include "tests/support/countallocations.h"

namespace {

const std::vector<Position>& Midgame() {
  static const std::vector<Position> positions = MidgamePositions();
  return positions;
}

const std::vector<Position>& OpeningPosition() {
  static const std::vector<Position> positions = [] {
    Position p;
    SetOpeningBoard(p.board);
    p.colour = Black;
    return std::vector<Position>{p};
  }();
  return positions;
}

// Stands for the board view: keeps the values without allocating.
class BoardViewStandIn : public HintSink {
 public:
  void DrawHintNumber(int square, long long value) override {
    shown[square] = value;
    benchmark::DoNotOptimize(shown);
  }
  long long shown[64] = {};
};

void Decide(benchmark::State& state, const std::vector<Position>& positions) {
  const int level = int(state.range(0));
  const bool hintsOn = state.range(1) != 0;
  int weights[64];
  ResetWeights(weights);
  StdRandom rnd;
  BoardViewStandIn view;
  HintSink* hints = hintsOn ? &view : nullptr;
  std::size_t i = 0;
  const long before = allocations.load();
  for (auto _ : state) {
    const Position& p = positions[i];
    i = i + 1 == positions.size() ? 0 : i + 1;
    benchmark::DoNotOptimize(ChooseMove(p.board, p.colour, level, weights, hints, rnd));
  }
  state.counters["allocs_per_decision"] =
      benchmark::Counter(double(allocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_DecisionOpening(benchmark::State& state) { Decide(state, OpeningPosition()); }
void BM_DecisionMidgame(benchmark::State& state) { Decide(state, Midgame()); }

}  // namespace

BENCHMARK(BM_DecisionOpening)->ArgNames({"level", "hints"})->ArgsProduct({{0, 1, 2, 3}, {0, 1}});
BENCHMARK(BM_DecisionMidgame)->ArgNames({"level", "hints"})->ArgsProduct({{0, 1, 2, 3}, {0, 1}});

BENCHMARK_MAIN();
