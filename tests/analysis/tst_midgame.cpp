// The midgame search: its values against a plain negamax of the same depth,
// against the exact judge once it reaches the end of the game, the same on
// the eight images of a position, and stopped promptly by cancel or time.
#include <QTest>
#include <atomic>
#include <random>

#include "analysis/bitboard.h"
#include "analysis/midgame.h"
#include "analysis/solver.h"
#include "tests/support/countallocations.h"
#include "tests/support/evaluators.h"

namespace {

const SimpleEvaluator kEvaluator;

// Full-window negamax over every line, depth plies deep (a pass is no ply),
// with the same leaves: a finished game scores exactly, any other leaf by
// the evaluator.
int Negamax(std::uint64_t mover, std::uint64_t opponent, int depth) {
  std::uint64_t moves = LegalMoves(mover, opponent);
  if (!moves && !LegalMoves(opponent, mover)) return FinalScore(mover, opponent) * kEstimateUnit;
  if (depth == 0) return kEvaluator.Estimate(mover, opponent);
  if (!moves) return -Negamax(opponent, mover, depth);
  int best = -1 << 20;
  for (; moves; moves &= moves - 1) {
    const int s = __builtin_ctzll(moves);
    const BitBoard next = Play(BitBoard{mover, opponent}, s, Flips(s, mover, opponent));
    best = std::max(best, -Negamax(next.mover, next.opponent, depth - 1));
  }
  return best;
}

// A position with `empties` empty squares by seeded random play, or false
// when the game ended before that (a side without a move passes).
bool RandomPosition(std::mt19937& rng, int empties, BitBoard* out) {
  BitBoard b{0x0000000810000000ULL, 0x0000001008000000ULL};
  while (EmptyCount(b) > empties) {
    std::uint64_t moves = LegalMoves(b.mover, b.opponent);
    if (!moves) {
      if (!LegalMoves(b.opponent, b.mover)) return false;
      b = Passed(b);
      continue;
    }
    for (int k = static_cast<int>(rng() % PopCount(moves)); k > 0; --k) moves &= moves - 1;
    const int s = __builtin_ctzll(moves);
    b = Play(b, s, Flips(s, b.mover, b.opponent));
  }
  *out = b;
  return true;
}

// The square s seen in image t of the board (the eight symmetries).
int Image(int s, int t) {
  int r = s / 8, c = s % 8;
  if (t & 1) c = 7 - c;
  if (t & 2) r = 7 - r;
  if (t & 4) std::swap(r, c);
  return r * 8 + c;
}
std::uint64_t Image(std::uint64_t x, int t) {
  std::uint64_t y = 0;
  for (; x; x &= x - 1) y |= 1ULL << Image(__builtin_ctzll(x), t);
  return y;
}

constexpr char kManyMoves[] = "------X--OOOOXO---XX-XO--OXO--O--XX--O---OX-XXX--OO-OXO------X--";

}  // namespace

class TestMidgame : public QObject {
  Q_OBJECT

 private slots:
  void againstNegamax_data();
  void againstNegamax();
  void deepEnoughIsExact();
  void imagesAgree();
  void cancelStopsPromptly();
  void timeBudget();
  void searchDoesNotAllocate();
};

void TestMidgame::againstNegamax_data() {
  QTest::addColumn<int>("depth");
  QTest::addColumn<bool>("allValues");
  for (int d = 1; d <= 4; ++d) {
    QTest::addRow("depth %d, every move", d) << d << true;
    QTest::addRow("depth %d, best move", d) << d << false;
  }
}

