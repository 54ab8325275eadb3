// The four levels' move choice: scores, displayed values, tie breaking and
// the cases where no square is chosen; each level's view of every legal move
// against its choice.
#include <QTest>
#include <bit>
#include <climits>
#include <random>

#include "ai/choose.h"
#include "ai/random.h"
#include "ai/weights.h"
#include "rules/board.h"
#include "rules/moves.h"

namespace {

using Hint = QPair<int, long long>;  // square, displayed value
using Hints = QList<Hint>;
using Board = QList<int>;  // 64 cells

// Records every displayed value in call order.
class RecordingSink : public HintSink {
 public:
  void DrawHintNumber(int square, long long value) override { drawn.append({square, value}); }
  Hints drawn;
};

// A board drawn as eight rows of '.', 'W' and 'B' (white space ignored).
Board FromRows(const char* rows) {
  Board b;
  for (const char* p = rows; *p; ++p) {
    if (*p == '.') b.append(Empty);
    if (*p == 'W') b.append(White);
    if (*p == 'B') b.append(Black);
  }
  Q_ASSERT(b.size() == 64);
  return b;
}

Board Opening() {
  int cells[64];
  SetOpeningBoard(cells);
  return Board(cells, cells + 64);
}

// The opening after Black's move on 19 (27 turned).
Board AfterBlack19() {
  Board b = Opening();
  b[19] = Black;
  b[27] = Black;
  return b;
}

// Black on 27 flips 19 discs (the most one move can flip); the corner 56
// flips one (57), the ordinary square 44 flips one (36).
Board NineteenFlips() {
  return FromRows(
      "B..B..B."
      ".W.W.W.."
      "..WWW..."
      "BWW.WWWB"
      "..WWW..."
      ".W.W.W.."
      "B..W..W."
      ".WBB...B");
}

// Black's legal squares: corner 0 (White then has 3 replies), 35 (1 reply)
// and 36 (no reply).
Board NoReplyAndCorner() {
  return FromRows(
      ".W......"
      ".W....W."
      "W.BB...."
      "...W...."
      "........"
      ".....W.."
      "........"
      "........");
}

// Black may move only on corner neighbours: 9 (1 flip, 1 reply),
// 49 (3 flips, 2 replies) and 55 (1 flip, 1 reply).
Board OnlyNeighbours() {
  return FromRows(
      "....W..."
      "...W...."
      "..W....."
      "...B...."
      "........"
      "........"
      "..WWWBW."
      "........");
}

// Black may move only on corner neighbours: 55 (1 flip, no reply),
// 57 (2 flips, 2 replies) and 62 (1 flip, 2 replies).
Board OnlyNeighboursOneNoReply() {
  return FromRows(
      "........"
      "...W...."
      ".W......"
      "........"
      ".......B"
      ".......W"
      "........"
      "..WWBW..");
}

// Runs ChooseMove and returns the square; the drawn values and the number of
// random draws come back through the arguments.
int Choose(const Board& board, int colour, int level, const int weights[64], int pick,
           Hints* drawn = nullptr, int* randomCalls = nullptr) {
  RecordingSink sink;
  FixedRandom rnd(pick);
  const int square = ChooseMove(board.constData(), colour, level, weights, &sink, rnd);
  if (drawn) *drawn = sink.drawn;
  if (randomCalls) *randomCalls = rnd.calls;
  return square;
}

}  // namespace

class TestChoose : public QObject {
  Q_OBJECT

 private slots:
  void opening_data();
  void opening();
  void positions_data();
  void positions();
  void levelTwoWeights_data();
  void levelTwoWeights();
  void noLegalMove_data();
  void noLegalMove();
  void pickRandomBest_data();
  void pickRandomBest();
  void squareCategories();
  void valuesAgreeWithChoice_data();
  void valuesAgreeWithChoice();
  void sourcesStayInRange();
};

