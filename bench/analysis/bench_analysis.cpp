// Speed of the exact endgame judge on the published FFO endgame test
// positions #40 to #44 (20 to 23 empty squares), without and with the trained
// evaluation ordering its moves (resources/evaluation.bin, or the file named
// by RANVEL_EVALUATION), and the bitboards' perft 10 against the rules' own,
// which must agree. Every solve is checked against
// the published result and best moves; the program exits with status 1 when
// any of them differs (CTest runs the FFO solves as the test ffo_published).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/solver.h"
#include "bench/trained.h"
#include "rules/board.h"
#include "rules/perft.h"

namespace {

struct Published {
  int number;
  const char* board;   // a1..h8, X black, O white, - empty
  int colour;          // to move
  int score;           // published exact result for the side to move
  std::uint64_t best;  // the published best moves
};

constexpr std::uint64_t At(int column, int row) { return std::uint64_t{1} << (row * 8 + column); }

// The positions, their published results and best moves.
const Published kFfo[] = {
    {40, "O--OOOOX-OOOOOOXOOXXOOOXOOXOOOXXOOOOOOXX---OOOOX----O--X--------", Black, 38,
     At(0, 1)},  // a2
    {41, "-OOOOO----OOOOX--OOOOOO-XXXXXOO--XXOOX--OOXOXX----OXXO---OOO--O-", Black, 0,
     At(7, 3)},  // h4
    {42, "--OOO-------XX-OOOOOOXOO-OOOOXOOX-OOOXXO---OOXOO---OOOXO--OOOO--", Black, 6,
     At(6, 1)},  // g2
    {43, "--XXXXX---XXXX---OOOXX---OOXXXX--OOXXXO-OOOOXOO----XOX----XXXXX-", White, -12,
     At(6, 2) | At(2, 6)},  // g3 or c7
    {44, "--O-X-O---O-XO-O-OOXXXOOOOOOXXXOOOOOXX--XXOOXO----XXXX-----XXX--", White, -14,
     At(3, 1) | At(1, 7)},  // d2 or b8
};

// Set when a solve or the perft disagrees with what it must give.
bool wrongResult = false;

void Fail(benchmark::State& state, const std::string& why) {
  wrongResult = true;
  state.SkipWithError(why.c_str());
}

BitBoard PositionOf(const Published& p) {
  int board[64];
  for (int s = 0; s < 64; ++s)
    board[s] = p.board[s] == 'X' ? Black : p.board[s] == 'O' ? White : Empty;
  return BitBoardOf(board, p.colour);
}

enum class Copy { Best, Portable, Evaluated };

// The solver as the program builds it, one running the copy of the search
// compiled for any x86-64 processor, or one ordering by the evaluation.
EndgameSolver& Solver(Copy copy) {
  static EndgameSolver best, portable(20, EndgameSolver::Instructions::Portable),
      evaluated(20, EndgameSolver::Instructions::Best, &Trained());
  return copy == Copy::Portable ? portable : copy == Copy::Evaluated ? evaluated : best;
}

// Solves positions first..last (indices into kFfo) from an empty table: the
// exact result and the best moves, or (allValues) every move's exact result.
void Solve(benchmark::State& state, int first, int last, bool allValues, Copy copy = Copy::Best) {
  EndgameSolver& solver = Solver(copy);
  std::uint64_t nodes = 0, orderNodes = 0;
  for (auto _ : state) {
    for (int i = first; i <= last; ++i) {
      solver.ClearTable();
      const Judgement j = solver.Judge(PositionOf(kFfo[i]), allValues);
      nodes += j.nodes;
      orderNodes += j.orderNodes;
      const std::string name = "FFO #" + std::to_string(kFfo[i].number) + ": ";
      if (j.score != kFfo[i].score) {
        Fail(state, name + std::to_string(j.score) + " instead of the published " +
                        std::to_string(kFfo[i].score));
        return;
      }
      if (j.best != kFfo[i].best) {
        Fail(state, name + "best moves other than the published ones");
        return;
      }
    }
  }
  state.counters["nodes"] = benchmark::Counter(double(nodes) / state.iterations());
  // Positions that ordering the moves looked at besides (shallow searches),
  // and both together.
  state.counters["order_nodes"] = benchmark::Counter(double(orderNodes) / state.iterations());
  state.counters["all_nodes"] = benchmark::Counter(double(nodes + orderNodes) / state.iterations());
  state.counters["nodes_per_second"] =
      benchmark::Counter(double(nodes), benchmark::Counter::kIsRate);
}

void BM_Ffo(benchmark::State& state) {
  const int i = static_cast<int>(state.range(0)) - 40;
  Solve(state, i, i, false);
}
BENCHMARK(BM_Ffo)->DenseRange(40, 44)->Unit(benchmark::kSecond)->Iterations(1);

// All five together: the figure for the 10 s target.
void BM_Ffo40to44(benchmark::State& state) { Solve(state, 0, 4, false); }
BENCHMARK(BM_Ffo40to44)->Unit(benchmark::kSecond)->Iterations(1);

// The same on a processor without the population count instruction.
void BM_Ffo40to44Portable(benchmark::State& state) { Solve(state, 0, 4, false, Copy::Portable); }
BENCHMARK(BM_Ffo40to44Portable)->Unit(benchmark::kSecond)->Iterations(1);

// With the trained evaluation ordering the moves.
void BM_Ffo40to44Evaluated(benchmark::State& state) { Solve(state, 0, 4, false, Copy::Evaluated); }
BENCHMARK(BM_Ffo40to44Evaluated)->Unit(benchmark::kSecond)->Iterations(1);

// Every move's exact result of all five, without and with the evaluation.
void BM_Ffo40to44EveryMove(benchmark::State& state) {
  Solve(state, 0, 4, true, state.range(0) ? Copy::Evaluated : Copy::Best);
}
BENCHMARK(BM_Ffo40to44EveryMove)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

// What `ranvel-cli solve` does: every legal move's exact result.
void BM_FfoEveryMove(benchmark::State& state) {
  const int i = static_cast<int>(state.range(0)) - 40;
  Solve(state, i, i, true);
}
BENCHMARK(BM_FfoEveryMove)->Arg(40)->Unit(benchmark::kSecond)->Iterations(1);

// Positions unlike the five published ones, so that an order that suits
// only those shows: count positions with `empties` empty squares reached by
// random play from the opening (fixed seed; games that end sooner are
// skipped).
std::vector<BitBoard> RandomEndgames(int count, int empties) {
  std::mt19937 rng(2612);
  std::vector<BitBoard> positions;
  int board[64];
  SetOpeningBoard(board);
  const BitBoard opening = BitBoardOf(board, Black);
  while (static_cast<int>(positions.size()) < count) {
    BitBoard b = opening;
    while (EmptyCount(b) > empties) {
      std::uint64_t moves = LegalMoves(b.mover, b.opponent);
      if (!moves) {
        if (!LegalMoves(b.opponent, b.mover)) break;
        b = Passed(b);
        continue;
      }
      for (int k = static_cast<int>(rng() % static_cast<unsigned>(PopCount(moves))); k > 0; --k)
        moves &= moves - 1;
      const int square = __builtin_ctzll(moves);
      b = Play(b, square, Flips(square, b.mover, b.opponent));
    }
    if (EmptyCount(b) == empties && LegalMoves(b.mover, b.opponent)) positions.push_back(b);
  }
  return positions;
}

// Forty of them with 18 empty squares, or ten with 20, with the evaluation's
// order: best move only (first argument 0) or every move (1). Positions
// searched are the figure; the results are checked by tst_analysis's
// comparisons, not here.
void BM_RandomEndgamesEvaluated(benchmark::State& state) {
  static const std::vector<BitBoard> eighteen = RandomEndgames(40, 18),
                                     twenty = RandomEndgames(10, 20);
  const std::vector<BitBoard>& positions = state.range(1) == 20 ? twenty : eighteen;
  EndgameSolver& solver = Solver(Copy::Evaluated);
  std::uint64_t nodes = 0, orderNodes = 0;
  for (auto _ : state)
    for (const BitBoard& b : positions) {
      solver.ClearTable();
      const Judgement j = solver.Judge(b, state.range(0) != 0);
      nodes += j.nodes;
      orderNodes += j.orderNodes;
    }
  state.counters["nodes"] = benchmark::Counter(double(nodes) / state.iterations());
  state.counters["order_nodes"] = benchmark::Counter(double(orderNodes) / state.iterations());
  state.counters["all_nodes"] = benchmark::Counter(double(nodes + orderNodes) / state.iterations());
}
BENCHMARK(BM_RandomEndgamesEvaluated)
    ->Args({0, 18})
    ->Args({1, 18})
    ->Args({0, 20})
    ->Args({1, 20})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// Perft 10 from the opening on bitboards and by the rules; they must agree.
void BM_Perft10BothWays(benchmark::State& state) {
  int board[64];
  SetOpeningBoard(board);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const long long bits = BitPerft(BitBoardOf(board, Black), 10);
    const auto t1 = std::chrono::steady_clock::now();
    const long long rules = Perft(board, Black, 10);
    const auto t2 = std::chrono::steady_clock::now();
    if (bits != rules) {
      Fail(state, "bitboard perft 10 differs from the rules' perft 10");
      return;
    }
    state.counters["leaves"] = double(bits);
    state.counters["bitboard_s"] = std::chrono::duration<double>(t1 - t0).count();
    state.counters["rules_s"] = std::chrono::duration<double>(t2 - t1).count();
  }
}
BENCHMARK(BM_Perft10BothWays)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return wrongResult ? 1 : 0;
}
