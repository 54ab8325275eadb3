// The .log text: formatting records and reading them back with every check.
#include <QTest>

#include "brokenlogs.h"
#include "play/gamelog.h"

class TestGameLog : public QObject {
  Q_OBJECT

 private slots:
  void formatWorkedExample();
  void formatPassesAndEmpty();
  void parseValid_data();
  void parseValid();
  void finishedGames_data();
  void finishedGames();
  void parseBroken_data();
  void parseBroken();
};

void TestGameLog::formatWorkedExample() {
  static MoveRecord history[3] = {};
  const int r1[] = {2, 27, 19, 44, 44}, r2[] = {2, 27, 18, 9, 9};  // stale entries after count
  std::copy(std::begin(r1), std::end(r1), history[1]);
  std::copy(std::begin(r2), std::end(r2), history[2]);
  QCOMPARE(FormatGameLog(Black, history, 2), std::string("2 2\r\n 2 27 19\r\n 2 27 18\r\n"));
}

void TestGameLog::formatPassesAndEmpty() {
  static MoveRecord history[3] = {};
  history[1][0] = 2, history[1][1] = 28, history[1][2] = 20;
  history[2][0] = 0, history[2][1] = 7;
  QCOMPARE(FormatGameLog(White, history, 2), std::string("1 2\r\n 2 28 20\r\n 0\r\n"));
  QCOMPARE(FormatGameLog(White, history, 0), std::string("1 0\r\n"));
}

void TestGameLog::parseValid_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<int>("human");
  QTest::addColumn<int>("firstMover");
  QTest::addColumn<QList<int>>("counts");
  QTest::newRow("worked example") << QByteArray("2 2\r\n 2 27 19\r\n 2 27 18\r\n") << Black << Black
                                  << QList<int>{2, 2};
  QTest::newRow("lines split anyhow")
      << QByteArray("2\n2 2 27\t19 2   27\r\n\r\n18") << Black << Black << QList<int>{2, 2};
  QTest::newRow("unix line ends, trailing space")
      << QByteArray("2 2\n 2 27 19\n 2 27 18\n\n  \t") << Black << Black << QList<int>{2, 2};
  QTest::newRow("signs") << QByteArray("+2 +2 +2 +27 +19 2 27 18") << Black << Black
                         << QList<int>{2, 2};
  QTest::newRow("two flips in recording order")
      << QByteArray("2 4\r\n 2 27 19\r\n 2 27 18\r\n 2 27 26\r\n 3 28 19 20\r\n") << Black << Black
      << QList<int>{2, 2, 2, 3};
  QTest::newRow("no records, White") << QByteArray("1 0\r\n") << White << Black << QList<int>{};
  QTest::newRow("computer moved first")
      << QByteArray("1 1\r\n 2 27 19\r\n") << White << Black << QList<int>{2};
  QTest::newRow("computer passed with moves")
      << QByteArray("2 2\r\n 2 27 19\r\n 0\r\n") << Black << Black << QList<int>{2, 0};
  QTest::newRow("computer Black passed first")
      << QByteArray("1 1\r\n 0\r\n") << White << Black << QList<int>{0};
  // The user (White) took back the computer's opening move and moved on 20;
  // the computer (Black) replied on 19.
  QTest::newRow("White first") << QByteArray("1 2\r\n 2 28 20\r\n 2 27 19\r\n") << White << White
                               << QList<int>{2, 2};
  // Whatever follows record n is never read.
  const QByteArray ok = "2 2\r\n 2 27 19\r\n 2 27 18\r\n";
  const QList<int> two{2, 2};
  QTest::newRow("more records than n") << ok + " 2 27 26\r\n 3 28 19 20\r\n"
                                       << Black << Black << two;
  QTest::newRow("more records than n, broken") << ok + " 2 27 20\r\n 9\r\n"
                                               << Black << Black << two;
  QTest::newRow("comment line") << ok + "# 2 Dec, lesson 3\r\n" << Black << Black << two;
  QTest::newRow("trailing number") << ok + " 5" << Black << Black << two;
  QTest::newRow("Ctrl-Z end mark") << ok + "\x1a" << Black << Black << two;
  QTest::newRow("NUL padding") << ok + QByteArray(4096, '\0') << Black << Black << two;
  QTest::newRow("n 0 with records after it")
      << QByteArray("1 0\r\n 2 27 19\r\n") << White << Black << QList<int>{};
}

