#include "solver.h"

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

// Stable discs are counted only where a result this high is needed: below
// it they rarely decide anything and cost time.
constexpr int kStabilityAlpha = 16;

constexpr std::uint64_t kCorners = 0x8100000000000081ULL;
// Squares that tend to be good moves late in the game: all but the ones
// diagonally or orthogonally next to a corner.
constexpr std::uint64_t kFirstSquares = ~0x42C300000000C342ULL;
constexpr std::uint64_t kQuadrants[4] = {0x000000000F0F0F0FULL, 0x00000000F0F0F0F0ULL,
                                         0x0F0F0F0F00000000ULL, 0xF0F0F0F000000000ULL};

// The squares of the quadrants that hold an odd number of empty squares.
// Playing there first keeps the last move of each region ("parity") for the
// mover, which tends to be good and so cuts the search sooner.
inline std::uint64_t OddQuadrants(std::uint64_t empty) {
  std::uint64_t odd = 0;
  for (std::uint64_t q : kQuadrants)
    if (PopCount(empty & q) & 1) odd |= q;
  return odd;
}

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

// The number of discs the side owning `discs` turns by filling the last empty
// square, every other square being full (0: it cannot play there).
inline int LastTurns(std::uint64_t discs, int square) {
  const int row = square / 8, column = square % 8;
  return kLineTurns.count[column][(discs >> (row * 8)) & 0xFF] +
         kLineTurns.count[row][ColumnBits(discs, column)] +
         kLineTurns.count[column][DiagonalBits(discs, kLineTables.diagonal[square])] +
         kLineTurns.count[column][DiagonalBits(discs, kLineTables.anti[square])];
}

constexpr std::uint64_t kEdge = 0xFF818181818181FFULL;
constexpr std::uint64_t kLeft = 0x0101010101010101ULL, kRight = 0x8080808080808080ULL;
constexpr std::uint64_t kTop = 0xFFULL, kBottom = 0xFF00000000000000ULL;

// Discs of `discs` that can never be turned again: a disc is stable when in
// each of the four directions its line is full, or it stands at the edge, or
// a stable disc of its colour lies next to it along that direction. Grown
// from the corners outwards; a lower bound on the true set.
std::uint64_t StableDiscs(std::uint64_t discs, std::uint64_t occupied) {
  std::uint64_t fullRow = 0, fullColumn = 0, fullDiagonal = 0, fullAnti = 0;
  for (int i = 0; i < 8; ++i) {
    if ((occupied & kLines.rows[i]) == kLines.rows[i]) fullRow |= kLines.rows[i];
    if ((occupied & kLines.columns[i]) == kLines.columns[i]) fullColumn |= kLines.columns[i];
  }
  for (int i = 0; i < 15; ++i) {
    if ((occupied & kLines.diagonals[i]) == kLines.diagonals[i])
      fullDiagonal |= kLines.diagonals[i];
    if ((occupied & kLines.antidiagonals[i]) == kLines.antidiagonals[i])
      fullAnti |= kLines.antidiagonals[i];
  }
  std::uint64_t stable = discs & kCorners;
  if (!stable && !(fullRow & fullColumn & fullDiagonal & fullAnti & discs)) return 0;
  for (;;) {
    const std::uint64_t horizontal =
        fullRow | kLeft | kRight | ((stable << 1) & ~kLeft) | ((stable >> 1) & ~kRight);
    const std::uint64_t vertical = fullColumn | kTop | kBottom | (stable << 8) | (stable >> 8);
    const std::uint64_t diagonal =
        fullDiagonal | kEdge | ((stable << 9) & ~kLeft) | ((stable >> 9) & ~kRight);
    const std::uint64_t anti =
        fullAnti | kEdge | ((stable << 7) & ~kRight) | ((stable >> 7) & ~kLeft);
    const std::uint64_t grown = stable | (discs & horizontal & vertical & diagonal & anti);
    if (grown == stable) return stable;
    stable = grown;
  }
}

