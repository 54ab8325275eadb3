// Time of one move decision at each level, in the opening position and on
// the middle-game positions of bench_ai, with the hint option on. Plain C++
// with std::chrono so that the same source runs natively (g++) and as
// WebAssembly (em++, under Node.js): scripts/web-bench.sh compares the two.
#include <chrono>
#include <cstdio>
#include <vector>

#include "ai/choose.h"
#include "ai/weights.h"
#include "bench/positions.h"
#include "rules/board.h"
#include "rules/moves.h"

namespace {

class Sink final : public HintSink {
 public:
  void DrawHintNumber(int square, long long value) override { shown[square] = value; }
  volatile long long shown[64] = {};
};

// Nanoseconds per decision over positions, the best of five rounds.
double Time(const std::vector<Position>& positions, int level, const int weights[64]) {
  Sink sink;
  FixedRandom rnd;
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    const int calls = 200000;
    volatile int chosen = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) {
      const Position& p = positions[i % positions.size()];
      chosen = chosen + ChooseMove(p.board, p.colour, level, weights, &sink, rnd);
    }
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    best = std::min(best, spent.count() / calls);
  }
  return best;
}

}  // namespace

int main() {
  int weights[64];
  ResetWeights(weights);
  Position opening;
  SetOpeningBoard(opening.board);
  opening.colour = Black;
  const std::vector<Position> start{opening};
  const std::vector<Position> middle = MidgamePositions();
  for (int level = 0; level < LevelCount; ++level)
    std::printf("%d %.1f %.1f\n", level, Time(start, level, weights), Time(middle, level, weights));
}
