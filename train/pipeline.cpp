/*
 * Makes evaluation weights out of played games. Positions with few empty squares get exact scores
 * from the solver; the stages are then fitted from the end of the game backwards, the remaining
 * positions of each being labelled by a search that can look into the stages fitted before it.
 * Train does this for games of the levels and random play, then again with self-play games added,
 * while Refit repeats only the fitting on stored positions. Labels are counted from the mover's
 * side in units of kEstimateUnit, and the stored forms hold whole discs.
 */
#include "train/pipeline.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "ai/choose.h"
#include "ai/random.h"
#include "ai/weights.h"
#include "analysis/solver.h"
#include "rules/board.h"

namespace train {
namespace {

using namespace evaluation;

// The values are matched to the fields of Size by position, so a field moved there shifts the
// meaning of every row.
constexpr Size kSizes[] = {
    // name, games, self-play games, exact empties, extra depth, label depth and its
    // empty squares, iterations, lambda
    {"tiny", 150, 50, 10, 0, 4, 24, 20, 4.0},
    {"default", 40000, 12000, 14, 0, 6, 24, 60, 4.0},
    {"large", 200000, 60000, 16, 0, 6, 24, 80, 4.0},
};

// Runs body(i) for i in [0, count) on `threads` threads, i striding by the
// thread count: the result of each i must depend on i alone. An exception
// that body throws (std::bad_alloc) stops every thread at its next i and is
// thrown again here, as is a failure to start a thread, once the threads
// started have ended (a thread that escapes an exception, or is destroyed
// while it runs, ends the program).
void ParallelFor(int count, int threads, const std::function<void(int thread, int i)>& body) {
  // With a step of 0 the loop below would never advance. Callers that keep one object per thread
  // size their arrays with the same max, so t stays in range.
  threads = std::max(1, threads);
  std::atomic<bool> failed{false};
  std::exception_ptr failure;
  std::mutex guard;
  const auto work = [&](int t) {
    try {
      // With 10 items and 3 threads, thread 0 takes 0, 3, 6 and 9. No i is run twice and each t
      // belongs to one thread, so bodies may write to slot i or use object t without a lock.
      for (int i = t; i < count && !failed; i += threads) body(t, i);
    } catch (...) {
      const std::lock_guard<std::mutex> lock(guard);
      // Only the first exception is kept. It is read without the lock after the joins, when no
      // worker can write it any more.
      if (!failure) failure = std::current_exception();
      failed = true;
    }
  };
  std::vector<std::thread> workers;
  try {
    workers.reserve(std::size_t(threads));
    for (int t = 0; t < threads; ++t) workers.emplace_back(work, t);
  } catch (...) {
    // Set before the joins, so that the threads already started stop early instead of finishing
    // all their work.
    failed = true;
    for (auto& w : workers) w.join();
    throw;
  }
  for (auto& w : workers) w.join();
  if (failure) std::rethrow_exception(failure);
}

// Each step clears the lowest set bit: for squares 2, 5 and 9 and n = 1, square 2 goes and 5 is
// returned. n must be below the number of squares, since counting the zeros of an empty set is
// undefined.
int NthSquare(std::uint64_t set, int n) {
  for (int k = 0; k < n; ++k) set &= set - 1;
  return __builtin_ctzll(set);
}

// A negamax search: the value is from the side of b.mover, so each level negates the child's
// result and swaps the window. A result outside the window is only a bound.
int AlphaBeta(const BitBoard& b, int depth, int alpha, int beta, const Evaluator& evaluation) {
  if (depth == 0) return evaluation.Estimate(b.mover, b.opponent);
  const std::uint64_t moves = LegalMoves(b.mover, b.opponent);
  if (!moves) {
    // The game is over, so the true score replaces the estimate, scaled to the same unit to be
    // comparable with it.
    if (!LegalMoves(b.opponent, b.mover)) return FinalScore(b.mover, b.opponent) * kEstimateUnit;
    // A pass uses no depth. It can't repeat without end, because the other side was just found to
    // have a move.
    return -AlphaBeta(Passed(b), depth, -beta, -alpha, evaluation);
  }
  // The children, best first by their estimate when the search goes on below
  // them (the order costs one estimate each and saves far more).
  BitBoard children[64];
  int keys[64], n = 0;
  for (std::uint64_t rest = moves; rest; rest &= rest - 1) {
    const int square = __builtin_ctzll(rest);
    const BitBoard child = Play(b, square, Flips(square, b.mover, b.opponent));
    // The estimate is from the opponent's side, so the lowest key is the best move for b.mover. At
    // depth 1 the children are estimated anyway, so they keep the order of their squares.
    const int key = depth >= 2 ? evaluation.Estimate(child.mover, child.opponent) : 0;
    int at = n++;
    // An insertion sort; the strict comparison keeps children with equal keys in square order.
    for (; at > 0 && keys[at - 1] > key; --at) {
      children[at] = children[at - 1];
      keys[at] = keys[at - 1];
    }
    children[at] = child;
    keys[at] = key;
  }
  int best = -1000000;
  for (int i = 0; i < n; ++i) {
    const int v = -AlphaBeta(children[i], depth - 1, -beta, -alpha, evaluation);
    if (v > best) {
      best = v;
      if (v > alpha) alpha = v;
      // The other side already has a choice elsewhere that holds this side to beta, so the
      // remaining children can't change the outcome.
      if (alpha >= beta) break;
    }
  }
  return best;
}

// One game's positions (see PlayGames).
void PlayOne(std::uint64_t seed, const Evaluator* engine, std::vector<BitBoard>& out) {
  // The whole game follows from this seed through the order of the draws, so adding or moving a
  // draw changes the positions a seed gives.
  SeededRandom rnd(seed);
  // Braces evaluate from left to right, which fixes the order of the two draws. They are made with
  // an engine too, where the levels go unused.
  const int player[3] = {0, rnd.Next() % 5, rnd.Next() % 5};  // by colour: levels 0..3, 4 random
  // 2 to 12 random plies for the engine, 0 to 8 for the levels.
  const int openingMoves = engine ? 2 + rnd.Next() % 11 : rnd.Next() % 9;
  // The four centre squares, with bit 8 * row + column: the mover has 28 and 35, the opponent 27
  // and 36.
  BitBoard b{(1ULL << 28) | (1ULL << 35), (1ULL << 27) | (1ULL << 36)};
  int colour = Black;
  for (int ply = 0;; ++ply) {
    const std::uint64_t moves = LegalMoves(b.mover, b.opponent);
    if (!moves) {
      // When neither side can move the game ends. A position where only the mover must pass is not
      // recorded, but it still counts as a ply.
      if (!LegalMoves(b.opponent, b.mover)) return;
      b = Passed(b);
      colour = Opponent(colour);
      continue;
    }
    // Recorded before the move, so each stored position has a legal move and at least one empty
    // square.
    out.push_back(b);
    int square;
    // Once the opening is over, the engine still plays about one move in ten at random. That draw
    // is made only when the tests before it leave the choice open.
    if (ply < openingMoves || (!engine && player[colour] == 4) ||
        (engine && rnd.Next() % 10 == 0)) {
      square = NthSquare(moves, rnd.Next() % PopCount(moves));
    } else if (engine) {
      int best = -1000000;
      square = -1;
      for (std::uint64_t rest = moves; rest; rest &= rest - 1) {
        const int s = __builtin_ctzll(rest);
        const BitBoard child = Play(b, s, Flips(s, b.mover, b.opponent));
        // Looks two plies ahead in all. The window tells the child that only a value above best
        // matters; a move cut short comes back no higher than best and is not taken.
        const int v = -AlphaBeta(child, 1, -1000000, -best, *engine);
        if (v > best) best = v, square = s;
      }
    } else {
      // ChooseMove works on an array of squares with colours, not on the mover's and opponent's
      // bits.
      int board[64];
      BoardOf(b, colour, board);
      square = ChooseMove(board, colour, player[colour], DefaultWeights, nullptr, rnd);
    }
    b = Play(b, square, Flips(square, b.mover, b.opponent));
    colour = Opponent(colour);
  }
}

// The fit of one stage's weights: conjugate gradients on the regularised
// normal equations (A^T A + lambda D) x = A^T y with the diagonal D of
// A^T A as preconditioner, over the canonical weights only. Rows are split
// into a fixed number of chunks whose sums are added in chunk order, so the
// result is the same for any number of threads.
constexpr int kChunks = 4;

// The matrix A is kept only as the places of its entries: row r uses the weights at features[r *
// kFeatureCount] onwards, each adding 1 to its column.
struct Rows {
  std::vector<int> features;  // kFeatureCount canonical offsets per row
  std::vector<double> label;
  std::size_t size() const { return label.size(); }
};

// Computes out = A^T (A p) + reg * p without building A^T A, which would need a square of the
// weight count. For each row, s is its product with p, and it is then added to every weight the
// row uses. out must already have the size of p.
void MultiplyNormal(const Rows& rows, const std::vector<double>& p, const std::vector<double>& reg,
                    std::vector<double>& out, int threads) {
  const std::size_t n = rows.size();
  std::vector<std::vector<double>> partial(kChunks, std::vector<double>(p.size(), 0.0));
  ParallelFor(kChunks, threads, [&](int, int c) {
    // 10 rows split into 0-1, 2-4, 5-6 and 7-9: the bounds meet, so no row is lost or counted
    // twice.
    const std::size_t begin = n * c / kChunks, end = n * (c + 1) / kChunks;
    std::vector<double>& acc = partial[c];
    for (std::size_t r = begin; r < end; ++r) {
      const int* f = &rows.features[r * kFeatureCount];
      double s = 0;
      for (int k = 0; k < kFeatureCount; ++k) s += p[f[k]];
      for (int k = 0; k < kFeatureCount; ++k) acc[f[k]] += s;
    }
  });
  for (std::size_t i = 0; i < p.size(); ++i) {
    double s = reg[i] * p[i];
    // Floating-point sums depend on their order, so the chunks are added in a fixed one, whichever
    // finished first.
    for (int c = 0; c < kChunks; ++c) s += partial[c][i];
    out[i] = s;
  }
}

double Dot(const std::vector<double>& a, const std::vector<double>& b) {
  double s = 0;
  for (std::size_t i = 0; i < a.size(); ++i) s += a[i] * b[i];
  return s;
}

// x is both the starting point and the result, so good earlier weights save iterations.
void FitStage(const Rows& rows, std::vector<double>& x, int iterations, double lambda,
              int threads) {
  const std::size_t m = x.size();
  std::vector<double> diag(m, 0.0), reg(m, 0.0), rhs(m, 0.0);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (int k = 0; k < kFeatureCount; ++k) {
      // diag counts how often the rows use each weight, and rhs sums the labels of those rows.
      diag[rows.features[r * kFeatureCount + k]] += 1;
      rhs[rows.features[r * kFeatureCount + k]] += rows.label[r];
    }
  std::vector<double> precondition(m);
  for (std::size_t i = 0; i < m; ++i) {
    // Every weight seen gets the same pull towards 0, so rare ones feel it most: taken alone with
    // lambda 4, a weight seen 4 times is halved and one seen 400 times loses about 1%. The 1.0
    // also keeps the division below from being by zero when lambda is 0.
    reg[i] = diag[i] > 0 ? lambda : 1.0;  // unseen weights are held at 0
    precondition[i] = 1.0 / (diag[i] + reg[i]);
  }
  std::vector<double> ax(m), residual(m), z(m), p(m), q(m);
  MultiplyNormal(rows, x, reg, ax, threads);
  for (std::size_t i = 0; i < m; ++i) residual[i] = rhs[i] - ax[i];
  for (std::size_t i = 0; i < m; ++i) z[i] = precondition[i] * residual[i];
  p = z;
  double rz = Dot(residual, z);
  // Also covers a stage without rows that starts from zero weights: rz is 0, so nothing is divided
  // and x stays 0.
  for (int it = 0; it < iterations && rz > 1e-9; ++it) {
    MultiplyNormal(rows, p, reg, q, threads);
    const double pq = Dot(p, q);
    // Guards the division below; rounding, or a lambda of 0, can leave a direction without
    // positive curvature.
    if (pq <= 0) break;
    const double alpha = rz / pq;
    for (std::size_t i = 0; i < m; ++i) {
      x[i] += alpha * p[i];
      residual[i] -= alpha * q[i];
      z[i] = precondition[i] * residual[i];
    }
    const double next = Dot(residual, z);
    // Needs the old rz, so it must come before the assignment below. The new direction is the
    // residual's, corrected by the previous one.
    const double beta = next / rz;
    rz = next;
    for (std::size_t i = 0; i < m; ++i) p[i] = z[i] + beta * p[i];
  }
}

// Within a stage, each weight's canonical weight (itself for the global terms).
std::vector<int> CanonicalOffsets() {
  std::vector<int> canon(kWeightsPerStage);
  // Starting from the identity covers the weights that belong to no family.
  for (int i = 0; i < kWeightsPerStage; ++i) canon[i] = i;
  // Indexes with one canonical index share one weight: only that weight is fitted, and TrainRound
  // copies it to the others.
  for (int f = 0; f < kFamilyCount; ++f)
    for (int index = 0; index < FamilySize(f); ++index)
      canon[FamilyOffset(f) + index] = FamilyOffset(f) + CanonicalIndex(f, index);
  return canon;
}

// known tells whether label may serve in a fit. An exact label stays known for good; a searched
// one is dropped at the start of each round.
struct Labelled {
  BitBoard board;
  int empties;
  int label;
  bool exact;
  bool known;
};

// Labels and fits every stage from the end, starting from weights (of
// kStageCount stages), or the first `stages` of them (at most kStageCount).
void TrainRound(std::vector<Labelled>& samples, const Size& size, const std::vector<int>& canon,
                std::vector<std::int16_t>& weights, int threads, int stages = kStageCount) {
  stages = std::clamp(stages, 0, kStageCount);
  // Labels searched with older weights are out of date; those samples are labelled again when
  // their stage comes.
  for (auto& s : samples)
    if (!s.exact) s.known = false;
  for (int stage = 0; stage < stages; ++stage) {
    const auto start = std::chrono::steady_clock::now();
    // With a stage width of 4, stage 0 covers 1 to 4 empty squares and stage 2 covers 9 to 12. The
    // stages must go upwards, since the search for one relies on the weights of those below.
    const int low = stage * kStageWidth + 1, high = low + kStageWidth - 1;
    // Search labels over the stages already fitted.
    std::vector<int> open;
    for (int i = 0; i < int(samples.size()); ++i)
      if (!samples[i].known && samples[i].empties >= low && samples[i].empties <= high)
        open.push_back(i);
    {
      // Built anew in each stage, so that it includes the stage fitted just before.
      const PatternEvaluation current(weights);
      // A search per thread, with a table new to these weights (bounds
      // found with the last stage's weights would be wrong with these).
      std::vector<std::unique_ptr<MidgameSearch>> searches;
      for (int t = 0; t < std::max(1, threads); ++t)
        searches.push_back(std::make_unique<MidgameSearch>());
      // Each k writes a different sample and each t has its own search, so no lock is needed.
      ParallelFor(int(open.size()), threads, [&](int t, int k) {
        Labelled& s = samples[open[k]];
        s.label = SearchValue(s.board, LabelDepth(size, s.empties), current, *searches[t]);
        s.known = true;
      });
    }
    // The stage's rows, with its neighbours' known samples two squares either side.
    Rows rows;
    int exact = 0;
    for (const auto& s : samples) {
      // For the stage of 9 to 12 empty squares this takes 7 to 14, which softens the jump between
      // stages. Samples with 13 or 14 count only if solved exactly, as their search labels come
      // later.
      if (!s.known || s.empties < low - 2 || s.empties > high + 2) continue;
      int offsets[kFeatureCount];
      Features(s.board.mover, s.board.opponent, offsets);
      for (int k = 0; k < kFeatureCount; ++k) rows.features.push_back(canon[offsets[k]]);
      rows.label.push_back(s.label);
      exact += s.exact;
    }
    std::int16_t* w = weights.data() + std::size_t(stage) * kWeightsPerStage;
    std::vector<double> x(kWeightsPerStage);
    // Begins from the weights already there: zeros in a first round, the last fit in later ones.
    for (int i = 0; i < kWeightsPerStage; ++i) x[i] = w[canon[i]];
    FitStage(rows, x, size.iterations, size.lambda, threads);
    // Copies each canonical value to the weights that share it, rounded and held within the 16-bit
    // range.
    for (int i = 0; i < kWeightsPerStage; ++i)
      w[i] = std::int16_t(std::clamp(std::lround(x[canon[i]]), -32767L, 32767L));
    // The fit's error on its own rows, in discs.
    const PatternEvaluation fitted(weights);
    // Measured with the rounded weights and only over the stage's own positions, without the
    // neighbours that helped the fit.
    double error = 0;
    int count = 0;
    for (const auto& s : samples)
      if (s.known && s.empties >= low && s.empties <= high) {
        error += std::abs(fitted.Estimate(s.board.mover, s.board.opponent) - s.label);
        ++count;
      }
    std::fprintf(stderr,
                 "stage %2d (%2d-%2d empties): %zu rows, %d exact, fit error %.2f discs, %.0f s\n",
                 stage, low, high, rows.size(), exact, count ? error / count / kEstimateUnit : 0.0,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

std::vector<Labelled> Unlabelled(const std::vector<BitBoard>& boards) {
  std::vector<Labelled> out;
  out.reserve(boards.size());
  for (const auto& b : boards) out.push_back({b, EmptyCount(b), 0, false, false});
  return out;
}

// Solves only samples from index from onwards, so positions added later don't cause the earlier
// ones to be solved again. where leads from a board in the solver's list back to its sample.
void SolveSamples(std::vector<Labelled>& samples, std::size_t from, int exactEmpties, int threads) {
  std::vector<BitBoard> boards;
  std::vector<std::size_t> where;
  for (std::size_t i = from; i < samples.size(); ++i)
    if (samples[i].empties <= exactEmpties) {
      boards.push_back(samples[i].board);
      where.push_back(i);
    }
  const std::vector<int> scores = SolveExactly(boards, threads);
  for (std::size_t k = 0; k < where.size(); ++k) {
    samples[where[k]].label = scores[k] * kEstimateUnit;
    samples[where[k]].exact = samples[where[k]].known = true;
  }
  std::fprintf(stderr, "solved %zu positions exactly\n", boards.size());
}

}  // namespace

const Size* SizeNamed(const std::string& name) {
  for (const Size& s : kSizes)
    if (name == s.name) return &s;
  return nullptr;
}

std::vector<BitBoard> PlayGames(std::uint64_t seed, int games, const Evaluator* engine) {
  std::vector<std::vector<BitBoard>> perGame(games);
  ParallelFor(games, 2, [&](int, int g) {
    // A game's seed depends on the run's seed and its index alone, and each game fills its own
    // slot, so the joined list doesn't depend on thread timing.
    PlayOne(Mix64(seed ^ Mix64(std::uint64_t(g) + 1)), engine, perGame[g]);
  });
  std::vector<BitBoard> out;
  for (const auto& game : perGame) out.insert(out.end(), game.begin(), game.end());
  return out;
}

std::vector<int> SolveExactly(const std::vector<BitBoard>& boards, int threads) {
  std::vector<int> scores(boards.size());
  std::vector<std::unique_ptr<EndgameSolver>> solvers;
  // One solver for each thread, because a solver keeps a table while it works.
  for (int t = 0; t < std::max(1, threads); ++t)
    solvers.push_back(std::make_unique<EndgameSolver>(18));
  ParallelFor(int(boards.size()), threads,
              [&](int t, int i) { scores[i] = solvers[t]->Score(boards[i]); });
  return scores;
}

// Deep enough to leave the position's own stage, whose weights are not fitted yet. With stages of
// 4 and 10 empty squares, low is 9 and reach 2, so the search ends at 8, in the stage below. Near
// the end of the game, labelDepth sets a larger minimum.
int LabelDepth(const Size& size, int empties) {
  const int low = StageOf(empties) * kStageWidth + 1;
  const int reach = empties - low + 1 + size.extraDepth;
  return empties <= size.labelEmpties ? std::max(reach, size.labelDepth) : reach;
}

int SearchValue(const BitBoard& b, int depth, const Evaluator& evaluation, MidgameSearch& search) {
  MidgameBudget budget;
  budget.depth = depth;
  return search.Search(b, evaluation, false, budget).score;
}

std::vector<std::int16_t> Train(const Size& size, std::uint64_t seed, int threads,
                                std::vector<Sample>* labelled) {
  const std::vector<int> canon = CanonicalOffsets();
  std::vector<std::int16_t> weights(std::size_t(kStageCount) * kWeightsPerStage, 0);
  std::vector<Labelled> samples = Unlabelled(PlayGames(seed, size.games, nullptr));
  std::fprintf(stderr, "%zu positions from %d games of the levels and random play\n",
               samples.size(), size.games);
  SolveSamples(samples, 0, size.exactEmpties, threads);
  TrainRound(samples, size, canon, weights, threads);
  if (size.selfPlayGames > 0) {
    const PatternEvaluation engine(weights);
    // Another seed than the first batch had, so the self-play games don't repeat its draws.
    const std::vector<BitBoard> more = PlayGames(Mix64(seed + 1), size.selfPlayGames, &engine);
    // Taken before the new samples are appended, so it marks the first of them.
    const std::size_t from = samples.size();
    for (const Labelled& s : Unlabelled(more)) samples.push_back(s);
    std::fprintf(stderr, "%zu positions from %d games of the evaluation against itself\n",
                 more.size(), size.selfPlayGames);
    SolveSamples(samples, from, size.exactEmpties, threads);
    TrainRound(samples, size, canon, weights, threads);
  }
  if (labelled) {
    labelled->clear();
    // Search labels hold only for the weights that made them, so they are handed out as 0 and not
    // exact.
    for (const Labelled& s : samples)
      labelled->push_back({s.board, s.exact ? s.label : 0, s.exact});
  }
  return weights;
}

// For the same seed, game count and exactEmpties, these are the positions of Train's first batch,
// without any fitting.
std::vector<Sample> LabelledPositions(std::uint64_t seed, int games, int exactEmpties,
                                      int threads) {
  std::vector<Labelled> samples = Unlabelled(PlayGames(seed, games, nullptr));
  SolveSamples(samples, 0, exactEmpties, threads);
  std::vector<Sample> out;
  for (const Labelled& s : samples) out.push_back({s.board, s.exact ? s.label : 0, s.exact});
  return out;
}

std::vector<std::int16_t> Refit(const Size& size, const std::vector<Sample>& positions, int rounds,
                                int stages, int threads) {
  const std::vector<int> canon = CanonicalOffsets();
  std::vector<std::int16_t> weights(std::size_t(kStageCount) * kWeightsPerStage, 0);
  std::vector<Labelled> samples;
  samples.reserve(positions.size());
  for (const Sample& p : positions)
    samples.push_back({p.board, EmptyCount(p.board), p.exact ? p.label : 0, p.exact, p.exact});
  // Each round starts from the weights of the one before, so its search labels come from a better
  // informed evaluation. Stages beyond the number asked for keep their zeros.
  for (int round = 0; round < rounds; ++round)
    TrainRound(samples, size, canon, weights, threads, stages);
  return weights;
}

bool LearntSomething(const std::vector<std::int16_t>& weights) {
  return weights.size() == std::size_t(kStageCount) * kWeightsPerStage &&
         std::any_of(weights.begin(), weights.end(), [](std::int16_t w) { return w != 0; });
}

std::string PositionsBytes(const std::vector<Sample>& positions) {
  std::string bytes;
  bytes.reserve(positions.size() * 17);
  for (const Sample& p : positions) {
    // Written lowest byte first whatever the machine's own order: 8 bytes for the mover, then 8
    // for the opponent.
    for (std::uint64_t v : {p.board.mover, p.board.opponent})
      for (int i = 0; i < 8; ++i) bytes.push_back(char((v >> (8 * i)) & 0xFF));
    // The 17th byte is the score in discs as a signed byte, so -12 is stored as F4. No score
    // reaches -128, which marks a position without an exact label.
    bytes.push_back(char(p.exact ? p.label / kEstimateUnit : -128));
  }
  return bytes;
}

bool ParsePositions(const std::string& bytes, std::vector<Sample>& positions) {
  positions.clear();
  // Empty input passes with no positions, so the caller must test for that itself.
  if (bytes.size() % 17) return false;
  for (std::size_t at = 0; at < bytes.size(); at += 17) {
    std::uint64_t v[2] = {0, 0};
    for (int k = 0; k < 2; ++k)
      for (int i = 7; i >= 0; --i)
        v[k] = v[k] << 8 | static_cast<unsigned char>(bytes[at + 8 * k + i]);
    const int label = static_cast<signed char>(bytes[at + 16]);
    // Refuses a square held by both sides and a score beyond 64 discs. Positions read before the
    // bad one stay in the list, which counts only on true.
    if ((v[0] & v[1]) || (label != -128 && (label < -64 || label > 64))) return false;
    positions.push_back(
        {BitBoard{v[0], v[1]}, label == -128 ? 0 : label * kEstimateUnit, label != -128});
  }
  return true;
}

std::vector<Sample> HeldOut(std::uint64_t seed, int count, int threads) {
  std::vector<BitBoard> chosen;
  SeededRandom rnd(seed);
  // g counts games, not positions: a game may end early or have a pass at the wanted count, and
  // then adds nothing.
  for (std::uint64_t g = 0; int(chosen.size()) < count; ++g) {
    std::vector<BitBoard> game;
    PlayOne(Mix64(seed ^ Mix64(g + 1)), nullptr, game);
    const int want = 20 + rnd.Next() % 5;
    for (const auto& b : game)
      if (EmptyCount(b) == want) {
        chosen.push_back(b);
        break;
      }
  }
  const std::vector<int> scores = SolveExactly(chosen, threads);
  std::vector<Sample> out;
  for (std::size_t i = 0; i < chosen.size(); ++i)
    out.push_back({chosen[i], scores[i] * kEstimateUnit, true});
  return out;
}

std::string SamplesText(const std::vector<Sample>& samples) {
  std::string text;
  char line[80];
  for (const Sample& s : samples) {
    std::snprintf(line, sizeof line, "%016llx %016llx %d\n",
                  static_cast<unsigned long long>(s.board.mover),
                  static_cast<unsigned long long>(s.board.opponent), s.label / kEstimateUnit);
    text += line;
  }
  return text;
}

bool ParseSamples(const std::string& text, std::vector<Sample>& samples) {
  samples.clear();
  std::size_t at = 0;
  while (at < text.size()) {
    // Without a final newline find gives npos, and min turns that into the end of the text, so the
    // last line is still read.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    unsigned long long mover, opponent;
    int label;
    // A blank line yields no three values and makes the whole text invalid.
    if (std::sscanf(line.c_str(), "%llx %llx %d", &mover, &opponent, &label) != 3 ||
        (mover & opponent))
      return false;
    samples.push_back({BitBoard{mover, opponent}, label * kEstimateUnit, true});
  }
  return true;
}

}  // namespace train
