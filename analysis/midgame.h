// The midgame judge: an estimate of a position and of each legal move by a
// search some plies deep with an Evaluator at its leaves.
//
// Values are in 1/kEstimateUnit of a disc: the mover's expected final disc
// difference. A finished game scores exactly (the empty squares going to the
// winner, as EndgameSolver counts it), so when the search reaches the end of
// the game everywhere its values are exact. A pass is played by the rules
// and is no ply: depth counts the discs placed, and a search as deep as the
// empty squares reaches the end of every line.
//
// The search is a negamax alpha-beta with null-window searches (principal
// variation search), iterative deepening, a transposition table and move
// ordering by the table's move, then by the evaluation and the replies left
// to the opponent. The table is allocated once by the constructor; a search
// allocates nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "analysis/bitboard.h"
#include "analysis/evaluator.h"

// How far a search may go.
struct MidgameBudget {
  int depth = 60;      // plies of the deepest iteration
  double seconds = 0;  // stop within about this much time (0: no limit)
  // The clock the time is read from: seconds since any fixed start. Null:
  // std::chrono::steady_clock.
  double (*clock)(void*) = nullptr;
  void* clockContext = nullptr;
};

// What the search found for one position.
struct MidgameResult {
  std::uint64_t moves = 0;  // the mover's legal squares (0: it passes or the game is over)
  bool gameOver = false;    // neither side can move
  int depth = 0;            // plies of the deepest finished iteration (0: none finished)
  bool exact = false;       // that iteration reached the end of the game: values are exact
  bool stopped = false;     // cancelled or out of time before the depth asked for
  int score = 0;            // the mover's value, in 1/kEstimateUnit discs
  std::uint64_t best = 0;   // squares found to reach score (every one when allValues)
  int value[64] = {};       // each legal square's value (allValues), else the best square's
  bool allValues = false;
  std::uint64_t nodes = 0;  // positions searched
};

class MidgameSearch {
 public:
  // tableBits: the transposition table has 2^tableBits entries of 24 bytes
  // (default 2^18, 6 MiB).
  explicit MidgameSearch(int tableBits = 18);

  // Searches b by iterative deepening up to budget.depth plies (or the end
  // of the game, whichever is nearer) with evaluator at the leaves, stopping
  // early when *cancel (may be null) becomes true or the time runs out; the
  // result is that of the deepest iteration finished (the first iteration
  // always finishes unless cancelled). allValues: every legal move's value,
  // else the best move's alone (faster). When the mover must pass, score is
  // the value after the pass and moves and best are 0. progress (may be
  // null) is called after each root move with the iteration's depth, the
  // moves done and their total.
  MidgameResult Search(const BitBoard& b, const Evaluator& evaluator, bool allValues,
                       const MidgameBudget& budget = {}, const std::atomic<bool>* cancel = nullptr,
                       void (*progress)(void*, int depth, int done, int total) = nullptr,
                       void* context = nullptr);
  // The same search of the best move alone, that also values the squares of
  // valued (legal moves of b; others are ignored) in the same iterations: a
  // value there is never above score, as both come from one search. value
  // holds the best square's value and those of valued.
  MidgameResult SearchValuing(const BitBoard& b, const Evaluator& evaluator, std::uint64_t valued,
                              const MidgameBudget& budget = {},
                              const std::atomic<bool>* cancel = nullptr);

  // Positions searched since construction (read while a search runs, too).
  std::uint64_t Nodes() const { return nodes_.load(std::memory_order_relaxed); }
  // Forgets the transposition table (values stay the same; this makes node
  // counts repeatable).
  void ClearTable();

  struct Entry {
    std::uint64_t mover, opponent;
    std::int16_t lower, upper;
    std::uint8_t depth, move;
  };
  struct MoveItem {
    int square;
    std::uint64_t flips;
    int key;
  };

 private:
  // The depth-ply value within (alpha, beta), fail-soft; depth <= the empty
  // squares. Returns 0 once the search stops (its value is then unused).
  int Node(std::uint64_t mover, std::uint64_t opponent, int alpha, int beta, int depth);
  int Order(std::uint64_t mover, std::uint64_t opponent, std::uint64_t moves, int tableMove,
            int depth, MoveItem list[]) const;
  std::size_t Slot(std::uint64_t mover, std::uint64_t opponent) const;
  const Entry* Probe(std::uint64_t mover, std::uint64_t opponent) const;
  void Store(std::uint64_t mover, std::uint64_t opponent, int depth, int alpha, int beta, int value,
             int move);
  double Now() const;
  void CountNode();
  // Iterative deepening over the root moves of b, which has legal moves.
  void Deepen(const BitBoard& b, bool allValues, MidgameResult& r);

  std::vector<Entry> table_;
  std::uint64_t mask_;
  std::atomic<std::uint64_t> nodes_{0};

  // The running search.
  const Evaluator* evaluator_ = nullptr;
  const std::atomic<bool>* cancel_ = nullptr;
  MidgameBudget budget_;
  double start_ = 0;
  bool mayRunOut_ = false;  // the first iteration has finished: time may stop the search
  bool stopped_ = false;
  std::uint64_t valued_ = 0;  // root moves valued besides the best (SearchValuing)
  void (*progress_)(void*, int, int, int) = nullptr;
  void* context_ = nullptr;
};
