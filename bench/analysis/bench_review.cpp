// The review of a whole 60-move game with the trained evaluation
// (resources/evaluation.bin, or the file named by RANVEL_EVALUATION), as
// ranvel-cli review runs it: the turns before the exact part estimated by a
// search of each depth, the last 20 empty squares exact. Reports the CPU
// time of the process (one core), which the target of 15 s is about.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "bench/trained.h"
#include "play/notation.h"
#include "play/playthrough.h"
#include "review/review.h"
#include "tests/support/games.h"

namespace {

void BM_ReviewGame(benchmark::State& state) {
  Playthrough game;
  const std::string fault = PlayTranscript(kLostGame, game);
  if (!fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
  }
  ReviewOptions options;
  options.exactValueOfEveryMove = false;  // as the report asks
  options.evaluator = &Trained();
  options.estimateDepth = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const std::clock_t start = std::clock();
    const std::optional<GameReview> review = ReviewGame(game, options);
    state.counters["cpu_s"] = double(std::clock() - start) / CLOCKS_PER_SEC;
    state.counters["turns"] = double(review->turns.size());
  }
}
BENCHMARK(BM_ReviewGame)->DenseRange(6, 10)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