// Black to move in the opening: 19, 26, 37 and 44 each flip one disc and tie
// at every level (scores 2, 31, 18, 60). Pinning the random number to r picks
// place r mod 4, which shows that exactly four squares tie.
void TestChoose::opening_data() {
  QTest::addColumn<int>("level");
  QTest::addColumn<int>("value");
  QTest::addColumn<int>("pick");
  QTest::addColumn<int>("expected");
  const int values[4] = {1, 1, 18, 3};
  const int picks[6] = {0, 1, 2, 3, 4, 32767};
  const int chosen[6] = {19, 26, 37, 44, 19, 44};
  for (int level = 0; level < 4; ++level)
    for (int i = 0; i < 6; ++i)
      QTest::addRow("level %d, draw %d", level, picks[i])
          << level << values[level] << picks[i] << chosen[i];
}

void TestChoose::opening() {
  QFETCH(int, level);
  QFETCH(int, value);
  QFETCH(int, pick);
  QFETCH(int, expected);
  int weights[64];
  ResetWeights(weights);
  Hints drawn;
  int calls = 0;
  QCOMPARE(Choose(Opening(), Black, level, weights, pick, &drawn, &calls), expected);
  QCOMPARE(drawn, Hints({{19, value}, {26, value}, {37, value}, {44, value}}));
  QCOMPARE(calls, 1);

  // With the hint option off nothing is drawn and the choice is the same.
  FixedRandom rnd(pick);
  QCOMPARE(ChooseMove(Opening().constData(), Black, level, weights, nullptr, rnd), expected);
}

void TestChoose::positions_data() {
  QTest::addColumn<Board>("board");
  QTest::addColumn<int>("colour");
  QTest::addColumn<int>("level");
  QTest::addColumn<int>("pick");
  QTest::addColumn<Hints>("hints");
  QTest::addColumn<int>("expected");

  QTest::newRow("after 19, level 2: weight + 3 per flip")
      << AfterBlack19() << White << 2 << 1 << Hints{{18, 19}, {20, 18}, {34, 18}} << 18;
  QTest::newRow("after 19, level 3: fewest replies")
      << AfterBlack19() << White << 3 << 1 << Hints{{18, 4}, {20, 5}, {34, 5}} << 18;

  // Level 1: the corner's 63 beats 19 flips + 30; the corner shows its flips.
  QTest::newRow("level 1: 1-flip corner beats 19 flips")
      << NineteenFlips() << Black << 1 << 1 << Hints{{27, 19}, {44, 1}, {56, 1}} << 56;
  QTest::newRow("level 0: corner first, all show 1")
      << NineteenFlips() << Black << 0 << 1 << Hints{{27, 1}, {44, 1}, {56, 1}} << 56;
  QTest::newRow("level 2: weights and flips")
      << NineteenFlips() << Black << 2 << 1 << Hints{{27, 72}, {44, 18}, {56, 203}} << 56;

  // Level 3: a square leaving no reply scores 63 like a corner; the corner
  // still shows its 3 replies.
  const Hints noReply{{0, 3}, {35, 1}, {36, 0}};
  QTest::newRow("level 3: no reply ties corner, draw 0")
      << NoReplyAndCorner() << Black << 3 << 0 << noReply << 0;
  QTest::newRow("level 3: no reply ties corner, draw 1")
      << NoReplyAndCorner() << Black << 3 << 1 << noReply << 36;
  QTest::newRow("level 3: no reply ties corner, draw 2")
      << NoReplyAndCorner() << Black << 3 << 2 << noReply << 0;
  QTest::newRow("level 0: corner beats ordinary squares")
      << NoReplyAndCorner() << Black << 0 << 1 << Hints{{0, 1}, {35, 1}, {36, 1}} << 0;

  // Only corner neighbours legal: levels 0 and 3 tie all of them, level 1
  // takes the most flips.
  const Hints ones{{9, 1}, {49, 1}, {55, 1}};
  const Hints replies{{9, 1}, {49, 2}, {55, 1}};
  for (int pick = 0; pick < 3; ++pick) {
    const int expected = QList<int>{9, 49, 55}[pick];
    QTest::addRow("neighbours only, level 0, draw %d", pick)
        << OnlyNeighbours() << Black << 0 << pick << ones << expected;
    QTest::addRow("neighbours only, level 3, draw %d", pick)
        << OnlyNeighbours() << Black << 3 << pick << replies << expected;
  }
  QTest::newRow("neighbours only, level 1: most flips")
      << OnlyNeighbours() << Black << 1 << 0 << Hints{{9, 1}, {49, 3}, {55, 1}} << 49;
  QTest::newRow("neighbours only, level 3: the one leaving no reply")
      << OnlyNeighboursOneNoReply() << Black << 3 << 2 << Hints{{55, 0}, {57, 2}, {62, 2}} << 55;
  QTest::newRow("neighbours only, level 1: two flips")
      << OnlyNeighboursOneNoReply() << Black << 1 << 2 << Hints{{55, 1}, {57, 2}, {62, 1}} << 57;
}

