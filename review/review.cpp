/*
 * Replays a game record by record and gives its turns values, losses and best moves. ReviewGame
 * first fills in boards and mobility, then the move values of the levels, then estimates for the
 * early turns if there is an evaluator, and last the exact results, working back from the final
 * position. Values before and after a turn count Black minus White, while a loss is counted from
 * the mover's side. A cancel at any stage gives no review at all. The GameReview queries read only
 * the stored turns.
 */
#include "review/review.h"

#include <algorithm>
#include <memory>

#include "ai/weights.h"
#include "analysis/midgame.h"
#include "analysis/solver.h"
#include "rules/history.h"
#include "rules/moves.h"

namespace {

int LegalCount(const int board[64], int colour) {
  int n = 0;
  for (int s = 0; s < 64; ++s) n += IsLegalMove(board, colour, s);
  return n;
}

int EmptiesOf(const int board[64]) {
  int n = 0;
  for (int s = 0; s < 64; ++s) n += board[s] == Empty;
  return n;
}

// -1, 0 or +1: who wins by an exact result (Black minus White).
int Outcome(int value) { return (value > 0) - (value < 0); }

}  // namespace

int GameReview::Losses() const {
  int n = 0;
  // Estimated losses are left out, as they may be off; only turns with an exact result count.
  for (const TurnReview& t : turns) n += t.exact && t.loss > 0;
  return n;
}

std::vector<int> GameReview::TurningPoints() const {
  std::vector<int> points;
  for (size_t k = 0; k < turns.size(); ++k)
    if (turns[k].turningPoint) points.push_back(static_cast<int>(k));
  return points;
}

std::vector<int> GameReview::WorstMoves(int colour, int count) const {
  std::vector<int> worst;
  for (size_t k = 0; k < turns.size(); ++k)
    if (turns[k].exact && turns[k].mover == colour && turns[k].loss > 0)
      worst.push_back(static_cast<int>(k));
  // The sort is stable, so of two equal losses the earlier turn comes first.
  std::stable_sort(worst.begin(), worst.end(),
                   [this](int a, int b) { return turns[a].loss > turns[b].loss; });
  // A negative count is taken as 0 and gives an empty list.
  if (static_cast<int>(worst.size()) > count) worst.resize(std::max(count, 0));
  return worst;
}

