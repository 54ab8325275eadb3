#include "analysis/solver.h"

#include <algorithm>

namespace {

// With this many empty squares or fewer the search orders moves by parity
// alone: at that depth sorting moves costs more than it saves.
constexpr int kShallowEmpties = 6;
// Only positions with more empty squares than this go into the table.
constexpr int kTableEmpties = 6;
// With this many empty squares or more, moves are ordered first by a search
// one move deep of Estimate below: there a better order saves far more
// positions than the estimate costs.
constexpr int kEstimateEmpties = 12;

// Given an evaluator, with this many empty squares or more the moves are
// ordered also by a search of the position after each move with the
// evaluator, deeper with more empty squares, whose value in discs weighs
// this much against the rest of the ordering (weights found by counting the
// positions searched on published endgames, as above).
constexpr int kEvaluatedEmpties = EndgameSolver::kEvaluatorEmpties;
constexpr int kEvaluatedWeight = 16;
constexpr int EvaluatedDepth(int empties) { return empties < 20 ? 0 : 1; }
// The depth of the evaluator's search that gives the solver its first guess
// at the result, and at each move's result when every move's is asked for:
// there each move starts from its own guess, since a move far worse than the
// best would climb down to its value by many tests from the best's.
constexpr int kGuessDepth = 2;
constexpr int kMoveGuessDepth = 4;

// Stable discs are counted only where a result this high is needed: below
// it they rarely decide anything and cost time.
constexpr int kStabilityAlpha = 16;

constexpr std::uint64_t kCorners = 0x8100000000000081ULL;
// The squares diagonally next to a corner: a move there tends to give an
// empty corner away, more surely than one along the edge next to it.
constexpr std::uint64_t kXSquares = 0x0042000000004200ULL;
constexpr std::uint64_t kQuadrants[4] = {0x000000000F0F0F0FULL, 0x00000000F0F0F0F0ULL,
                                         0x0F0F0F0F00000000ULL, 0xF0F0F0F000000000ULL};

// The quadrant (as in kQuadrants) of each square.
struct QuadrantOf {
  std::uint64_t of[64];
  constexpr QuadrantOf() : of() {
    for (int s = 0; s < 64; ++s) of[s] = kQuadrants[(s >= 32 ? 2 : 0) + (s % 8 >= 4 ? 1 : 0)];
  }
};
constexpr QuadrantOf kQuadrantOf{};

inline int LowestSquare(std::uint64_t x) { return __builtin_ctzll(x); }

// The lines of the board in the four directions: rows, columns and the two
// sets of diagonals, each line as the set of its squares.
struct Lines {
  std::uint64_t rows[8], columns[8], diagonals[15], antidiagonals[15];
  Lines() : rows(), columns(), diagonals(), antidiagonals() {
    for (int s = 0; s < 64; ++s) {
      const int r = s / 8, c = s % 8;
      rows[r] |= 1ULL << s;
      columns[c] |= 1ULL << s;
      diagonals[r - c + 7] |= 1ULL << s;
      antidiagonals[r + c] |= 1ULL << s;
    }
  }
};
const Lines kLines;

// The squares around each square.
struct Neighbours {
  std::uint64_t of[64];
  Neighbours() : of() {
    for (int s = 0; s < 64; ++s)
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
          const int r = s / 8 + dr, c = s % 8 + dc;
          if ((dr || dc) && r >= 0 && r < 8 && c >= 0 && c < 8) of[s] |= 1ULL << (r * 8 + c);
        }
  }
};
const Neighbours kNeighbours;

// With one empty square left, the board's lines through it hold only the
// two sides' discs, so one side's discs on a line tell everything. For the
// empty square at position pos of a line (0..7) and the set `line` of the
// mover's discs on it (bit i = position i; squares off the board count as
// the opponent's, which never closes a run), the number of opponent discs
// the mover would turn on that line.
struct LineTurns {
  std::uint8_t count[8][256];
  constexpr LineTurns() : count() {
    for (int pos = 0; pos < 8; ++pos)
      for (int line = 0; line < 256; ++line)
        for (int step : {-1, 1}) {
          int k = pos + step, run = 0;
          while (k >= 0 && k < 8 && !((line >> k) & 1)) k += step, ++run;
          if (k >= 0 && k < 8) count[pos][line] += static_cast<std::uint8_t>(run);
        }
  }
};
constexpr LineTurns kLineTurns{};

constexpr std::uint64_t kEdge = 0xFF818181818181FFULL;
constexpr std::uint64_t kLeft = 0x0101010101010101ULL, kRight = 0x8080808080808080ULL;
constexpr std::uint64_t kTop = 0xFFULL, kBottom = 0xFF00000000000000ULL;

// The search is compiled twice where that pays: once for any x86-64
// processor and once for processors that count bits in one instruction
// (which nearly all do; the bit counts of move ordering and parity are on
// the hottest paths). The solver picks one when it is built. Functions
// defined above and in the headers are inlined into each copy and compiled
// with its instructions; their own out-of-line copies stay portable. (The
// target pragma is GCC's: other compilers build the portable copy alone.)
namespace portable {
#include "search.inc"
}  // namespace portable

#if defined(__x86_64__) && !defined(__POPCNT__) && defined(__GNUC__) && !defined(__clang__)
#define RANVEL_POPCOUNT_SEARCH 1
#pragma GCC push_options
#pragma GCC target("popcnt")
namespace popcount {
#include "search.inc"
}  // namespace popcount
#pragma GCC pop_options
#endif

}  // namespace

