// Speed of the move rules: the legality scan, the flip count, the trial move
// and move counting from the opening position (perft).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/positions.h"
#include "rules/board.h"
#include "rules/moves.h"
#include "rules/perft.h"

namespace {

// Middle-game positions reached by random play from the opening.
const std::vector<Position>& SamplePositions() {
  static const std::vector<Position> positions = [] {
    std::vector<Position> out;
    std::mt19937 rng(20240601);
    for (int game = 0; game < 64; ++game) out.push_back(RandomPlay(rng, 4 + game % 40));
    return out;
  }();
  return positions;
}

// One call of IsLegalMove for each of the 64 squares of a position.
void BM_IsLegalMoveAllSquares(benchmark::State& state) {
  const auto& positions = SamplePositions();
  size_t i = 0;
  for (auto _ : state) {
    const Position& p = positions[i++ % positions.size()];
    int legal = 0;
    for (int s = 0; s < 64; ++s) legal += IsLegalMove(p.board, p.colour, s);
    benchmark::DoNotOptimize(legal);
  }
  state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_IsLegalMoveAllSquares);

// The pure CountFlips on each of the 64 squares of a position.
void BM_CountFlipsAllSquares(benchmark::State& state) {
  const auto& positions = SamplePositions();
  size_t i = 0;
  for (auto _ : state) {
    const Position& p = positions[i++ % positions.size()];
    int flips = 0;
    for (int s = 0; s < 64; ++s) flips += CountFlips(s, p.board, p.colour);
    benchmark::DoNotOptimize(flips);
  }
  state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_CountFlipsAllSquares);

// Recording one move as RecordMove does (its flipped squares, then the
// record's count and placed square), on legal squares only (as a turn does).
void BM_RecordingOneMove(benchmark::State& state) {
  const auto& positions = SamplePositions();
  MoveRecord record = {};
  std::vector<std::pair<int, int>> moves;  // (position, square)
  for (size_t k = 0; k < positions.size(); ++k)
    for (int s = 0; s < 64; ++s)
      if (IsLegalMove(positions[k].board, positions[k].colour, s)) moves.emplace_back(k, s);
  size_t i = 0;
  for (auto _ : state) {
    const auto [k, s] = moves[i++ % moves.size()];
    const int flips = FlippedSquares(s, positions[k].board, positions[k].colour, record + 1);
    WriteMove(record, flips, s);
    benchmark::DoNotOptimize(record);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordingOneMove);

// PlayOnCopy of a legal move.
void BM_PlayOnCopy(benchmark::State& state) {
  const auto& positions = SamplePositions();
  std::vector<std::pair<int, int>> moves;
  for (size_t k = 0; k < positions.size(); ++k)
    for (int s = 0; s < 64; ++s)
      if (IsLegalMove(positions[k].board, positions[k].colour, s)) moves.emplace_back(k, s);
  size_t i = 0;
  int out[64];
  for (auto _ : state) {
    const auto [k, s] = moves[i++ % moves.size()];
    PlayOnCopy(positions[k].board, positions[k].colour, s, out);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayOnCopy);

// Perft from the opening position; items are the leaves counted.
void BM_Perft(benchmark::State& state) {
  int board[64];
  SetOpeningBoard(board);
  const int depth = static_cast<int>(state.range(0));
  long long leaves = 0;
  for (auto _ : state) {
    leaves = Perft(board, Black, depth);
    benchmark::DoNotOptimize(leaves);
  }
  state.SetItemsProcessed(state.iterations() * leaves);
  state.counters["leaves"] = static_cast<double>(leaves);
}
BENCHMARK(BM_Perft)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Perft)->Arg(9)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
