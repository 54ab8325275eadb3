// Games per second of ranvel-cli's match at every pairing of the levels:
// the same RunMatch the command runs, built-in weights, a fixed seed.
#include <benchmark/benchmark.h>

#include "ai/weights.h"
#include "play/match.h"

namespace {

void BM_Match(benchmark::State& state) {
  const int black = static_cast<int>(state.range(0));
  const int white = static_cast<int>(state.range(1));
  int weights[64];
  ResetWeights(weights);
  const int games = 50;
  std::uint64_t seed = 1;
  for (auto _ : state) {
    const MatchResult r = RunMatch(black, white, games, seed++, weights);
    benchmark::DoNotOptimize(r.black.discs);
  }
  state.SetItemsProcessed(state.iterations() * games);  // items/s = games per second
}

BENCHMARK(BM_Match)
    ->ArgNames({"black", "white"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