EndgameSolver::EndgameSolver(int tableBits, Instructions instructions, const Evaluator* evaluator)
    : evaluator_(evaluator),
      table_(std::size_t{1} << std::clamp(tableBits, 1, 30)),
      mask_(table_.size() - 1) {
#if RANVEL_POPCOUNT_SEARCH
  __builtin_cpu_init();
  popCount_ = instructions == Instructions::Best && __builtin_cpu_supports("popcnt");
#elif defined(__POPCNT__)
  popCount_ = true;  // the whole build counts bits by instruction: one copy only
  (void)instructions;
#else
  popCount_ = false;
  (void)instructions;
#endif
  ClearTable();
}

void EndgameSolver::ClearTable() {
  std::fill(table_.begin(), table_.end(), Entry{0, 0, 0, 0, 64, 0});
}

int EndgameSolver::Root(const BitBoard& b, int alpha, int beta) {
  int score;
#if RANVEL_POPCOUNT_SEARCH
  if (popCount_) {
    popcount::Search search{table_.data(), mask_, evaluator_, cancel_};
    score = search.Root(b, alpha, beta);
    nodes_ += search.nodes;
    orderNodes_ += search.orderNodes;
    stopped_ = stopped_ || search.stopped;
    return score;
  }
#endif
  portable::Search search{table_.data(), mask_, evaluator_, cancel_};
  score = search.Root(b, alpha, beta);
  nodes_ += search.nodes;
  orderNodes_ += search.orderNodes;
  stopped_ = stopped_ || search.stopped;
  return score;
}

// Each test asks whether the result reaches beta and narrows the bounds on it
// by the fail-soft answer; the table keeps what earlier tests proved, so a
// series of null-window tests costs less than one search of the full window.
// Results are always even, so the tests step by two.
int EndgameSolver::Mtd(const BitBoard& b, int guess) {
  int lower = -64, upper = 64, g = guess;
  while (lower < upper) {
    const int beta = g == lower ? g + 1 : g;
    g = Root(b, beta - 1, beta);
    if (stopped_) return 0;
    if (g < beta)
      upper = g;
    else
      lower = g;
  }
  return g;
}

int EndgameSolver::Guess(const BitBoard& b, int depth) {
  if (!evaluator_) return 0;
  const int v = portable::Evaluated(*evaluator_, b.mover, b.opponent, depth, -(1 << 20), 1 << 20,
                                    orderNodes_);
  // To the nearest even number of discs (results are even).
  const int even = (v >= 0 ? v + kEstimateUnit : v - kEstimateUnit) / (2 * kEstimateUnit) * 2;
  return std::clamp(even, -64, 64);
}

int EndgameSolver::Score(const BitBoard& b) {
  stopped_ = false;
  return Mtd(b, Guess(b, kGuessDepth));
}

Judgement EndgameSolver::Judge(const BitBoard& b, bool allValues,
                               void (*afterEachMove)(void*, int, int), void* context) {
  Judgement j;
  stopped_ = false;
  const std::uint64_t startNodes = nodes_, startOrderNodes = orderNodes_;
  j.moves = LegalMoves(b.mover, b.opponent);
  j.allValues = allValues;
  if (!j.moves) {
    j.gameOver = LegalMoves(b.opponent, b.mover) == 0;
    j.score = j.gameOver ? FinalScore(b.mover, b.opponent) : -Root(Passed(b), -64, 64);
    j.stopped = stopped_;
    j.nodes = nodes_ - startNodes;
    j.orderNodes = orderNodes_ - startOrderNodes;
    return j;
  }
  portable::MoveItem list[kMaxMoves];
  const int n = portable::ListMoves(b.mover, b.opponent, j.moves, list);
  portable::OrderMoves(b.mover, b.opponent, list, n, orderNodes_);
  auto child = [&](int i) { return Play(b, list[i].square, list[i].flips); };
  int alpha = -65;
  if (allValues) {
    for (int i = 0; i < n; ++i) {
      const int guess = evaluator_ ? Guess(child(i), kMoveGuessDepth) : alpha > -65 ? -alpha : 0;
      j.value[list[i].square] = -Mtd(child(i), guess);
      if (stopped_) break;
      alpha = std::max(alpha, j.value[list[i].square]);
      if (afterEachMove) afterEachMove(context, i + 1, n);
    }
    j.score = alpha;
    for (int i = 0; i < n; ++i)
      if (j.value[list[i].square] == alpha) j.best |= 1ULL << list[i].square;
  } else {
    // The value by null-window tests alone...
    const int g = Mtd(b, Guess(b, kGuessDepth));
    alpha = g;
    j.score = alpha;
    if (afterEachMove && !stopped_) afterEachMove(context, n, 2 * n);
    // ...then a null window around it tells which moves reach it.
    for (int i = 0; i < n && !stopped_; ++i) {
      if (-Root(child(i), -alpha, -alpha + 1) >= alpha) {
        j.best |= 1ULL << list[i].square;
        j.value[list[i].square] = alpha;
      }
      if (afterEachMove) afterEachMove(context, n + i + 1, 2 * n);
    }
  }
  j.stopped = stopped_;
  j.nodes = nodes_ - startNodes;
  j.orderNodes = orderNodes_ - startOrderNodes;
  return j;
}
