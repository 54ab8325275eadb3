// A whole game looked at turn by turn, for any front end: what each level
// would have chosen and how it valued every legal square, the exact judge's
// result of the endgame and of each move in it, the moves that gave discs
// away with the best move instead, the turns that changed who wins, and both
// sides' number of legal moves.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ai/choose.h"
#include "analysis/evaluator.h"
#include "play/playthrough.h"

struct ReviewOptions {
  // The judge works on every position with at most this many empty squares
  // (its time grows steeply with them: up to about 24 is practical).
  int exactEmpties = 20;
  // The weights of level 2 (64 entries); null: the built-in table.
  const int* weights = nullptr;
  // The judge's result of every legal move of a judged position, not only of
  // its best moves (each other move then needs a search of its own).
  bool exactValueOfEveryMove = true;
  // The colour to move when the game has no records yet.
  int firstMover = Black;
  // The turns before the exact part are estimated by a search this many
  // moves deep with evaluator at its leaves (null: they are not judged).
  const Evaluator* evaluator = nullptr;
  int estimateDepth = kReviewEstimateDepth;
  // Enough for a whole game to be judged within seconds on one core.
  static constexpr int kReviewEstimateDepth = 8;
  // The judge's part starts at this many empty squares: exactEmpties, or,
  // with an evaluator, estimateDepth when that is more, since an estimate
  // that deep reaches the end of the game and is the exact result anyway.
  int ExactFrom() const { return evaluator ? std::max(exactEmpties, estimateDepth) : exactEmpties; }
  // Called on the reviewing thread as soon as a position is judged, with its
  // result as Black's discs minus White's and whether it is exact: turn k
  // (0-based) for the position before record k + 1, the number of records
  // for the position after the last one. Estimated turns come first in
  // order, then the final position, then the exact turns from the last
  // back. May be empty.
  std::function<void(int turn, int value, bool exact)> judged;
  // The review stops within a few milliseconds once *cancel (null: never)
  // becomes true, inside a search too.
  const std::atomic<bool>* cancel = nullptr;
};

// One turn (one record) of the game.
struct TurnReview {
  int mover = 0;
  int square = -1;       // the placed square; -1 for a pass
  int before[64] = {};   // the board before the turn
  int after[64] = {};    // and after it
  int mobility[3] = {};  // legal moves of White [1] and Black [2] before the turn
  // Each level's values and choices for the mover before the turn; all empty
  // when the mover had no legal move.
  MoveValues levels[LevelCount];

  // The rest only when judged, exactly (the judge judged the position before
  // the turn) or by estimate (a search estimateDepth moves deep: then the
  // values are estimates in whole discs, and best holds the best move the
  // search found, with the played move when it is as good).
  bool exact = false;
  bool estimated = false;
  // Results under best play of both sides from then on, as Black's discs
  // minus White's at the end (empty squares counted for the winner): before
  // the turn, and after the move played.
  int valueBefore = 0;
  int valueAfter = 0;
  std::uint64_t moves = 0;  // the mover's legal squares (bit = square)
  std::uint64_t best = 0;   // those that keep valueBefore
  // The mover's result (own discs minus the opponent's) after each square of
  // valued: every legal square with exactValueOfEveryMove, else the best
  // ones (and, when estimated, the played one).
  std::uint64_t valued = 0;
  int moveValue[64] = {};
  // Discs the turn gave away against best play, from the mover's side (0 for
  // a best move); a turn with loss > 0 is a losing move.
  int loss = 0;
  // The turn changed the exact outcome (a win, a draw or a loss for Black).
  bool turningPoint = false;
};

struct GameReview {
  std::vector<TurnReview> turns;  // turns[k - 1] is record k
  // Index of the first judged turn; turns.size() when none is judged.
  int firstExact = 0;
  // The position after the last turn.
  int board[64] = {};
  int scores[3] = {};    // discs of White [1] and Black [2]
  int mobility[3] = {};  // legal moves of White [1] and Black [2]
  Outlook outlook;
  // Its exact result (Black minus White), when it has at most ExactFrom()
  // empty squares (always so when any turn is judged); the score of a
  // finished game.
  bool finalExact = false;
  int finalValue = 0;

  // The number of losing moves judged exactly.
  int Losses() const;
  // Indices of the turns that changed the exact outcome, in order.
  std::vector<int> TurningPoints() const;
  // Indices of colour's losing moves judged exactly, the largest loss first
  // and the earlier turn first among equal losses; at most count of them.
  std::vector<int> WorstMoves(int colour, int count) const;
};

// Called after each step of a review with the steps done so far and their
// total (a step is one turn's level values, the final position, or one
// judged or estimated turn); returning false stops the review.
using ReviewProgress = std::function<bool(int done, int total)>;

// Reviews the records of game from the opening position. Returns nothing
// when progress stopped it (a judgement that has started finishes first) or
// options.cancel did (at once).
// Safe to run on a thread of its own: it reads game and options only, and
// keeps its judge to itself.
std::optional<GameReview> ReviewGame(const Playthrough& game, const ReviewOptions& options,
                                     const ReviewProgress& progress = {});