// Random positions from the opening to the last empties (passes inside the
// search among them), and a position with 35 legal moves: every move's value, or the best
// move's, is the negamax value of the same depth.
void TestMidgame::againstNegamax() {
  QFETCH(int, depth);
  QFETCH(bool, allValues);
  MidgameSearch search(12);
  std::mt19937 rng(500 + depth);
  std::vector<BitBoard> positions;
  {
    int board[64];
    for (int s = 0; s < 64; ++s) board[s] = kManyMoves[s] == 'X' ? 2 : kManyMoves[s] == 'O' ? 1 : 0;
    positions.push_back(BitBoardOf(board, 2));
    QCOMPARE(PopCount(LegalMoves(positions[0].mover, positions[0].opponent)), 35);
  }
  for (int attempt = 0; positions.size() < 40 && attempt < 400; ++attempt) {
    BitBoard b;
    if (RandomPosition(rng, 2 + static_cast<int>(rng() % 54), &b)) positions.push_back(b);
  }
  for (const BitBoard& b : positions) {
    const MidgameResult r = search.Search(b, kEvaluator, allValues, MidgameBudget{depth});
    QCOMPARE(r.depth, std::min(depth, EmptyCount(b)));
    QCOMPARE(r.exact, depth >= EmptyCount(b));
    QVERIFY(!r.stopped);
    QCOMPARE(r.score, Negamax(b.mover, b.opponent, depth));
    if (!r.moves) continue;
    QVERIFY(r.best && !(r.best & ~r.moves));
    for (std::uint64_t m = r.moves; m; m &= m - 1) {
      const int s = __builtin_ctzll(m);
      const BitBoard next = Play(b, s, Flips(s, b.mover, b.opponent));
      const int value = -Negamax(next.mover, next.opponent, depth - 1);
      if (allValues || (r.best >> s & 1)) QCOMPARE(r.value[s], value);
      if (allValues) QCOMPARE(bool(r.best >> s & 1), value == r.score);
    }
  }
  QVERIFY(positions.size() >= 30);
}

// As deep as the empty squares, every value is the exact judge's result,
// and the result says it is exact; passes at the root and finished games too.
void TestMidgame::deepEnoughIsExact() {
  MidgameSearch search(14);
  EndgameSolver solver(14);
  std::mt19937 rng(77);
  int checked = 0, passing = 0, over = 0;
  for (int attempt = 0; checked < 40 && attempt < 2000; ++attempt) {
    BitBoard b;
    const int empties = attempt % 4 == 0 ? 1 + static_cast<int>(rng() % 3) : 6 + attempt % 5;
    if (!RandomPosition(rng, empties, &b)) continue;
    ++checked;
    const Judgement j = solver.Judge(b, true);
    const MidgameResult r = search.Search(b, kEvaluator, true);
    QVERIFY(r.exact);
    QCOMPARE(r.gameOver, j.gameOver);
    QCOMPARE(r.score, j.score * kEstimateUnit);
    QCOMPARE(r.best, j.best);
    for (int s = 0; s < 64; ++s) QCOMPARE(r.value[s], j.value[s] * kEstimateUnit);
    passing += !r.moves && !r.gameOver;
    over += r.gameOver;
    // A finished game after a last move.
    if (r.moves) {
      const int s = __builtin_ctzll(r.moves);
      const BitBoard next = Play(b, s, Flips(s, b.mover, b.opponent));
      if (!LegalMoves(next.mover, next.opponent) && !LegalMoves(next.opponent, next.mover)) {
        const MidgameResult f = search.Search(next, kEvaluator, false, MidgameBudget{3});
        QVERIFY(f.gameOver && f.exact);
        QCOMPARE(f.score, FinalScore(next.mover, next.opponent) * kEstimateUnit);
        ++over;
      }
    }
  }
  QCOMPARE(checked, 40);
  QVERIFY2(passing > 0, "no position where the mover passes");
  QVERIFY2(over > 0, "no finished game");
}

// The eight images of a position (turned and mirrored) have the same values
// at a fixed depth, square for square.
void TestMidgame::imagesAgree() {
  MidgameSearch search(16);
  std::mt19937 rng(31);
  for (int k = 0; k < 4;) {
    BitBoard b;
    if (!RandomPosition(rng, 30 + 6 * k, &b)) continue;
    ++k;
    const MidgameResult first = search.Search(b, kEvaluator, true, MidgameBudget{5});
    for (int t = 1; t < 8; ++t) {
      const BitBoard image{Image(b.mover, t), Image(b.opponent, t)};
      const MidgameResult r = search.Search(image, kEvaluator, true, MidgameBudget{5});
      QCOMPARE(r.score, first.score);
      QCOMPARE(r.best, Image(first.best, t));
      for (int s = 0; s < 64; ++s) QCOMPARE(r.value[Image(s, t)], first.value[s]);
    }
  }
}