void TestChoose::positions() {
  QFETCH(Board, board);
  QFETCH(int, colour);
  QFETCH(int, level);
  QFETCH(int, pick);
  QFETCH(Hints, hints);
  QFETCH(int, expected);
  int weights[64];
  ResetWeights(weights);
  Hints drawn;
  int calls = 0;
  QCOMPARE(Choose(board, colour, level, weights, pick, &drawn, &calls), expected);
  QCOMPARE(drawn, hints);
  QCOMPARE(calls, 1);
}

// Level 2 in the opening (each legal square flips one disc) with changed
// weights: the best legal score wins whatever its sign, so a table of zero or
// negative weights never makes the level pass while it has moves.
void TestChoose::levelTwoWeights_data() {
  QTest::addColumn<QList<int>>("changes");  // pairs: square, weight
  QTest::addColumn<Hints>("hints");
  QTest::addColumn<int>("expected");
  QTest::newRow("every legal score at most 0: the zeros tie")
      << QList<int>{19, -3, 26, -3, 37, -4, 44, -100}
      << Hints{{19, 0}, {26, 0}, {37, -1}, {44, -97}} << 19;
  QTest::newRow("every legal score below 0: the highest")
      << QList<int>{19, -10, 26, -20, 37, -5, 44, -100}
      << Hints{{19, -7}, {26, -17}, {37, -2}, {44, -97}} << 37;
  QTest::newRow("a score of 0 loses to 1") << QList<int>{19, -3, 26, -3, 37, -3, 44, -2}
                                           << Hints{{19, 0}, {26, 0}, {37, 0}, {44, 1}} << 44;
  QTest::newRow("the live table is read")
      << QList<int>{37, 100} << Hints{{19, 18}, {26, 18}, {37, 103}, {44, 18}} << 37;
  // A weight at the top of the range stays the highest score instead of
  // wrapping round to a negative one, and shows its exact value.
  QTest::newRow("largest weight") << QList<int>{26, INT_MAX}
                                  << Hints{{19, 18}, {26, INT_MAX + 3LL}, {37, 18}, {44, 18}} << 26;
  // Near the top the order stays exact: INT_MAX - 3 + 3 loses to INT_MAX + 3.
  QTest::newRow("near the largest weight")
      << QList<int>{26, INT_MAX - 3, 37, INT_MAX}
      << Hints{{19, 18}, {26, INT_MAX}, {37, INT_MAX + 3LL}, {44, 18}} << 37;
  QTest::newRow("smallest weight")
      << QList<int>{19, INT_MIN} << Hints{{19, INT_MIN + 3}, {26, 18}, {37, 18}, {44, 18}} << 26;
}

void TestChoose::levelTwoWeights() {
  QFETCH(QList<int>, changes);
  QFETCH(Hints, hints);
  QFETCH(int, expected);
  int weights[64];
  ResetWeights(weights);
  for (int i = 0; i < changes.size(); i += 2) weights[changes[i]] = changes[i + 1];
  Hints drawn;
  int calls = 0;
  QCOMPARE(Choose(Opening(), Black, 2, weights, 0, &drawn, &calls), expected);
  QCOMPARE(drawn, hints);
  QCOMPARE(calls, 1);
}

