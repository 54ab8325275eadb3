// The exact endgame judge: the final disc difference under perfect play of
// both sides, for a position and every legal move in it.
//
// Scores are the mover's discs minus the opponent's at the end of the game,
// with the empty squares of a game that ends early going to the winner (as
// the game's result counts them). Passes and games that end before the board
// is full are played out by the rules. The search is a negamax alpha-beta
// with null-window searches, fewest-replies-first and parity move
// ordering, a transposition table and dedicated code for the last empties.
// The table is allocated once by the constructor; a search allocates nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "analysis/bitboard.h"
#include "analysis/evaluator.h"
#include "analysis/largepages.h"

// What the judge found for one position.
struct Judgement {
  std::uint64_t moves = 0;  // the mover's legal squares (0: it passes or the game is over)
  bool gameOver = false;    // neither side can move
  int score = 0;            // exact result for the mover under perfect play
  std::uint64_t best = 0;   // the squares that reach score
  int value[64] = {};       // exact result of each legal square (allValues), else of the best
  bool allValues = false;   // value[] holds every legal square's exact result
  std::uint64_t nodes = 0;  // positions searched
  // Positions that ordering the moves looked at besides (by a rough estimate
  // or the evaluator one or more moves ahead of a move's position, and the
  // evaluator's search for the first guess), not counted in nodes.
  std::uint64_t orderNodes = 0;
  // Cancelled before the end (see SetCancel): nothing above holds.
  bool stopped = false;
};

class EndgameSolver {
 public:
  // Which compiled copy of the search runs: the fastest this processor can
  // run (Best), or the one for any processor of its kind (Portable, so that
  // tests can hold both to the same results).
  enum class Instructions { Best, Portable };

  // tableBits: the transposition table has 2^tableBits entries of 32 bytes
  // (default 2^20, 32 MiB). evaluator (may be null; it must outlive the
  // solver's searches) helps order the moves with many empty squares by
  // shallow searches with it; the results stay exact either way, only the positions
  // searched differ.
  explicit EndgameSolver(int tableBits = 20, Instructions instructions = Instructions::Best,
                         const Evaluator* evaluator = nullptr);
  // An evaluator orders the moves of positions with this many empty squares
  // or more; below, it only gives the first guess at the result.
  static constexpr int kEvaluatorEmpties = 14;
  void SetEvaluator(const Evaluator* evaluator) { evaluator_ = evaluator; }

  // Searches stop soon after *cancel (null: never) becomes true, wherever
  // they are: the flag is read once in about kCancelInterval positions, a
  // few milliseconds of searching. A stopped search's results are
  // meaningless (Judgement::stopped, Stopped()); the table keeps only what
  // finished searches proved.
  void SetCancel(const std::atomic<bool>* cancel) { cancel_ = cancel; }
  static constexpr std::uint64_t kCancelInterval = 4096;
  // The last Judge or Score was cancelled.
  bool Stopped() const { return stopped_; }

  // The exact result of the position for the mover, and the set of best
  // moves. allValues: also every legal move's exact result (slower: a move
  // that is not best needs its own exact search). When the mover has no legal
  // move but the opponent has, score is the result after the pass and moves
  // and best are 0. afterEachMove (may be null) is called with the number of
  // root moves done and their total, between root moves.
  Judgement Judge(const BitBoard& b, bool allValues,
                  void (*afterEachMove)(void*, int, int) = nullptr, void* context = nullptr);

  // The exact result alone (value of the best move), by null-window searches;
  // meaningless when Stopped().
  int Score(const BitBoard& b);

  // Positions searched since construction or the last ResetNodes, and those
  // that ordering the moves looked at besides (see Judgement).
  std::uint64_t Nodes() const { return nodes_; }
  std::uint64_t OrderNodes() const { return orderNodes_; }
  void ResetNodes() { nodes_ = orderNodes_ = 0; }
  // Forgets the transposition table (results stay exact either way; this
  // makes node counts repeatable).
  void ClearTable();

  // Whether the search counts bits with the processor's population count
  // instruction (the copy compiled for it, or a whole build targeting it).
  bool UsesPopCount() const { return popCount_; }

  // One entry of the transposition table: bounds on the exact result of a
  // position and the best move found. Entries come in buckets of two (see
  // search.inc); 32 bytes each, so that a bucket fills one cache line
  // instead of straddling two half of the time.
  struct alignas(32) Entry {
    std::uint64_t mover, opponent;
    std::int8_t lower, upper;
    std::uint8_t move, empties;
  };

 private:
  // The exact result within (alpha, beta), fail-soft, by the chosen copy.
  int Root(const BitBoard& b, int alpha, int beta);
  // The exact result by null-window tests, starting at guess.
  int Mtd(const BitBoard& b, int guess);
  // Where the null-window tests of b start: given an evaluator, its value of
  // b by a search depth moves deep (rounded to an even result), else a draw.
  int Guess(const BitBoard& b, int depth);

  const Evaluator* evaluator_;
  const std::atomic<bool>* cancel_ = nullptr;
  bool stopped_ = false;
  std::vector<Entry, LargePageAllocator<Entry>> table_;
  std::uint64_t mask_;
  std::uint64_t nodes_ = 0;
  std::uint64_t orderNodes_ = 0;
  bool popCount_ = false;
};