namespace {
struct CancelAt {
  MidgameSearch* search;
  std::atomic<bool> flag{false};
  int depth;
  std::uint64_t nodesAtCancel = 0;
  int lastDepth = 0;
};
}  // namespace

// Cancelled in the middle of an iteration, the search returns within a few
// positions with the deepest iteration it finished.
void TestMidgame::cancelStopsPromptly() {
  MidgameSearch search(16);
  BitBoard b;
  std::mt19937 rng(5);
  QVERIFY(RandomPosition(rng, 40, &b));
  CancelAt cancel{&search, {}, 6};
  auto progress = [](void* context, int depth, int done, int) {
    auto* c = static_cast<CancelAt*>(context);
    c->lastDepth = depth;
    if (depth == c->depth && done == 1) {
      c->flag = true;
      c->nodesAtCancel = c->search->Nodes();
    }
  };
  const MidgameResult r =
      search.Search(b, kEvaluator, true, MidgameBudget{20}, &cancel.flag, progress, &cancel);
  QVERIFY(r.stopped);
  QCOMPARE(r.depth, 5);
  QCOMPARE(cancel.lastDepth, 6);
  QVERIFY2(search.Nodes() - cancel.nodesAtCancel <= 2,
           qPrintable(QString::number(search.Nodes() - cancel.nodesAtCancel)));
  // The values are those of the search 5 plies deep.
  const MidgameResult five = MidgameSearch(16).Search(b, kEvaluator, true, MidgameBudget{5});
  QCOMPARE(r.score, five.score);
  QVERIFY(std::equal(r.value, r.value + 64, five.value));
  // Cancelled before it starts, it finishes no iteration.
  const MidgameResult none = search.Search(b, kEvaluator, false, MidgameBudget{20}, &cancel.flag);
  QVERIFY(none.stopped);
  QCOMPARE(none.depth, 0);
}

// With a clock handed in that runs a millisecond per reading, a budget of
// a tenth of a second stops the search after a few iterations, and a search
// without a time budget never reads it.
void TestMidgame::timeBudget() {
  MidgameSearch search(16);
  BitBoard b;
  std::mt19937 rng(6);
  QVERIFY(RandomPosition(rng, 44, &b));
  long readings = 0;
  MidgameBudget budget;
  budget.seconds = 0.1;
  budget.clock = [](void* context) { return 0.001 * double(++*static_cast<long*>(context)); };
  budget.clockContext = &readings;
  const MidgameResult r = search.Search(b, kEvaluator, false, budget);
  QVERIFY(r.depth >= 1);
  QVERIFY(r.depth < 40);
  QVERIFY(readings <= 110);
  // The first iteration finishes even when the time is gone at once.
  budget.seconds = 1e-9;
  const MidgameResult first = search.Search(b, kEvaluator, false, budget);
  QCOMPARE(first.depth, 1);
  QVERIFY(first.stopped || first.best);
}

void TestMidgame::searchDoesNotAllocate() {
  MidgameSearch search(14);
  std::mt19937 rng(8);
  long counted = 0;
  for (int k = 0; k < 6; ++k) {
    BitBoard b;
    if (!RandomPosition(rng, 20 + 5 * k, &b)) continue;
    const long before = allocations.load();
    const MidgameResult r = search.Search(b, kEvaluator, k % 2 == 0, MidgameBudget{5});
    counted += allocations.load() - before;
    QVERIFY(r.nodes > 0);
  }
  QCOMPARE(counted, 0L);
}

QTEST_GUILESS_MAIN(TestMidgame)
#include "tst_midgame.moc"
