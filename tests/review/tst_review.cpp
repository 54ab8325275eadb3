// A whole game's review data: the exact results over the endgame with the
// losing move of a game whose mistake is known, a side's worst moves, perfect play's own
// consistency across the turns, the levels' views and both sides' mobility
// turn by turn, passes, and a review's progress and cancelling.
#include <QTest>
#include <atomic>

#include "ai/weights.h"
#include "analysis/midgame.h"
#include "play/notation.h"
#include "review/review.h"
#include "rules/moves.h"
#include "tests/support/evaluators.h"
#include "tests/support/games.h"

namespace {

// Black passes at turn 15; the game ends after 17 turns with 44 empty
// squares, Black 4 and White 16.
const char* const kPassGame = "e6f6d3d6f5d2d7d8c2g4g6f4d1h7b1b3";

constexpr int g6 = 46, h4 = 31;

std::uint64_t Bit(int square) { return std::uint64_t{1} << square; }

GameReview Review(const char* transcript, const ReviewOptions& options) {
  Playthrough game;
  const std::string fault = PlayTranscript(transcript, game);
  if (!fault.empty()) qFatal("%s", fault.c_str());
  const std::optional<GameReview> review = ReviewGame(game, options);
  if (!review) qFatal("a review without progress was stopped");
  return *review;
}

}  // namespace

class TestReview : public QObject {
  Q_OBJECT

 private slots:
  void losingMove();
  void worstMoves_data();
  void worstMoves();
  void perfectPlayAgrees();
  void levelsAndMobility();
  void noRecords();
  void estimatedTurns();
  void estimateNeverAboveBest_data();
  void estimateNeverAboveBest();
  void estimateToTheEndIsExact();
  void progressAndCancel();
  void cancelFlagStopsAtOnce_data();
  void cancelFlagStopsAtOnce();
};

// The known mistake: judged from turn 49 (12 empty squares) on, h4 at turn 53
// is the one losing move and the one turning point, and the judge values
// each legal square of that turn.
void TestReview::losingMove() {
  ReviewOptions options;
  options.exactEmpties = 12;
  const GameReview r = Review(kLostGame, options);
  QCOMPARE(int(r.turns.size()), 60);
  QCOMPARE(r.firstExact, 48);
  for (int k = 0; k < 60; ++k) QCOMPARE(r.turns[k].exact, k >= 48);
  QCOMPARE(r.Losses(), 1);
  QCOMPARE(r.TurningPoints(), std::vector<int>{52});
  const TurnReview& t = r.turns[52];
  QCOMPARE(t.mover, int(Black));
  QCOMPARE(t.square, h4);
  QCOMPARE(t.valueBefore, 6);
  QCOMPARE(t.valueAfter, -4);
  QCOMPARE(t.loss, 10);
  QVERIFY(t.turningPoint);
  QCOMPARE(t.best, Bit(g6));
  QCOMPARE(t.valued, t.moves);
  QVERIFY(t.moves & Bit(h4));
  QCOMPARE(t.moveValue[g6], 6);
  QCOMPARE(t.moveValue[h4], -4);
  QVERIFY(r.finalExact);
  QCOMPARE(r.finalValue, -4);
  QVERIFY(r.outlook.over);
  QCOMPARE(r.scores[Black], 30);
  QCOMPARE(r.scores[White], 34);

  // Without every move's value the verdicts are the same; only the best
  // moves are valued.
  options.exactValueOfEveryMove = false;
  const GameReview quick = Review(kLostGame, options);
  for (int k = 48; k < 60; ++k) {
    const TurnReview &a = r.turns[k], &b = quick.turns[k];
    QCOMPARE(b.valueBefore, a.valueBefore);
    QCOMPARE(b.loss, a.loss);
    QCOMPARE(b.best, a.best);
    QCOMPARE(b.valued, b.best);
    for (int s = 0; s < 64; ++s)
      if ((b.best >> s) & 1) QCOMPARE(b.moveValue[s], a.moveValue[s]);
  }
}

void TestReview::worstMoves_data() {
  QTest::addColumn<QString>("game");
  QTest::addColumn<int>("exact");
  QTest::addColumn<int>("colour");
  QTest::addColumn<int>("count");
  QTest::addColumn<QList<int>>("turns");  // turn numbers, worst first
  QTest::newRow("three of six, by loss")
      << kBlunders << 14 << int(Black) << 3 << QList<int>{47, 49, 53};
  // 51 and 55 both lose 2: the earlier first.
  QTest::newRow("all, equal losses in turn order")
      << kBlunders << 14 << int(Black) << 10 << QList<int>{47, 49, 53, 57, 51, 55};
  QTest::newRow("fewer than asked") << kLostGame << 12 << int(Black) << 3 << QList<int>{53};
  QTest::newRow("a side that lost nothing") << kBlunders << 14 << int(White) << 3 << QList<int>{};
  // From 8 empty squares on (turn 53): 47 and 49 are not judged, so not counted.
  QTest::newRow("judged turns only") << kBlunders << 8 << int(Black) << 3 << QList<int>{53, 57, 55};
  QTest::newRow("nothing judged") << kPassGame << 20 << int(Black) << 3 << QList<int>{};
}

