// Game log texts that must be refused whole, with a piece of the reason the
// reader gives. Shared by the reader's own test and the load test of Game.
#pragma once

#include <QTest>
#include <string>

// Adds the columns "text" (QByteArray) and "reason" (QString) and one row per
// broken file.
inline void AddBrokenLogRows() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("reason");
  // Black 19 then White 18: the worked example, valid as it stands.
  const QByteArray ok = "2 2\r\n 2 27 19\r\n 2 27 18\r\n";
  QTest::newRow("empty file") << QByteArray() << "途中で終わって";
  QTest::newRow("white space only") << QByteArray(" \r\n\t ") << "途中で終わって";
  QTest::newRow("no record count") << QByteArray("2") << "途中で終わって";
  // The first line gives the user's colour and the number of records n. A record is a count, then
  // the turned squares, then the played square last, so "2 27 19" plays 19 and turns 27. Here the
  // second record promises two squares and gives one.
  QTest::newRow("record cut short") << QByteArray("2 2\r\n 2 27 19\r\n 2 27") << "途中で終わって";
  QTest::newRow("a record missing")
      << QByteArray("2 3\r\n 2 27 19\r\n 2 27 18\r\n") << "途中で終わって";
  QTest::newRow("not a number") << QByteArray("2 x\r\n") << "32 ビット";
  QTest::newRow("decimal point") << QByteArray("2 2.0\r\n 2 27 19\r\n 2 27 18\r\n") << "32 ビット";
  QTest::newRow("number glued to text")
      << QByteArray("2 2\r\n 2 27 19a\r\n 2 27 18\r\n") << "32 ビット";
  // 2^32 + 2: cut to 32 bits it would pass for a record count of 2.
  QTest::newRow("beyond 32 bits") << QByteArray("2 4294967298\r\n") << "32 ビット";
  QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF") + ok << "32 ビット";
  QTest::newRow("colour 0") << QByteArray("0 0\r\n") << "あなたの色";
  QTest::newRow("colour 3") << QByteArray("3 0\r\n") << "あなたの色";
  QTest::newRow("colour -1") << QByteArray("-1 0\r\n") << "あなたの色";
  QTest::newRow("n negative") << QByteArray("2 -1\r\n") << "記録の数";
  // No records follow, so the reason shows that n is checked before any record is read.
  QTest::newRow("n beyond History") << QByteArray("2 256\r\n") << "記録の数";
  QTest::newRow("n huge") << QByteArray("2 2147483647\r\n") << "記録の数";
  QTest::newRow("count 1") << QByteArray("2 2\r\n 1 19\r\n 2 27 18\r\n") << "1 手目の数";
  // One move can turn at most 19 discs, so a count, which includes the played square, never
  // exceeds 20.
  QTest::newRow("count 21") << QByteArray("2 2\r\n 21 19\r\n 2 27 18\r\n") << "1 手目の数";
  QTest::newRow("count negative") << QByteArray("2 2\r\n -2 19\r\n 2 27 18\r\n") << "1 手目の数";
  QTest::newRow("square 64") << QByteArray("2 2\r\n 2 27 64\r\n 2 27 18\r\n") << "1 手目のマス";
  QTest::newRow("square -1") << QByteArray("2 2\r\n 2 -1 19\r\n 2 27 18\r\n") << "1 手目のマス";
  QTest::newRow("illegal square") << QByteArray("2 2\r\n 2 27 20\r\n 2 27 18\r\n")
                                  << "1 手目は ● の打てる手ではありません";
  // 28 is Black's own disc at the start; playing 19 turns 27.
  QTest::newRow("wrong flipped square")
      << QByteArray("2 2\r\n 2 28 19\r\n 2 27 18\r\n") << "1 手目の返す石が";
  // White's move to 20 does turn 19 and 28, but they are recorded as 28, 19: the order must match
  // as well as the set.
  QTest::newRow("flips out of recording order")
      << QByteArray("2 4\r\n 2 27 19\r\n 2 27 18\r\n 2 27 26\r\n 3 19 28 20\r\n")
      << "4 手目の返す石が";
  QTest::newRow("too many flips") << QByteArray("2 2\r\n 3 27 28 19\r\n 2 27 18\r\n")
                                  << "1 手目の返す石の数";
  QTest::newRow("illegal second move")
      << QByteArray("2 2\r\n 2 27 19\r\n 2 27 19\r\n") << "2 手目は ○ の打てる手ではありません";
  QTest::newRow("user passes with a move")
      << QByteArray("2 2\r\n 0\r\n 2 27 19\r\n") << "1 手目はパスですが、● には打てる手があります";
  // White could open with 20, turning 28, but the first record is judged as Black's move.
  QTest::newRow("White first, user Black")
      << QByteArray("2 2\r\n 2 28 20\r\n 2 27 19\r\n") << "1 手目は ● の打てる手ではありません";
  // After Black 19 it is White's turn, the computer's, and a log may not stop there.
  QTest::newRow("last record the user's, game not over")
      << QByteArray("2 1\r\n 2 27 19\r\n") << "コンピュータの番";
  // Black 20 turns nothing here; the fourth record, beyond n, doesn't change the reason.
  QTest::newRow("a broken record within n, more after it")
      << QByteArray("2 3\r\n 2 27 19\r\n 2 27 18\r\n 2 27 20\r\n 2 28 21\r\n")
      << "3 手目は ● の打てる手ではありません";
}