// The squares around the discs: where moves may come from later on.
inline std::uint64_t Around(std::uint64_t discs) {
  return (((discs << 1) | (discs << 9) | (discs >> 7)) & 0xFEFEFEFEFEFEFEFEULL) |
         (((discs >> 1) | (discs >> 9) | (discs << 7)) & 0x7F7F7F7F7F7F7F7FULL) | (discs << 8) |
         (discs >> 8);
}

// A rough value of the position for the mover, for move ordering only: its
// replies against the opponent's (corners counting twice), the empty squares
// next to the opponent's discs against those next to its own, and corners held.
inline int Estimate(std::uint64_t mover, std::uint64_t opponent) {
  const std::uint64_t empty = ~(mover | opponent);
  const std::uint64_t mine = LegalMoves(mover, opponent), theirs = LegalMoves(opponent, mover);
  return (PopCount(mine) + PopCount(mine & kCorners) - PopCount(theirs) -
          PopCount(theirs & kCorners)) * 4 +
         PopCount(Around(opponent) & empty) - PopCount(Around(mover) & empty) +
         (PopCount(mover & kCorners) - PopCount(opponent & kCorners)) * 8;
}

// The mover's best Estimate one move ahead (a finished game counts far
// beyond any estimate), for move ordering only.
int EstimateAhead(std::uint64_t mover, std::uint64_t opponent) {
  std::uint64_t moves = LegalMoves(mover, opponent);
  if (!moves) {
    if (!LegalMoves(opponent, mover)) return FinalScore(mover, opponent) * 64;
    return -Estimate(opponent, mover);
  }
  int best = -(1 << 20);
  for (; moves; moves &= moves - 1) {
    const int s = LowestSquare(moves);
    const std::uint64_t f = Flips(s, mover, opponent);
    best = std::max(best, -Estimate(opponent & ~f, mover | f | (1ULL << s)));
  }
  return best;
}

struct MoveItem {
  int square;
  std::uint64_t flips;
  int key;
};

// The legal moves in search order, best candidates first: the move the table
// remembers, then moves that leave the opponent the fewest replies (a corner
// reply counts twice), odd quadrants before even ones; with many empty
// squares (empties), first the moves whose position the opponent's best
// reply by Estimate leaves best for the mover. Returns the count.
int OrderedMoves(std::uint64_t mover, std::uint64_t opponent, std::uint64_t moves, int tableMove,
                 MoveItem list[], int empties = 0) {
  const std::uint64_t odd = OddQuadrants(~(mover | opponent));
  int n = 0;
  for (; moves; moves &= moves - 1) {
    const int s = LowestSquare(moves);
    const std::uint64_t bit = 1ULL << s;
    const std::uint64_t flips = Flips(s, mover, opponent);
    const std::uint64_t replies = LegalMoves(opponent & ~flips, mover | flips | bit);
    const std::uint64_t nextEmpty = ~(mover | opponent | bit);
    const std::uint64_t mine = mover | flips | bit;
    // Empty squares next to the mover's discs: where the opponent may find
    // replies later on.
    const std::uint64_t around = Around(mine);
    // Weights found by counting the positions searched on published endgames.
    int key =
        -(PopCount(replies) + PopCount(replies & kCorners)) * 16 - PopCount(around & nextEmpty) * 8;
    if (odd & bit) key += 4;
    if (empties >= kEstimateEmpties) key -= 4 * EstimateAhead(opponent & ~flips, mine);
    if (s == tableMove) key = 1 << 20;
    // Insertion by key, stable so that equal keys keep square order.
    int i = n++;
    while (i > 0 && list[i - 1].key < key) {
      list[i] = list[i - 1];
      --i;
    }
    list[i] = MoveItem{s, flips, key};
  }
  return n;
}

}  // namespace