// A side's losing moves, the largest loss first.
void TestReview::worstMoves() {
  QFETCH(QString, game);
  QFETCH(int, exact);
  QFETCH(int, colour);
  QFETCH(int, count);
  QFETCH(QList<int>, turns);
  ReviewOptions options;
  options.exactEmpties = exact;
  options.exactValueOfEveryMove = false;
  const GameReview r = Review(game.toUtf8().constData(), options);
  QList<int> got;
  for (int k : r.WorstMoves(colour, count)) got << k + 1;
  QCOMPARE(got, turns);
}

// Each judged turn's verdicts against the next position's, judged apart: a
// move keeps the result exactly when it is one of the best, its own value is
// the result after it, no move does better than the best, and a turning
// point is a turn after which another side wins.
void TestReview::perfectPlayAgrees() {
  ReviewOptions options;
  options.exactEmpties = 14;
  const GameReview r = Review(kLostGame, options);
  QCOMPARE(r.firstExact, 46);
  for (int k = r.firstExact; k < 60; ++k) {
    const TurnReview& t = r.turns[k];
    const int sign = t.mover == Black ? 1 : -1;
    QCOMPARE(t.valueAfter, k + 1 < 60 ? r.turns[k + 1].valueBefore : r.finalValue);
    QVERIFY(t.loss >= 0);
    QCOMPARE(t.loss == 0, t.square < 0 || ((t.best >> t.square) & 1) != 0);
    QVERIFY(t.best != 0 && (t.best & ~t.moves) == 0);
    for (int s = 0; s < 64; ++s) {
      if (!((t.moves >> s) & 1)) continue;
      QVERIFY(t.moveValue[s] <= sign * t.valueBefore);
      QCOMPARE(t.moveValue[s] == sign * t.valueBefore, ((t.best >> s) & 1) != 0);
    }
    QCOMPARE(t.moveValue[t.square], sign * t.valueAfter);
    QCOMPARE(t.turningPoint,
             (t.valueBefore > 0) - (t.valueBefore < 0) != (t.valueAfter > 0) - (t.valueAfter < 0));
  }
}

// Every turn's levels see the position before it with the mover's colour and
// the table given; a pass has no views; mobility counts both sides; nothing
// is judged when no position comes within the limit.
void TestReview::levelsAndMobility() {
  int weights[64];
  for (int s = 0; s < 64; ++s) weights[s] = s % 5 - 2;
  ReviewOptions options;
  options.weights = weights;
  const GameReview r = Review(kPassGame, options);
  QCOMPARE(int(r.turns.size()), 17);
  int differs = 0;
  for (const TurnReview& t : r.turns) {
    for (int level = 0; level < LevelCount; ++level) {
      const MoveValues v = ValueMoves(t.before, t.mover, level, weights);
      QCOMPARE(t.levels[level].shown, v.shown);
      QCOMPARE(t.levels[level].choices, v.choices);
      for (int s = 0; s < 64; ++s) QCOMPARE(t.levels[level].value[s], v.value[s]);
    }
    differs += ValueMoves(t.before, t.mover, 2, DefaultWeights).choices != t.levels[2].choices;
    int legal[3] = {};
    for (int s = 0; s < 64; ++s)
      for (int c : {White, Black}) legal[c] += IsLegalMove(t.before, c, s);
    QCOMPARE(t.mobility[White], legal[White]);
    QCOMPARE(t.mobility[Black], legal[Black]);
    QVERIFY(!t.exact);
  }
  QVERIFY(differs > 0);

  const TurnReview& first = r.turns[0];
  QCOMPARE(first.mobility[Black], 4);
  QCOMPARE(first.levels[3].shown, Bit(19) | Bit(26) | Bit(37) | Bit(44));
  QCOMPARE(first.levels[3].value[19], 3LL);
  QCOMPARE(first.square, 44);  // e6
  int e6[64];
  std::copy(first.before, first.before + 64, e6);
  e6[44] = e6[36] = Black;
  QVERIFY(std::equal(e6, e6 + 64, first.after));
  QVERIFY(std::equal(first.after, first.after + 64, r.turns[1].before));

  const TurnReview& pass = r.turns[14];
  QCOMPARE(pass.mover, int(Black));
  QCOMPARE(pass.square, -1);
  QCOMPARE(pass.mobility[Black], 0);
  for (const MoveValues& v : pass.levels) QCOMPARE(v.shown | v.choices, std::uint64_t{0});
  QVERIFY(std::equal(pass.before, pass.before + 64, pass.after));

  QCOMPARE(r.firstExact, 17);
  QVERIFY(!r.finalExact);
  QCOMPARE(r.Losses(), 0);
  QVERIFY(r.outlook.over);
  QCOMPARE(r.scores[Black], 4);
  QCOMPARE(r.scores[White], 16);
  QCOMPARE(r.mobility[Black] + r.mobility[White], 0);
}

