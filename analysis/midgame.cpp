#include "analysis/midgame.h"

#include <algorithm>
#include <chrono>

namespace {

// Beyond any value: exact results are at most 64 discs.
constexpr int kInfinity = 1 << 14;
constexpr int kMost = 64 * kEstimateUnit;

constexpr std::uint64_t kCorners = 0x8100000000000081ULL;

// The clock is read once in this many positions (reading it costs far more
// than a position); the cancel flag at every position.
constexpr std::uint64_t kClockInterval = 1024;

// With this many plies left or more, moves are ordered by the evaluation of
// the position they lead to; below, by the replies they leave alone (the
// children are then leaves, valued by the evaluation anyway).
constexpr int kEvaluatedOrderDepth = 2;

inline int LowestSquare(std::uint64_t x) { return __builtin_ctzll(x); }

inline int FinalValue(std::uint64_t mover, std::uint64_t opponent) {
  return FinalScore(mover, opponent) * kEstimateUnit;
}

}  // namespace

MidgameSearch::MidgameSearch(int tableBits)
    : table_(std::size_t{1} << std::clamp(tableBits, 1, 28)), mask_(table_.size() - 1) {
  ClearTable();
}

void MidgameSearch::ClearTable() {
  std::fill(table_.begin(), table_.end(), Entry{0, 0, 0, 0, 0, 64});
}