void TestChoose::noLegalMove_data() {
  QTest::addColumn<Board>("board");
  QTest::addColumn<int>("level");
  const Board empty(64, Empty);
  Board full(64, White);
  for (int s = 0; s < 64; s += 3) full[s] = Black;
  // White can move (on 2), Black cannot.
  const Board whiteOnly = FromRows(
      "WB......"
      "........"
      "........"
      "........"
      "........"
      "........"
      "........"
      "........");
  for (int level = 0; level < 4; ++level) {
    QTest::addRow("empty board, level %d", level) << empty << level;
    QTest::addRow("full board, level %d", level) << full << level;
    QTest::addRow("only White can move, level %d", level) << whiteOnly << level;
  }
}

void TestChoose::noLegalMove() {
  QFETCH(Board, board);
  QFETCH(int, level);
  int weights[64];
  ResetWeights(weights);
  Hints drawn;
  int calls = 0;
  QCOMPARE(Choose(board, Black, level, weights, 0, &drawn, &calls), NoMove);
  QVERIFY(drawn.isEmpty());
  QCOMPARE(calls, 0);
}

// With k tied squares, place r (ascending) is returned when Next() % k == r.
void TestChoose::pickRandomBest_data() {
  QTest::addColumn<QList<int>>("tied");
  QTest::addColumn<int>("draw");
  QTest::addColumn<int>("expected");
  const QList<int> four{3, 17, 40, 62};
  for (int r = 0; r < 4; ++r) QTest::addRow("four tied, draw %d", r) << four << r << four[r];
  QTest::newRow("four tied, draw 4") << four << 4 << 3;
  QTest::newRow("four tied, draw 32767") << four << 32767 << 62;
  QTest::newRow("one square") << QList<int>{63} << 32767 << 63;
  QList<int> all;
  for (int s = 0; s < 64; ++s) all.append(s);
  QTest::newRow("all 64 tied, draw 32767") << all << 32767 << 63;
  QTest::newRow("all 64 tied, draw 100") << all << 100 << 36;
}

void TestChoose::pickRandomBest() {
  QFETCH(QList<int>, tied);
  QFETCH(int, draw);
  QFETCH(int, expected);
  const int best = 7;
  int scores[64];
  for (int s = 0; s < 64; ++s) scores[s] = s % 2 ? 6 : -7;  // near misses, never best
  for (int s : tied) scores[s] = best;
  FixedRandom rnd(draw);
  QCOMPARE(PickRandomBest(scores, best, rnd), expected);
  QCOMPARE(rnd.calls, 1);
}

void TestChoose::squareCategories() {
  QList<int> corners, neighbours;
  for (int s = 0; s < 64; ++s) {
    if (IsCorner(s)) corners.append(s);
    if (IsCornerNeighbour(s)) neighbours.append(s);
  }
  QCOMPARE(corners, QList<int>({0, 7, 56, 63}));
  QCOMPARE(neighbours, QList<int>({1, 6, 8, 9, 14, 15, 48, 49, 54, 55, 57, 62}));
}

// The tables level 2 is tried with besides the built-in one.
enum class Table { BuiltIn, Mixed, Negative, Zero };
Q_DECLARE_METATYPE(Table)

void TestChoose::valuesAgreeWithChoice_data() {
  QTest::addColumn<int>("level");
  QTest::addColumn<Table>("table");
  for (int level = 0; level < 4; ++level)
    QTest::addRow("level %d", level) << level << Table::BuiltIn;
  // Tables that often leave every legal square of level 2 at 0 or below
  // (-40..40, all -100), and one that only the flips score by.
  QTest::newRow("level 2, weights -40..40") << 2 << Table::Mixed;
  QTest::newRow("level 2, weights all -100") << 2 << Table::Negative;
  QTest::newRow("level 2, weights all 0") << 2 << Table::Zero;
}

