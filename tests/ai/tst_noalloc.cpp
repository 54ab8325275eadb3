// A decision at any level allocates nothing, nor does the level's view of
// every move: every global operator new of the program is counted while
// ChooseMove and ValueMoves run.
#include <QTest>

#include "ai/choose.h"
#include "ai/weights.h"
#include "rules/board.h"
#include "rules/moves.h"
#include "tests/support/countallocations.h"

namespace {
// Sums what it is given, without storing anything.
class SummingSink : public HintSink {
 public:
  void DrawHintNumber(int square, long long value) override { sum += square + value; }
  long sum = 0;
};
}  // namespace

class TestNoAlloc : public QObject {
  Q_OBJECT

 private slots:
  void decisionsDoNotAllocate_data();
  void decisionsDoNotAllocate();
};

void TestNoAlloc::decisionsDoNotAllocate_data() {
  QTest::addColumn<int>("level");
  QTest::addColumn<bool>("withHints");
  for (int level = 0; level < 4; ++level) {
    QTest::addRow("level %d, hints on", level) << level << true;
    QTest::addRow("level %d, hints off", level) << level << false;
  }
}

// Plays whole games by the level's own choices (passing when it finds no
// move), counting allocations during each decision.
void TestNoAlloc::decisionsDoNotAllocate() {
  QFETCH(int, level);
  QFETCH(bool, withHints);
  int weights[64];
  ResetWeights(weights);
  StdRandom rnd;
  SummingSink sink;
  int decisions = 0;
  long counted = 0;
  for (int game = 0; game < 5; ++game) {
    int board[64], next[64];
    SetOpeningBoard(board);
    int colour = Black;
    for (int passes = 0; passes < 2;) {
      const long before = allocations.load();
      const int square =
          ChooseMove(board, colour, level, weights, withHints ? &sink : nullptr, rnd);
      const MoveValues values = ValueMoves(board, colour, level, weights);
      counted += allocations.load() - before;
      sink.sum += static_cast<long>(values.choices % 7);
      ++decisions;
      if (square == NoMove) {
        ++passes;
      } else {
        passes = 0;
        QVERIFY(IsLegalMove(board, colour, square));
        PlayOnCopy(board, colour, square, next);
        std::copy(next, next + 64, board);
      }
      colour = Opponent(colour);
    }
  }
  QVERIFY(decisions > 100);
  QCOMPARE(counted, 0L);
  // The counter itself works.
  const long before = allocations.load();
  int* volatile probe = new int(1);
  delete probe;
  QCOMPARE(allocations.load() - before, 1L);
}

QTEST_APPLESS_MAIN(TestNoAlloc)
#include "tst_noalloc.moc"