std::optional<GameReview> ReviewGame(const Playthrough& game, const ReviewOptions& options,
                                     const ReviewProgress& progress) {
  const int* weights = options.weights ? options.weights : DefaultWeights;
  const GameState& played = game.State();
  const int n = game.Records();
  GameReview review;
  review.turns.resize(n);

  // The records replayed one by one on a scratch state show the position
  // before and after each.
  auto step = std::make_unique<GameState>();
  ResetPosition(*step);
  for (int k = 1; k <= n; ++k) {
    // Records count from 1 and turns from 0, so record k fills turns[k - 1].
    TurnReview& t = review.turns[k - 1];
    const MoveRecord& record = played.History[k];
    t.mover = game.MoverOf(k);
    t.square = PlacedSquare(record);
    std::copy(step->Board, step->Board + 64, t.before);
    // ApplyRecord is given no record, only the state, so the record and its number must be in
    // place before the call.
    std::copy(record, record + EntryCount(record), step->History[k]);
    step->MoveNumber = k;
    ApplyRecord(*step, t.mover);
    std::copy(step->Board, step->Board + 64, t.after);
    t.mobility[Black] = LegalCount(t.before, Black);
    t.mobility[White] = LegalCount(t.before, White);
  }
  std::copy(played.Board, played.Board + 64, review.board);
  std::copy(played.Scores, played.Scores + 3, review.scores);
  review.mobility[Black] = LegalCount(review.board, Black);
  review.mobility[White] = LegalCount(review.board, White);
  review.outlook = OutlookOf(game, options.firstMover);

  // The judged part: from the first turn with at most ExactFrom() empty squares.
  const int exactFrom = options.ExactFrom();
  // Stays n when no turn is close enough to the end; the backward loop then does nothing.
  review.firstExact = n;
  for (int k = 0; k < n; ++k)
    if (EmptiesOf(review.turns[k].before) <= exactFrom) {
      review.firstExact = k;
      break;
    }
  review.finalExact = EmptiesOf(review.board) <= exactFrom;

  const int estimated = options.evaluator ? review.firstExact : 0;
  // One step per turn for the levels, one per exact turn, one for the final position and one per
  // estimate. With 60 turns, firstExact 40 and an evaluator that is 60 + 20 + 1 + 40 = 121.
  const int total = n + (n - review.firstExact) + 1 + estimated;
  int done = 0;
  auto cancelled = [&] { return options.cancel && options.cancel->load(); };
  auto stepDone = [&] { return !cancelled() && (!progress || progress(++done, total)); };

  for (TurnReview& t : review.turns) {
    if (t.mobility[t.mover] > 0)
      for (int level = 0; level < LevelCount; ++level)
        t.levels[level] = ValueMoves(t.before, t.mover, level, weights);
    if (!stepDone()) return std::nullopt;
  }

  // Before the exact part, estimates: the search's best value and, from the
  // same search, the played move's (so it is never above the best).
  if (estimated > 0) {
    auto search = std::make_unique<MidgameSearch>();
    MidgameBudget budget;
    budget.depth = options.estimateDepth;
    for (int k = 0; k < estimated; ++k) {
      TurnReview& t = review.turns[k];
      const int sign = t.mover == Black ? 1 : -1;
      const BitBoard b = BitBoardOf(t.before, t.mover);
      const std::uint64_t move = t.square >= 0 ? 1ULL << t.square : 0;
      const MidgameResult r =
          search->SearchValuing(b, *options.evaluator, move, budget, options.cancel);
      if (cancelled()) return std::nullopt;
      auto discs = [](int estimate) {
        // Rounds to the nearest disc, halves away from zero, since the division alone cuts toward
        // zero. Were the unit 100, 149 would give 1 and -150 would give -2.
        return (estimate + (estimate >= 0 ? kEstimateUnit / 2 : -kEstimateUnit / 2)) /
               kEstimateUnit;
      };
      const int best = discs(r.score);
      // A turn that placed no disc had no choice, so it takes the best value and its loss is 0.
      const int played = t.square >= 0 ? discs(r.value[t.square]) : best;
      t.estimated = true;
      t.valueBefore = sign * best;
      t.valueAfter = sign * played;
      t.moves = r.moves;
      t.best = r.best;
      // After rounding, the played move can equal the best though its raw score was lower; it then
      // counts as a best move too.
      if (t.square >= 0 && played == best) t.best |= 1ULL << t.square;
      t.valued = t.best;
      for (int s = 0; s < 64; ++s)
        if ((r.best >> s) & 1) t.moveValue[s] = best;
      if (t.square >= 0) {
        t.valued |= 1ULL << t.square;
        t.moveValue[t.square] = played;
      }
      t.loss = best - played;
      if (options.judged) options.judged(k, t.valueBefore, false);
      if (!stepDone()) return std::nullopt;
    }
  }

  // The judge, with its table, only when there is something to judge.
  std::unique_ptr<EndgameSolver> solver;
  if (review.finalExact) {
    solver = std::make_unique<EndgameSolver>();
    solver->SetCancel(options.cancel);
    // The side to move after the records: the opponent of the last mover.
    const int next = n == 0 ? Black : Opponent(game.MoverOf(n));
    const BitBoard end = BitBoardOf(review.board, next);
    const int value =
        review.outlook.over ? FinalScore(end.mover, end.opponent) : solver->Score(end);
    if (solver->Stopped()) return std::nullopt;
    // The score is from the side to move, so it is negated when White is next.
    review.finalValue = next == Black ? value : -value;
    if (options.judged) options.judged(n, review.finalValue, true);
  }
  if (!stepDone()) return std::nullopt;

  // Backwards, so that each turn's result after it is the next turn's before.
  for (int k = n - 1; k >= review.firstExact; --k) {
    TurnReview& t = review.turns[k];
    // The solver exists here: empty squares never increase, so if any turn is within the exact
    // range the final board is too.
    const Judgement j = solver->Judge(BitBoardOf(t.before, t.mover), options.exactValueOfEveryMove);
    if (j.stopped) return std::nullopt;
    const int sign = t.mover == Black ? 1 : -1;
    t.exact = true;
    t.valueBefore = sign * j.score;
    t.valueAfter = k + 1 < n ? review.turns[k + 1].valueBefore : review.finalValue;
    t.moves = j.moves;
    t.best = j.best;
    t.valued = j.allValues ? j.moves : j.best;
    for (int s = 0; s < 64; ++s)
      if ((t.valued >> s) & 1) t.moveValue[s] = j.value[s];
    // If White moves at -4 and the result becomes +2, the loss is -1 * (-4 - 2) = 6, and the turn
    // is a turning point because the winner changed.
    t.loss = sign * (t.valueBefore - t.valueAfter);
    t.turningPoint = Outcome(t.valueBefore) != Outcome(t.valueAfter);
    if (options.judged) options.judged(k, t.valueBefore, true);
    if (!stepDone()) return std::nullopt;
  }
  return review;
}