double MidgameSearch::Now() const {
  if (budget_.clock) return budget_.clock(budget_.clockContext);
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void MidgameSearch::CountNode() {
  const std::uint64_t n = nodes_.fetch_add(1, std::memory_order_relaxed) + 1;
  if (cancel_ && cancel_->load(std::memory_order_relaxed)) stopped_ = true;
  if (mayRunOut_ && budget_.seconds > 0 && n % kClockInterval == 0 &&
      Now() - start_ >= budget_.seconds)
    stopped_ = true;
}

// Buckets of two entries: the first keeps the deeper search, the second the
// newest.
std::size_t MidgameSearch::Slot(std::uint64_t mover, std::uint64_t opponent) const {
  const std::uint64_t hash = (mover * 0x9E3779B97F4A7C15ULL) ^ (opponent * 0xC2B2AE3D27D4EB4FULL);
  return (hash >> 32) & mask_ & ~std::uint64_t{1};
}

const MidgameSearch::Entry* MidgameSearch::Probe(std::uint64_t mover,
                                                 std::uint64_t opponent) const {
  const std::size_t slot = Slot(mover, opponent);
  for (std::size_t i = slot; i < slot + 2; ++i)
    if (table_[i].mover == mover && table_[i].opponent == opponent) return &table_[i];
  return nullptr;
}

void MidgameSearch::Store(std::uint64_t mover, std::uint64_t opponent, int depth, int alpha,
                          int beta, int value, int move) {
  const std::size_t slot = Slot(mover, opponent);
  // A fail-soft value below the window bounds the true value from above,
  // one above it from below, one inside it is the value.
  int lower = -kInfinity, upper = kInfinity;
  if (value > alpha) lower = value;
  if (value < beta) upper = value;
  Entry* target = nullptr;
  for (std::size_t i = slot; i < slot + 2; ++i)
    if (table_[i].mover == mover && table_[i].opponent == opponent) target = &table_[i];
  if (target && target->depth == depth) {
    // The same search again: both bounds hold.
    lower = std::max<int>(lower, target->lower);
    upper = std::min<int>(upper, target->upper);
  }
  if (!target) {
    target = table_[slot].depth <= depth ? &table_[slot] : &table_[slot + 1];
    if (target == &table_[slot]) table_[slot + 1] = table_[slot];
  }
  *target = Entry{mover,
                  opponent,
                  static_cast<std::int16_t>(lower),
                  static_cast<std::int16_t>(upper),
                  static_cast<std::uint8_t>(depth),
                  static_cast<std::uint8_t>(move)};
}

// The legal moves in search order, best candidates first: the table's move,
// then (with depth plies or more left) the moves whose position the
// evaluation likes best for the mover, then those leaving the opponent the
// fewest replies (a corner reply counting twice). Returns the count.
int MidgameSearch::Order(std::uint64_t mover, std::uint64_t opponent, std::uint64_t moves,
                         int tableMove, int depth, MoveItem list[]) const {
  int n = 0;
  for (; moves; moves &= moves - 1) {
    const int s = LowestSquare(moves);
    const std::uint64_t bit = 1ULL << s;
    const std::uint64_t flips = Flips(s, mover, opponent);
    const std::uint64_t nextMover = opponent & ~flips, nextOpponent = mover | flips | bit;
    const std::uint64_t replies = LegalMoves(nextMover, nextOpponent);
    int key = -(PopCount(replies) + PopCount(replies & kCorners)) * kEstimateUnit;
    if (depth >= kEvaluatedOrderDepth) key -= 2 * evaluator_->Estimate(nextMover, nextOpponent);
    if (s == tableMove) key = 1 << 24;
    int i = n++;
    while (i > 0 && list[i - 1].key < key) {
      list[i] = list[i - 1];
      --i;
    }
    list[i] = MoveItem{s, flips, key};
  }
  return n;
}

int MidgameSearch::Node(std::uint64_t mover, std::uint64_t opponent, int alpha, int beta,
                        int depth) {
  CountNode();
  if (stopped_) return 0;
  const std::uint64_t moves = LegalMoves(mover, opponent);
  if (depth == 0) {
    if (!moves && !LegalMoves(opponent, mover)) return FinalValue(mover, opponent);
    return std::clamp(evaluator_->Estimate(mover, opponent), -kMost, kMost);
  }
  if (!moves) {
    if (!LegalMoves(opponent, mover)) return FinalValue(mover, opponent);
    return -Node(opponent, mover, -beta, -alpha, depth);
  }
  int tableMove = 64;
  if (const Entry* e = Probe(mover, opponent)) {
    if (e->depth == depth) {
      if (e->lower >= beta) return e->lower;
      if (e->upper <= alpha) return e->upper;
      if (e->lower == e->upper) return e->lower;
      alpha = std::max<int>(alpha, e->lower);
      beta = std::min<int>(beta, e->upper);
    }
    tableMove = e->move;
  }
  MoveItem list[kMaxMoves];
  const int n = Order(mover, opponent, moves, tableMove, depth, list);
  const int alphaIn = alpha;
  int best = -kInfinity, bestMove = list[0].square;
  for (int i = 0; i < n; ++i) {
    const std::uint64_t nextMover = opponent & ~list[i].flips;
    const std::uint64_t nextOpponent = mover | list[i].flips | (1ULL << list[i].square);
    int v;
    if (i == 0) {
      v = -Node(nextMover, nextOpponent, -beta, -alpha, depth - 1);
    } else {
      // A null window proves the move no better than alpha; only a move that
      // beats it is searched again for its value.
      v = -Node(nextMover, nextOpponent, -alpha - 1, -alpha, depth - 1);
      if (v > alpha && v < beta) v = -Node(nextMover, nextOpponent, -beta, -v, depth - 1);
    }
    if (stopped_) return 0;
    if (v > best) {
      best = v;
      bestMove = list[i].square;
      if (v >= beta) break;
      if (v > alpha) alpha = v;
    }
  }
  Store(mover, opponent, depth, alphaIn, beta, best, bestMove);
  return best;
}

void MidgameSearch::Deepen(const BitBoard& b, bool allValues, MidgameResult& r) {
  const int empties = EmptyCount(b);
  const int deepest = std::clamp(budget_.depth, 1, empties);
  MoveItem list[kMaxMoves];
  const int n = Order(b.mover, b.opponent, LegalMoves(b.mover, b.opponent), 64, deepest, list);
  int value[64] = {};
  for (int depth = 1; depth <= deepest; ++depth) {
    // Each iteration tries the moves in the order of the last one's values.
    // (Insertion keeps equal values in their order and allocates nothing.)
    for (int i = 1; i < n; ++i)
      for (int j = i; j > 0 && list[j - 1].key < list[j].key; --j) std::swap(list[j - 1], list[j]);
    int alpha = -kInfinity, bestSquare = list[0].square;
    for (int i = 0; i < n; ++i) {
      const BitBoard child = Play(b, list[i].square, list[i].flips);
      int v;
      if (allValues || i == 0 || ((valued_ >> list[i].square) & 1)) {
        v = -Node(child.mover, child.opponent, -kInfinity, kInfinity, depth - 1);
      } else {
        v = -Node(child.mover, child.opponent, -alpha - 1, -alpha, depth - 1);
        if (v > alpha) v = -Node(child.mover, child.opponent, -kInfinity, -v, depth - 1);
      }
      if (stopped_) return;
      value[list[i].square] = v;
      list[i].key = v;
      if (v > alpha) {
        alpha = v;
        bestSquare = list[i].square;
      }
      if (progress_) progress_(context_, depth, i + 1, n);
    }
    // The iteration is finished: it becomes the result.
    r.depth = depth;
    r.exact = depth == empties;
    r.score = alpha;
    r.best = 0;
    std::fill(r.value, r.value + 64, 0);
    for (int i = 0; i < n; ++i) {
      const int s = list[i].square;
      if (allValues) {
        r.value[s] = value[s];
        if (value[s] == alpha) r.best |= 1ULL << s;
      }
    }
    if (!allValues) {
      for (std::uint64_t v = valued_; v; v &= v - 1)
        r.value[LowestSquare(v)] = value[LowestSquare(v)];
      r.best = 1ULL << bestSquare;
      r.value[bestSquare] = alpha;
    }
    mayRunOut_ = true;
    // The next iteration takes several times as long as this one: one that
    // would surely run out of time is not begun.
    if (budget_.seconds > 0 && Now() - start_ >= budget_.seconds / 2) break;
  }
}

MidgameResult MidgameSearch::Search(const BitBoard& b, const Evaluator& evaluator, bool allValues,
                                    const MidgameBudget& budget, const std::atomic<bool>* cancel,
                                    void (*progress)(void*, int, int, int), void* context) {
  evaluator_ = &evaluator;
  cancel_ = cancel;
  budget_ = budget;
  progress_ = progress;
  context_ = context;
  stopped_ = false;
  mayRunOut_ = false;
  start_ = Now();
  const std::uint64_t startNodes = Nodes();

  MidgameResult r;
  r.allValues = allValues;
  r.moves = LegalMoves(b.mover, b.opponent);
  if (r.moves) {
    Deepen(b, allValues, r);
  } else if (!LegalMoves(b.opponent, b.mover)) {
    r.gameOver = true;
    r.exact = true;
    r.score = FinalValue(b.mover, b.opponent);
  } else {
    // The mover passes: the opponent's best is the mover's loss.
    Deepen(Passed(b), false, r);
    r.score = -r.score;
    r.best = 0;
    std::fill(r.value, r.value + 64, 0);
  }
  r.stopped = stopped_;
  r.nodes = Nodes() - startNodes;
  evaluator_ = nullptr;
  cancel_ = nullptr;
  progress_ = nullptr;
  return r;
}

MidgameResult MidgameSearch::SearchValuing(const BitBoard& b, const Evaluator& evaluator,
                                           std::uint64_t valued, const MidgameBudget& budget,
                                           const std::atomic<bool>* cancel) {
  // A mover that passes has no moves to value: the squares must not be taken
  // for the opponent's.
  valued_ = valued & LegalMoves(b.mover, b.opponent);
  MidgameResult r = Search(b, evaluator, false, budget, cancel);
  valued_ = 0;
  return r;
}
