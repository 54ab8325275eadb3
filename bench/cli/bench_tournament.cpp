// Games per second of ranvel-cli's tournament: a class of 30 weight tables,
// 100 games per pairing (43,500 games), on 1 and on 2 threads. The target is
// the whole tournament in under 10 s and at least 1.8 times the one-thread
// rate with two threads, by the wall clock. The CPU column is the time of all
// threads together: close to twice the wall time with two threads when both
// cores are free, and close to the one-thread time when the threads waste
// nothing on each other.
#include <benchmark/benchmark.h>

#include "ai/random.h"
#include "ai/weights.h"
#include "play/tournament.h"

namespace {

// Thirty tables as pupils might make them: the built-in table with every
// square changed by up to +-20 (symmetry not kept), the same on every run.
std::vector<TournamentPlayer> Class() {
  std::vector<TournamentPlayer> players(30);
  SeededRandom rnd(2026);
  for (size_t i = 0; i < players.size(); ++i) {
    players[i].name = "pupil" + std::to_string(i + 1);
    players[i].level = 2;
    for (int s = 0; s < 64; ++s) players[i].weights[s] = DefaultWeights[s] + rnd.Next() % 41 - 20;
  }
  return players;
}

void BM_Tournament(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  const std::vector<TournamentPlayer> players = Class();
  std::uint64_t seed = 1;
  long long games = 0;
  for (auto _ : state) {
    const TournamentResult r = RunTournament(players, 100, seed++, threads);
    benchmark::DoNotOptimize(r.standings.data());
    games += static_cast<long long>(r.pairings.size()) * 50;
  }
  state.SetItemsProcessed(games);  // items/s = games per second
}

BENCHMARK(BM_Tournament)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Iterations(3)
    ->MeasureProcessCPUTime()  // the CPU column: all threads' time together
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