// Random games (fixed seed), every position of both colours: ValueMoves
// shows exactly the values the choice draws, and its choices are exactly the
// squares the choice returns for some random number (r = 0..n-1 reaches
// every place of up to n tied squares among n legal ones), none only when
// the colour has no legal move, whatever the table.
void TestChoose::valuesAgreeWithChoice() {
  QFETCH(int, level);
  QFETCH(Table, table);
  std::mt19937 rng(2024 + level);
  int weights[64];
  ResetWeights(weights);
  for (int& w : weights) {
    if (table == Table::Mixed) w = int(rng() % 81) - 40;
    if (table == Table::Negative) w = -100;
    if (table == Table::Zero) w = 0;
  }
  int positions = 0, passesWithMoves = 0, ties = 0, bestAtMostZero = 0;
  for (int game = 0; game < 30; ++game) {
    int board[64], next[64];
    SetOpeningBoard(board);
    int colour = Black;
    for (int passes = 0; passes < 2; colour = Opponent(colour)) {
      for (int side : {Black, White}) {
        ++positions;
        const MoveValues v = ValueMoves(board, side, level, weights);
        RecordingSink sink;
        FixedRandom first(0);
        ChooseMove(board, side, level, weights, &sink, first);
        Hints shown;
        for (int s = 0; s < 64; ++s) {
          QCOMPARE(bool((v.shown >> s) & 1), IsLegalMove(board, side, s));
          if ((v.shown >> s) & 1)
            shown.append({s, v.value[s]});
          else
            QCOMPARE(v.value[s], 0LL);
        }
        QCOMPARE(shown, sink.drawn);
        std::uint64_t chosen = 0;
        const int legal = std::max(1, int(shown.size()));
        for (int r = 0; r < legal; ++r) {
          FixedRandom pinned(r);
          const int square = ChooseMove(board, side, level, weights, nullptr, pinned);
          if (square != NoMove) chosen |= std::uint64_t{1} << square;
        }
        QCOMPARE(v.choices, chosen);
        QVERIFY((v.choices & ~v.shown) == 0);
        passesWithMoves += v.shown != 0 && v.choices == 0;
        ties += (v.choices & (v.choices - 1)) != 0;
        if (v.choices && level == 2) bestAtMostZero += v.value[std::countr_zero(v.choices)] <= 0;
      }
      const MoveValues mine = ValueMoves(board, colour, level, weights);
      if (mine.choices == 0) {
        ++passes;
        continue;
      }
      passes = 0;
      int square = 0;
      for (int k = int(rng() % 64);; k = (k + 1) % 64)
        if ((mine.choices >> k) & 1) {
          square = k;
          break;
        }
      PlayOnCopy(board, colour, square, next);
      std::copy(next, next + 64, board);
    }
  }
  // A colour with a legal move always moves. The games must reach what the
  // views must get right: ties, and for the lowered tables positions whose
  // best legal score is 0 or less.
  QVERIFY(positions > 1000);
  QCOMPARE(passesWithMoves, 0);
  const bool lowered = table == Table::Mixed || table == Table::Negative;
  QVERIFY(lowered ? bestAtMostZero > 100 : ties > 500);
}

QTEST_APPLESS_MAIN(TestChoose)
// Every source keeps to the 15 bits the levels are written for, the game's
// own (the C library's rand(), which may give more) included.
void TestChoose::sourcesStayInRange() {
  StdRandom game;
  SeededRandom seeded(42);
  for (RandomSource* source :
       {static_cast<RandomSource*>(&game), static_cast<RandomSource*>(&seeded)})
    for (int i = 0; i < 10000; ++i) {
      const int r = source->Next();
      QVERIFY2(r >= 0 && r <= 32767, qPrintable(QString::number(r)));
    }
}

#include "tst_choose.moc"