EndgameSolver::EndgameSolver(int tableBits)
    : table_(std::size_t{1} << std::clamp(tableBits, 1, 30)), mask_(table_.size() - 1) {
  ClearTable();
}

void EndgameSolver::ClearTable() {
  std::fill(table_.begin(), table_.end(), Entry{0, 0, 0, 0, 64, 0});
}

std::size_t EndgameSolver::Slot(std::uint64_t mover, std::uint64_t opponent) const {
  std::uint64_t h =
      mover * 0x9E3779B97F4A7C15ULL ^ (opponent + 0x632BE59BD9B4E019ULL) * 0xC2B2AE3D27D4EB4FULL;
  h ^= h >> 29;
  return static_cast<std::size_t>(h & mask_ & ~std::uint64_t{1});  // a bucket of two entries
}

const EndgameSolver::Entry* EndgameSolver::Probe(std::uint64_t mover,
                                                 std::uint64_t opponent) const {
  const std::size_t slot = Slot(mover, opponent);
  for (std::size_t i = slot; i < slot + 2; ++i) {
    const Entry& e = table_[i];
    if (e.mover == mover && e.opponent == opponent && e.empties != 0) return &e;
  }
  return nullptr;
}

// Keeps what a search of window (alpha, beta) proved: an upper bound when it
// failed low, a lower bound when it failed high, else the exact value. Bounds
// from earlier searches of the same position stay valid and are merged.
void EndgameSolver::Store(std::uint64_t mover, std::uint64_t opponent, int empties, int alpha,
                          int beta, int score, int move) {
  const int lower = score > alpha ? score : -64;
  const int upper = score < beta ? score : 64;
  const std::size_t slot = Slot(mover, opponent);
  Entry* target = nullptr;
  for (std::size_t i = slot; i < slot + 2; ++i) {
    Entry& e = table_[i];
    if (e.mover == mover && e.opponent == opponent && e.empties != 0) {
      e.lower = static_cast<std::int8_t>(std::max<int>(e.lower, lower));
      e.upper = static_cast<std::int8_t>(std::min<int>(e.upper, upper));
      if (score > alpha) e.move = static_cast<std::uint8_t>(move);
      return;
    }
  }
  // The first entry of a bucket keeps the deeper position, the second always
  // takes the newest.
  target = table_[slot].empties <= empties ? &table_[slot] : &table_[slot + 1];
  if (target == &table_[slot]) table_[slot + 1] = table_[slot];
  *target = Entry{mover,
                  opponent,
                  static_cast<std::int8_t>(lower),
                  static_cast<std::int8_t>(upper),
                  static_cast<std::uint8_t>(move),
                  static_cast<std::uint8_t>(empties)};
}

int EndgameSolver::LastOne(std::uint64_t mover, std::uint64_t opponent, int square) {
  ++nodes_;
  // With one empty square the score is twice the mover's discs minus 64 once
  // someone fills it; if neither side can, the empty square goes to the winner.
  const int discs = PopCount(mover);
  if (const int turns = LastTurns(mover, square)) return 2 * (discs + turns + 1) - 64;
  if (const int turns = LastTurns(opponent, square)) return 2 * (discs - turns) - 64;
  return FinalScore(mover, opponent);
}

int EndgameSolver::LastTwo(std::uint64_t mover, std::uint64_t opponent, int alpha, int beta, int a,
                           int b) {
  ++nodes_;
  int best = -65;
  if (const std::uint64_t f = Flips(a, mover, opponent)) {
    best = -LastOne(opponent & ~f, mover | f | (1ULL << a), b);
    if (best >= beta) return best;
    alpha = std::max(alpha, best);
  }
  if (const std::uint64_t f = Flips(b, mover, opponent))
    best = std::max(best, -LastOne(opponent & ~f, mover | f | (1ULL << b), a));
  if (best > -65) return best;
  // The mover passes: the opponent chooses, and its result is the mover's loss.
  int worst = 65;
  if (const std::uint64_t f = Flips(a, opponent, mover))
    worst = LastOne(mover & ~f, opponent | f | (1ULL << a), b);
  if (worst > alpha) {
    if (const std::uint64_t f = Flips(b, opponent, mover))
      worst = std::min(worst, LastOne(mover & ~f, opponent | f | (1ULL << b), a));
  }
  return worst < 65 ? worst : FinalScore(mover, opponent);
}