// A game without records: only the opening position, to be played by the
// colour given.
// With an evaluator, every turn before the exact part is estimated by the
// midgame search: the value before is the search's score at the depth, the
// value after is the played move's value by a search one move less deep,
// passes lose nothing; the exact part and the worst moves stay exact.
void TestReview::estimatedTurns() {
  const SimpleEvaluator evaluator;
  ReviewOptions options;
  options.exactEmpties = 12;
  options.evaluator = &evaluator;
  options.estimateDepth = 3;
  for (const char* transcript : {kLostGame, kPassGame}) {
    // Each position is reported once, as soon as it is judged, with the
    // value and kind the review ends with.
    std::vector<std::tuple<int, int, bool>> reported;
    options.judged = [&](int turn, int value, bool exact) {
      reported.emplace_back(turn, value, exact);
    };
    const GameReview r = Review(transcript, options);
    std::vector<std::tuple<int, int, bool>> expected;
    for (int k = 0; k < r.firstExact; ++k) expected.emplace_back(k, r.turns[k].valueBefore, false);
    if (r.finalExact) expected.emplace_back(int(r.turns.size()), r.finalValue, true);
    for (int k = int(r.turns.size()) - 1; k >= r.firstExact; --k)
      expected.emplace_back(k, r.turns[k].valueBefore, true);
    QCOMPARE(reported, expected);
    options.judged = nullptr;
    ReviewOptions plain = options;
    plain.evaluator = nullptr;
    const GameReview exactOnly = Review(transcript, plain);
    QCOMPARE(r.Losses(), exactOnly.Losses());
    MidgameSearch search(14);
    auto discs = [](int estimate) { return int(std::lround(double(estimate) / kEstimateUnit)); };
    for (int k = 0; k < int(r.turns.size()); ++k) {
      const TurnReview& t = r.turns[k];
      QCOMPARE(t.estimated, k < r.firstExact);
      QCOMPARE(t.exact, k >= r.firstExact);
      if (!t.estimated) continue;
      const int sign = t.mover == Black ? 1 : -1;
      const BitBoard b = BitBoardOf(t.before, t.mover);
      QCOMPARE(t.valueBefore, sign * discs(search.Search(b, evaluator, false, {3}).score));
      QVERIFY(t.loss >= 0);
      QCOMPARE(t.loss, sign * (t.valueBefore - t.valueAfter));
      if (t.square < 0) {
        QCOMPARE(t.loss, 0);
        continue;
      }
      const BitBoard next = Play(b, t.square, Flips(t.square, b.mover, b.opponent));
      QCOMPARE(t.moveValue[t.square], -discs(search.Search(next, evaluator, false, {2}).score));
      QCOMPARE(bool((t.best >> t.square) & 1), t.loss == 0);
    }
  }
}

void TestReview::estimateNeverAboveBest_data() {
  QTest::addColumn<QString>("game");
  QTest::addColumn<int>("depth");
  for (int depth = 1; depth <= 3; ++depth) {
    QTest::addRow("lost game, depth %d", depth) << QString(kLostGame) << depth;
    QTest::addRow("blunders, depth %d", depth) << QString(kBlunders) << depth;
    QTest::addRow("pass game, depth %d", depth) << QString(kPassGame) << depth;
    QTest::addRow("sample game, depth %d", depth) << QString(kSampleGame) << depth;
  }
}

// The played move is valued by the same search as the best one, at every
// depth (depth 1 once searched the played move a move deeper): it is never
// above the best, and it is the best when it is as good.
void TestReview::estimateNeverAboveBest() {
  QFETCH(QString, game);
  QFETCH(int, depth);
  const SimpleEvaluator evaluator;
  ReviewOptions options;
  options.exactEmpties = 0;
  options.evaluator = &evaluator;
  options.estimateDepth = depth;
  const GameReview r = Review(game.toUtf8().constData(), options);
  for (int k = 0; k < int(r.turns.size()); ++k) {
    const TurnReview& t = r.turns[k];
    if (!t.estimated) continue;
    const int sign = t.mover == Black ? 1 : -1;
    QVERIFY2(t.loss >= 0, qPrintable(QStringLiteral("turn %1 loses %2").arg(k + 1).arg(t.loss)));
    QCOMPARE(t.loss, sign * (t.valueBefore - t.valueAfter));
    if (t.square >= 0) QCOMPARE(t.moveValue[t.square], sign * t.valueAfter);
    QCOMPARE(t.square < 0 || ((t.best >> t.square) & 1) != 0, t.loss == 0);
  }
}