void TestGameLog::parseValid() {
  QFETCH(QByteArray, text);
  QFETCH(int, human);
  QFETCH(int, firstMover);
  QFETCH(QList<int>, counts);
  const GameLogResult r = ParseGameLog(text.toStdString());
  QVERIFY2(r.ok(), r.error.c_str());
  QCOMPARE(r.log.HumanColor, human);
  QCOMPARE(r.log.ComputerColor(), 3 - human);
  QCOMPARE(r.log.FirstMover, firstMover);
  QList<int> got;
  for (const std::vector<int>& rec : r.log.Records) {
    got << rec[0];
    QCOMPARE(int(rec.size()), rec[0] + 1);
  }
  QCOMPARE(got, counts);
  QVERIFY(!r.log.Over);
  if (!r.log.Records.empty()) QCOMPARE(r.log.MoverOf(int(r.log.Records.size())), 3 - human);
}

void TestGameLog::finishedGames_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<int>("lastBy");  // 0: the computer, 1: the user
  QTest::addColumn<bool>("over");
  QTest::newRow("two passes, the user's last") << "over-two-passes.log" << 1 << true;
  QTest::newRow("full board by the user") << "over-full-board.log" << 1 << true;
  QTest::newRow("wipeout by the user") << "over-wipeout.log" << 1 << true;
  QTest::newRow("user's pass, then the computer ends it")
      << "user-pass-before-last.log" << 0 << true;
  // user pass, computer pass with a move (over by the end test), user pass,
  // computer move: the game itself writes this after loading such a log.
  QTest::newRow("records after the end") << "record-after-end.log" << 0 << false;
}

// The crafted game-over logs of the fuzz corpus load, the last record by
// whoever made it once the game is over.
void TestGameLog::finishedGames() {
  QFETCH(QString, file);
  QFETCH(int, lastBy);
  QFETCH(bool, over);
  QFile f(QStringLiteral(RANVEL_LOG_CORPUS "/") + file);
  QVERIFY(f.open(QIODevice::ReadOnly));
  const std::string text = f.readAll().toStdString();
  const GameLogResult r = ParseGameLog(text);
  QVERIFY2(r.ok(), r.error.c_str());
  QCOMPARE(r.log.Over, over);
  const int n = int(r.log.Records.size());
  QCOMPARE(r.log.MoverOf(n), lastBy ? r.log.HumanColor : r.log.ComputerColor());
  if (lastBy == 1) {
    // The same records with the colours swapped end with the computer's
    // record, and a game in progress ending with the user's is refused.
    std::string swapped = text;
    swapped[0] = char('0' + Opponent(r.log.HumanColor));
    QVERIFY(ParseGameLog(swapped).ok());
    std::string cut = std::to_string(r.log.HumanColor) + " " + std::to_string(n - 2);
    cut += text.substr(text.find('\r'));
    const GameLogResult early = ParseGameLog(cut);
    QVERIFY(!early.ok());
    QVERIFY2(QString::fromStdString(early.error).contains("コンピュータの番"), early.error.c_str());
  }
}

void TestGameLog::parseBroken_data() { AddBrokenLogRows(); }

void TestGameLog::parseBroken() {
  QFETCH(QByteArray, text);
  QFETCH(QString, reason);
  const GameLogResult r = ParseGameLog(text.toStdString());
  QVERIFY(!r.ok());
  QVERIFY2(QString::fromStdString(r.error).contains(reason), r.error.c_str());
}

QTEST_GUILESS_MAIN(TestGameLog)
#include "tst_gamelog.moc"