int EndgameSolver::Shallow(std::uint64_t mover, std::uint64_t opponent, int alpha, int beta,
                           int empties, std::uint64_t odd) {
  ++nodes_;
  // Few empty squares: trying each of them costs less than generating the
  // moves, and a square with no opponent disc next to it is no move at all.
  // Odd quadrants first, and in each group the squares next to a corner last.
  const std::uint64_t empty = ~(mover | opponent);
  int best = -65;
  for (std::uint64_t part : {empty & odd & kFirstSquares, empty & odd & ~kFirstSquares,
                             empty & ~odd & kFirstSquares, empty & ~odd & ~kFirstSquares}) {
    for (; part; part &= part - 1) {
      const int s = LowestSquare(part);
      if (!(kNeighbours.of[s] & opponent)) continue;
      const std::uint64_t f = Flips(s, mover, opponent);
      if (!f) continue;
      const std::uint64_t bit = 1ULL << s;
      const std::uint64_t nextMover = opponent & ~f, nextOpponent = mover | f | bit;
      int v;
      if (empties == 3) {
        const std::uint64_t rest = empty & ~bit;
        v = -LastTwo(nextMover, nextOpponent, -beta, -alpha, LowestSquare(rest),
                     63 - __builtin_clzll(rest));
      } else {
        v = -Shallow(nextMover, nextOpponent, -beta, -alpha, empties - 1, odd ^ kQuadrantOf.of[s]);
      }
      if (v > best) {
        best = v;
        if (v >= beta) return v;
        if (v > alpha) alpha = v;
      }
    }
  }
  if (best > -65) return best;
  if (!LegalMoves(opponent, mover)) return FinalScore(mover, opponent);
  return -Shallow(opponent, mover, -beta, -alpha, empties, odd);
}

int EndgameSolver::Deep(std::uint64_t mover, std::uint64_t opponent, int alpha, int beta,
                        int empties) {
  ++nodes_;
  int tableMove = 64;
  const bool useTable = empties > kTableEmpties;
  if (const Entry* e = useTable ? Probe(mover, opponent) : nullptr) {
    if (e->lower >= beta) return e->lower;
    if (e->upper <= alpha) return e->upper;
    if (e->lower == e->upper) return e->lower;
    alpha = std::max<int>(alpha, e->lower);
    beta = std::min<int>(beta, e->upper);
    tableMove = e->move;
  }
  // The opponent's stable discs are lost to the mover whatever happens: the
  // mover can end at most 64 minus twice their number.
  if (alpha >= kStabilityAlpha) {
    const int most = 64 - 2 * PopCount(StableDiscs(opponent, mover | opponent));
    if (most <= alpha) return most;
    beta = std::min(beta, most);
  }
  const std::uint64_t moves = LegalMoves(mover, opponent);
  if (!moves) {
    if (!LegalMoves(opponent, mover)) return FinalScore(mover, opponent);
    return -Deep(opponent, mover, -beta, -alpha, empties);
  }
  MoveItem list[32];
  const int n = OrderedMoves(mover, opponent, moves, tableMove, list, empties);
  if (empties > kTableEmpties + 1) {
    // A child that the table already proves good enough ends the search here.
    for (int i = 0; i < n; ++i) {
      const Entry* e =
          Probe(opponent & ~list[i].flips, mover | list[i].flips | (1ULL << list[i].square));
      if (e && -e->upper >= beta) return -e->upper;
    }
  }
  const int alphaIn = alpha;
  int best = -65, bestMove = list[0].square;
  for (int i = 0; i < n; ++i) {
    const std::uint64_t nextMover = opponent & ~list[i].flips;
    const std::uint64_t nextOpponent = mover | list[i].flips | (1ULL << list[i].square);
    auto search = [&](int a, int b) {
      return empties - 1 > kShallowEmpties ? -Deep(nextMover, nextOpponent, -b, -a, empties - 1)
                                           : -Shallow(nextMover, nextOpponent, -b, -a, empties - 1,
                                                      OddQuadrants(~(nextMover | nextOpponent)));
    };
    int v;
    if (i == 0) {
      v = search(alpha, beta);
    } else {
      // A null window proves the move no better than alpha; only a move that
      // beats it is searched again for its value.
      v = search(alpha, alpha + 1);
      if (v > alpha && v < beta) v = search(v, beta);
    }
    if (v > best) {
      best = v;
      bestMove = list[i].square;
      if (v >= beta) break;
      if (v > alpha) alpha = v;
    }
  }
  if (useTable) Store(mover, opponent, empties, alphaIn, beta, best, bestMove);
  return best;
}