// An estimate as deep as a position's empty squares reaches the end of the
// game: such turns are the judge's, exact, whatever exactEmpties says.
void TestReview::estimateToTheEndIsExact() {
  const SimpleEvaluator evaluator;
  ReviewOptions options;
  options.exactEmpties = 4;
  options.evaluator = &evaluator;
  options.estimateDepth = 8;
  const GameReview r = Review(kLostGame, options);
  QCOMPARE(r.firstExact, 52);  // 8 empty squares before turn 53
  for (int k = 0; k < 60; ++k) {
    QCOMPARE(r.turns[k].exact, k >= 52);
    QCOMPARE(r.turns[k].estimated, k < 52);
  }
  QCOMPARE(r.Losses(), 1);  // h4 at turn 53, judged exactly
  QCOMPARE(r.turns[52].loss, 10);
}

void TestReview::noRecords() {
  Playthrough game;
  ReviewOptions options;
  std::optional<GameReview> r = ReviewGame(game, options);
  QVERIFY(r && r->turns.empty());
  QCOMPARE(r->mobility[Black], 4);
  QCOMPARE(r->outlook.toMove, int(Black));
  options.firstMover = White;
  r = ReviewGame(game, options);
  QCOMPARE(r->outlook.toMove, int(White));
}

// Progress counts one step per turn, one for the final position and one per
// judged turn; a false answer stops the review at once.
void TestReview::progressAndCancel() {
  Playthrough game;
  QCOMPARE(PlayTranscript(kLostGame, game), std::string());
  ReviewOptions options;
  options.exactEmpties = 12;
  for (int stopAt : {0, 5, 61, 73}) {
    QList<int> done;
    QList<int> totals;
    const std::optional<GameReview> r = ReviewGame(game, options, [&](int d, int total) {
      done << d;
      totals << total;
      return d != stopAt;
    });
    QCOMPARE(r.has_value(), stopAt == 0);
    const int steps = stopAt == 0 ? 73 : stopAt;
    QCOMPARE(done.size(), steps);
    for (int i = 0; i < steps; ++i) QCOMPARE(done[i], i + 1);
    QCOMPARE(totals, QList<int>(steps, 73));
  }
}

void TestReview::cancelFlagStopsAtOnce_data() {
  QTest::addColumn<bool>("inEstimate");
  QTest::newRow("in an estimate's search") << true;
  QTest::newRow("in the exact part") << false;
}

// options.cancel stops a review where it is, inside a search too: raised in
// the midst of an estimate's search (by the evaluator it asks) or once the
// judge has judged the final position, the review returns nothing at once,
// with no position judged, no estimate asked and no step reported after it.
void TestReview::cancelFlagStopsAtOnce() {
  QFETCH(bool, inEstimate);
  Playthrough game;
  QCOMPARE(PlayTranscript(kLostGame, game), std::string());
  CancellingEvaluator evaluator;
  evaluator.cancelAt = inEstimate ? 3000 : 0;
  ReviewOptions options;
  options.exactEmpties = 16;
  options.evaluator = &evaluator;
  options.estimateDepth = 6;
  options.cancel = &evaluator.flag;
  int judgedAfter = 0;
  std::uint64_t callsAtFlag = 0;
  options.judged = [&](int turn, int, bool) {
    if (evaluator.flag) ++judgedAfter;
    if (!inEstimate && turn == game.Records()) {
      evaluator.flag = true;
      callsAtFlag = evaluator.calls;
    }
  };
  int stepsAfter = 0;
  const std::optional<GameReview> r = ReviewGame(game, options, [&](int, int) {
    stepsAfter += evaluator.flag ? 1 : 0;
    return true;
  });
  QVERIFY(evaluator.flag);
  QVERIFY(!r);
  QCOMPARE(judgedAfter, 0);
  QCOMPARE(stepsAfter, 0);
  // An estimate's search stops at the next position it reaches: at most the
  // moves of the position being ordered are estimated after the flag.
  if (inEstimate) callsAtFlag = evaluator.cancelAt;
  QVERIFY2(evaluator.calls - callsAtFlag <= 32,
           qPrintable(QString::number(evaluator.calls - callsAtFlag)));
}

QTEST_APPLESS_MAIN(TestReview)
#include "tst_review.moc"