int EndgameSolver::Root(const BitBoard& b, int alpha, int beta) {
  const std::uint64_t m = b.mover, o = b.opponent;
  const int empties = EmptyCount(b);
  if (empties > kShallowEmpties) return Deep(m, o, alpha, beta, empties);
  if (empties >= 3) return Shallow(m, o, alpha, beta, empties, OddQuadrants(~(m | o)));
  const std::uint64_t empty = ~(m | o);
  if (empties == 2)
    return LastTwo(m, o, alpha, beta, LowestSquare(empty), 63 - __builtin_clzll(empty));
  if (empties == 1) return LastOne(m, o, LowestSquare(empty));
  ++nodes_;
  return FinalScore(m, o);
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
    if (g < beta)
      upper = g;
    else
      lower = g;
  }
  return g;
}

int EndgameSolver::Score(const BitBoard& b) { return Mtd(b, 0); }

Judgement EndgameSolver::Judge(const BitBoard& b, bool allValues,
                               void (*afterEachMove)(void*, int, int), void* context) {
  Judgement j;
  const std::uint64_t startNodes = nodes_;
  j.moves = LegalMoves(b.mover, b.opponent);
  j.allValues = allValues;
  if (!j.moves) {
    j.gameOver = LegalMoves(b.opponent, b.mover) == 0;
    j.score = j.gameOver ? FinalScore(b.mover, b.opponent) : -Root(Passed(b), -64, 64);
    j.nodes = nodes_ - startNodes;
    return j;
  }
  MoveItem list[32];
  const int n = OrderedMoves(b.mover, b.opponent, j.moves, 64, list);
  auto child = [&](int i) { return Play(b, list[i].square, list[i].flips); };
  int alpha = -65;
  if (allValues) {
    for (int i = 0; i < n; ++i) {
      j.value[list[i].square] = -Mtd(child(i), alpha > -65 ? -alpha : 0);
      alpha = std::max(alpha, j.value[list[i].square]);
      if (afterEachMove) afterEachMove(context, i + 1, n);
    }
    j.score = alpha;
    for (int i = 0; i < n; ++i)
      if (j.value[list[i].square] == alpha) j.best |= 1ULL << list[i].square;
  } else {
    // The value by null-window tests alone...
    const int g = Mtd(b, 0);
    alpha = g;
    j.score = alpha;
    if (afterEachMove) afterEachMove(context, n, 2 * n);
    // ...then a null window around it tells which moves reach it.
    for (int i = 0; i < n; ++i) {
      if (-Root(child(i), -alpha, -alpha + 1) >= alpha) {
        j.best |= 1ULL << list[i].square;
        j.value[list[i].square] = alpha;
      }
      if (afterEachMove) afterEachMove(context, n + i + 1, 2 * n);
    }
  }
  j.nodes = nodes_ - startNodes;
  return j;
}
