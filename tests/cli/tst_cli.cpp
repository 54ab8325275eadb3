// ranvel-cli run as a separate process: its output, exit status and messages.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>

#include "play/gamelog.h"
#include "runcli.h"

namespace {

// A game with a pass in the middle: after White's h7 (turn 14) Black has no
// move, White moves on b1, and after Black's b3 neither side can move.
const char* const kPassGame = "e6f6d3d6f5d2d7d8c2g4g6f4d1h7b1b3";
// Nine moves and White has no discs left.
const char* const kWipeOut = "e6f6c4c5b6e7e8f5g5";

}  // namespace

class TestCli : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void perft_data();
  void perft();
  void show_data();
  void show();
  void transcriptRoundTrip_data();
  void transcriptRoundTrip();
  void logRoundTrip_data();
  void logRoundTrip();
  void values_data();
  void values();
  void valuesText();
  void matchDeterministic();
  void badInput_data();
  void badInput();
  void numbersAccepted_data();
  void numbersAccepted();
  void oddFiles();

 private:
  QTemporaryDir dir_;
  QString Write(const QString& name, const QByteArray& bytes);
};

void TestCli::init() { QVERIFY(dir_.isValid()); }

QString TestCli::Write(const QString& name, const QByteArray& bytes) {
  return WriteFile(dir_.filePath(name), bytes);
}

void TestCli::perft_data() {
  QTest::addColumn<int>("depth");
  QTest::addColumn<QByteArray>("count");
  const char* counts[] = {"1",    "4",    "12",    "56",     "244",
                          "1396", "8200", "55092", "390216", "3005288"};
  for (int d = 0; d <= 9; ++d) QTest::addRow("%d", d) << d << QByteArray(counts[d]);
}

void TestCli::perft() {
  QFETCH(int, depth);
  QFETCH(QByteArray, count);
  QCOMPARE(Ok({"perft", QString::number(depth)}), count + "\n");
}

void TestCli::show_data() {
  QTest::addColumn<QString>("game");
  QTest::addColumn<QByteArray>("expected");
  QTest::newRow("opening") << QString()
                           << QByteArray(
                                  "   A B C D E F G H\n"
                                  " 1 · · · · · · · ·\n 2 · · · · · · · ·\n 3 · · · · · · · ·\n"
                                  " 4 · · · ○ ● · · ·\n 5 · · · ● ○ · · ·\n"
                                  " 6 · · · · · · · ·\n 7 · · · · · · · ·\n 8 · · · · · · · ·\n"
                                  "● black 2   ○ white 2\nBlack to move.\nTranscript: \nLog:\n");
  // The worked example of the game's log format: d3, then White on c3.
  QTest::newRow("log file, upper case")
      << QStringLiteral("D3C3")
      << QByteArray(
             "   A B C D E F G H\n"
             " 1 · · · · · · · ·\n 2 · · · · · · · ·\n 3 · · ○ ● · · · ·\n"
             " 4 · · · ○ ● · · ·\n 5 · · · ● ○ · · ·\n"
             " 6 · · · · · · · ·\n 7 · · · · · · · ·\n 8 · · · · · · · ·\n"
             "● black 3   ○ white 3\nBlack to move.\nTranscript: d3c3\n"
             "Log:\n1 : ● 3 の D\n2 : ○ 3 の C\n");
  QTest::newRow("wipe-out")
      << QString(kWipeOut)
      << QByteArray(
             "   A B C D E F G H\n"
             " 1 · · · · · · · ·\n 2 · · · · · · · ·\n 3 · · · · · · · ·\n"
             " 4 · · ● ● ● · · ·\n 5 · · ● ● ● ● ● ·\n"
             " 6 · ● · · ● ● · ·\n 7 · · · · ● · · ·\n 8 · · · · ● · · ·\n"
             "● black 13   ○ white 0\nGame over: black wins 13-0.\n"
             "Transcript: e6f6c4c5b6e7e8f5g5\nLog:\n"
             "1 : ● 6 の E\n2 : ○ 6 の F\n3 : ● 4 の C\n4 : ○ 5 の C\n5 : ● 6 の B\n"
             "6 : ○ 7 の E\n7 : ● 8 の E\n8 : ○ 5 の F\n9 : ● 5 の G\n");
}

void TestCli::show() {
  QFETCH(QString, game);
  QFETCH(QByteArray, expected);
  QCOMPARE(Ok({"show", game}), expected);
  // The same game read from the .log that convert writes shows the same.
  const QString log = Write("show.log", Ok({"convert", game, "--to", "log"}));
  QCOMPARE(Ok({"show", log}), expected);
}

void TestCli::transcriptRoundTrip_data() {
  QTest::addColumn<QString>("transcript");
  QTest::addColumn<QString>("canonical");
  QTest::addColumn<QStringList>("options");
  QTest::addColumn<int>("human");
  QTest::addColumn<int>("records");
  QTest::addColumn<QList<int>>("passes");  // numbers of the pass records
  QTest::newRow("empty") << ""
                         << "" << QStringList{} << int(Black) << 0 << QList<int>{};
  QTest::newRow("one move") << "d3"
                            << "d3" << QStringList{} << int(White) << 1 << QList<int>{};
  QTest::newRow("upper case, spaces") << " D3 c3\n"
                                      << "d3c3" << QStringList{} << int(Black) << 2 << QList<int>{};
  QTest::newRow("pass in the middle")
      << kPassGame << kPassGame << QStringList{} << int(White) << 17 << QList<int>{15};
  QString explicitPass = kPassGame;
  explicitPass.insert(28, "PA");
  QTest::newRow("explicit pa") << explicitPass << kPassGame << QStringList{} << int(White) << 17
                               << QList<int>{15};
  // After h7 Black has no move: with the user as White the log must end with
  // the computer's (Black's) pass, which convert adds.
  QString toH7 = QString(kPassGame).left(28);
  QTest::newRow("computer's pass added")
      << toH7 << toH7 << QStringList{"--human", "white"} << int(White) << 15 << QList<int>{15};
  QTest::newRow("user to pass") << toH7 << toH7 << QStringList{"--human", "black"} << int(Black)
                                << 14 << QList<int>{};
  QTest::newRow("wipe-out") << kWipeOut << kWipeOut << QStringList{} << int(White) << 9
                            << QList<int>{};
  // The user made the last move of a finished game: the log ends with it.
  QTest::newRow("wipe-out by the user")
      << kWipeOut << kWipeOut << QStringList{"--human", "black"} << int(Black) << 9 << QList<int>{};
  // After b3 neither side can move: the computer's (White's) pass is added,
  // and the game ends at the user's pass.
  QTest::newRow("neither can move, user made the last move")
      << kPassGame << kPassGame << QStringList{"--human", "black"} << int(Black) << 18
      << QList<int>{15, 18};
}

void TestCli::transcriptRoundTrip() {
  QFETCH(QString, transcript);
  QFETCH(QString, canonical);
  QFETCH(QStringList, options);
  QFETCH(int, human);
  QFETCH(int, records);
  QFETCH(QList<int>, passes);
  const QByteArray log = Ok(QStringList{"convert", transcript, "--to", "log"} + options);
  // The game's own loader accepts it.
  const GameLogResult parsed = ParseGameLog(log.toStdString());
  QVERIFY2(parsed.ok(), parsed.error.c_str());
  QCOMPARE(parsed.log.HumanColor, human);
  QCOMPARE(int(parsed.log.Records.size()), records);
  QList<int> got;
  for (int k = 1; k <= records; ++k)
    if (IsPass(parsed.log.Records[k - 1].data())) got << k;
  QCOMPARE(got, passes);
  QVERIFY(log.endsWith("\r\n"));
  const QString path = Write("round.log", log);
  QCOMPARE(Ok({"convert", path, "--to", "transcript"}), canonical.toLatin1() + "\n");
  QCOMPARE(Ok({"convert", transcript, "--to", "transcript"}), canonical.toLatin1() + "\n");
}

void TestCli::logRoundTrip_data() {
  QTest::addColumn<QByteArray>("log");
  QTest::addColumn<QString>("transcript");
  QTest::newRow("worked example") << QByteArray("2 2\r\n 2 27 19\r\n 2 27 18\r\n") << "d3c3";
  QTest::newRow("computer first") << QByteArray("1 1\r\n 2 27 19\r\n") << "d3";
  QTest::newRow("no records") << QByteArray("1 0\r\n") << "";
  // Written by hand as the game saves it: the user (White) moved h7 and the
  // computer (Black) had to pass.
  QByteArray passLog =
      Ok({"convert", QString(kPassGame).left(28), "--to", "log", "--human", "white"});
  QVERIFY(passLog.endsWith(" 0\r\n"));
  QTest::newRow("ends with the computer's pass") << passLog << QString(kPassGame).left(28);
}

void TestCli::logRoundTrip() {
  QFETCH(QByteArray, log);
  QFETCH(QString, transcript);
  const QString path = Write("game.log", log);
  QCOMPARE(Ok({"convert", path, "--to", "transcript"}), transcript.toLatin1() + "\n");
  const QString human = log.startsWith('1') ? "white" : "black";
  QCOMPARE(Ok({"convert", transcript, "--to", "log", "--human", human}), log);
}

void TestCli::values_data() {
  QTest::addColumn<QString>("game");
  QTest::addColumn<QStringList>("options");
  QTest::addColumn<QString>("toMove");
  QTest::addColumn<QList<int>>("levels");
  QTest::addColumn<QStringList>("values");   // per level: "square=value ..."
  QTest::addColumn<QStringList>("choices");  // per level: "square ..."
  QTest::newRow("opening") << "" << QStringList{} << "black" << QList<int>{0, 1, 2, 3}
                           << QStringList{"d3=1 c4=1 f5=1 e6=1", "d3=1 c4=1 f5=1 e6=1",
                                          "d3=18 c4=18 f5=18 e6=18", "d3=3 c4=3 f5=3 e6=3"}
                           << QStringList(4, "d3 c4 f5 e6");
  QTest::newRow("after d3") << "d3" << QStringList{} << "white" << QList<int>{0, 1, 2, 3}
                            << QStringList{"c3=1 e3=1 c5=1", "c3=1 e3=1 c5=1", "c3=19 e3=18 c5=18",
                                           "c3=4 e3=5 c5=5"}
                            << QStringList{"c3 e3 c5", "c3 e3 c5", "c3", "c3"};
  QTest::newRow("one level by name")
      << "d3" << QStringList{"--level", "名人"} << "white" << QList<int>{3}
      << QStringList{"c3=4 e3=5 c5=5"} << QStringList{"c3"};
  // Black has no move after h7 and passes; White's only move is b1.
  QTest::newRow("automatic pass") << QString(kPassGame).left(28) << QStringList{"--level", "1"}
                                  << "white" << QList<int>{1} << QStringList{"b1=2"}
                                  << QStringList{"b1"};
  QTest::newRow("game over") << kWipeOut << QStringList{"--level", "all"} << QString()
                             << QList<int>{0, 1, 2, 3} << QStringList(4, "") << QStringList(4, "");
  // Weights of -100 everywhere: every legal square scores below 1, and
  // "初段" still chooses among its moves.
  QTest::newRow("negative weights")
      << "" << QStringList{"--level", "2", "--weights", "@neg"} << "black" << QList<int>{2}
      << QStringList{"d3=-97 c4=-97 f5=-97 e6=-97"} << QStringList{"d3 c4 f5 e6"};
}

void TestCli::values() {
  QFETCH(QString, game);
  QFETCH(QStringList, options);
  QFETCH(QString, toMove);
  QFETCH(QList<int>, levels);
  QFETCH(QStringList, values);
  QFETCH(QStringList, choices);
  QByteArray negative("\xEF\xBB\xBF");  // a UTF-8 byte order mark, skipped
  for (int i = 0; i < 64; ++i) negative += " -100";
  options.replaceInStrings("@neg", Write("neg.tbl", negative));
  const QByteArray out = Ok(QStringList{"values", game, "--json"} + options);
  QJsonParseError error;
  const QJsonObject root = QJsonDocument::fromJson(out, &error).object();
  QVERIFY2(error.error == QJsonParseError::NoError, out.data());
  QCOMPARE(root.keys(), (QStringList{"levels", "to_move"}));
  if (toMove.isEmpty())
    QVERIFY(root["to_move"].isNull());
  else
    QCOMPARE(root["to_move"].toString(), toMove);
  const QJsonArray got = root["levels"].toArray();
  QCOMPARE(got.size(), levels.size());
  const char* names[] = {"初心者", "一級", "初段", "名人"};
  for (int i = 0; i < levels.size(); ++i) {
    const QJsonObject level = got[i].toObject();
    QCOMPARE(level["level"].toInt(), levels[i]);
    QCOMPARE(level["name"].toString(), QString::fromUtf8(names[levels[i]]));
    // The values stand in the order the level scans the squares.
    QStringList pairs;
    for (const QString& pair : values[i].split(' ', Qt::SkipEmptyParts))
      pairs << QStringLiteral("\"%1\": %2").arg(pair.section('=', 0, 0), pair.section('=', 1));
    const QByteArray fragment = ("\"values\": {" + pairs.join(", ") + "}").toUtf8();
    QVERIFY2(out.contains(fragment), fragment.data());
    QCOMPARE(level["values"].toObject().size(), pairs.size());
    QStringList c;
    for (const QJsonValue& square : level["choices"].toArray()) c << square.toString();
    QCOMPARE(c.join(' '), choices[i]);
  }
}

void TestCli::valuesText() {
  // The text form marks the chosen squares with "*" on a diagram whose
  // numbers stand under the column letters.
  const QByteArray out = Ok({"values", "d3", "--level", "2"});
  QVERIFY2(out.contains("初段 (level 2) for white\n"
                        "    A   B   C   D   E   F   G   H\n"
                        " 1  ·   ·   ·   ·   ·   ·   ·   ·\n"
                        " 2  ·   ·   ·   ·   ·   ·   ·   ·\n"
                        " 3  ·   ·  19*  ●  18   ·   ·   ·\n"),
           out.data());
  QVERIFY(out.contains(" 5  ·   ·  18   ●   ○   ·   ·   ·\n"));
  QVERIFY(out.endsWith("Chooses among: c3\n"));
}

void TestCli::matchDeterministic() {
  const QStringList args{"match", "--black", "1", "--white", "名人", "--games", "40", "--json"};
  const QByteArray a = Ok(args + QStringList{"--seed", "7"});
  QCOMPARE(Ok(args + QStringList{"--seed", "7"}), a);
  const QJsonObject o = QJsonDocument::fromJson(a).object();
  QCOMPARE(o["games"].toInt(), 40);
  QCOMPARE(o["seed"].toInteger(), 7);
  const QJsonObject black = o["black"].toObject(), white = o["white"].toObject();
  QCOMPARE(black["name"].toString(), QStringLiteral("一級"));
  QCOMPARE(white["level"].toInt(), 3);
  QCOMPARE(black["wins"].toInt() + black["draws"].toInt() + black["losses"].toInt(), 40);
  QCOMPARE(black["wins"].toInt(), white["losses"].toInt());
  QCOMPARE(black["draws"].toInt(), white["draws"].toInt());
  const double discs = black["average_discs"].toDouble() + white["average_discs"].toDouble();
  QVERIFY(discs > 8 && discs <= 64);
  // Each game has its own seed: the games of one match differ, and another
  // match seed gives other games.
  QVERIFY(black["wins"].toInt() > 0 && white["wins"].toInt() > 0);
  QVERIFY(Ok(args + QStringList{"--seed", "8"}) != a);
  // The text form reports the same figures.
  const QByteArray text =
      Ok({"match", "--black", "1", "--white", "3", "--games", "40", "--seed", "7"});
  QVERIFY2(text.contains(QStringLiteral("● black %1").arg(black["wins"].toInt(), 6).toUtf8()),
           text.data());
}

void TestCli::badInput_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<int>("status");
  QTest::addColumn<QString>("message");
  // Bad input: status 1 and a message naming what is wrong.
  QTest::newRow("illegal move") << QStringList{"show", "d3d4"} << 1
                                << "move 2 \"d4\" (character 3) is not a legal move for white";
  QTest::newRow("square off the board")
      << QStringList{"show", "d3i9"} << 1 << "move 2 \"i9\" (character 3) is not a square a1-h8";
  QTest::newRow("row 9") << QStringList{"values", "D9"} << 1 << "move 1 \"d9\"";
  QTest::newRow("half a square") << QStringList{"show", "d3c"} << 1
                                 << "move 2 \"c\" (character 3) is incomplete";
  QTest::newRow("pass with a move")
      << QStringList{"show", "d3pa"} << 1 << "move 2 \"pa\" (character 3): white has a legal move";
  QTest::newRow("move after the end") << QStringList{"show", QString(kWipeOut) + "a1"} << 1
                                      << "move 10 \"a1\" (character 19): the game is already over";
  QTest::newRow("missing file") << QStringList{"show", "@dir/none.log"} << 1
                                << "none.log: cannot read the file: No such file or directory";
  QTest::newRow("directory") << QStringList{"show", "@dir/"} << 1 << "it is a directory";
  QTest::newRow("broken log")
      << QStringList{"show", "@dir/bad.log"} << 1
      << "bad.log: not a game log the game can load: 1 手目は ● の打てる手ではありません。";
  QTest::newRow("log ends with the user") << QStringList{"show", "@dir/user.log"} << 1
                                          << "最後の記録がコンピュータの番のものではありません。";
  QTest::newRow("short weights") << QStringList{"values", "", "--weights", "@dir/short.tbl"} << 1
                                 << "short.tbl: value 11 is missing or not a 32-bit integer "
                                    "(a .tbl file holds 64 integers); line 1 has \"x\" there";
  QTest::newRow("weights in UTF-16")
      << QStringList{"values", "", "--weights", "@dir/utf16.tbl"} << 1
      << "value 1 is missing or not a 32-bit integer (a .tbl file holds 64 integers); the file "
         "is UTF-16 text";
  QTest::newRow("weights ending early")
      << QStringList{"values", "", "--weights", "@dir/nine.tbl"} << 1
      << "value 10 is missing or not a 32-bit integer (a .tbl file holds 64 integers); the file "
         "ends after 9 values";
  // Outputs that would destroy an input or never finish are refused before
  // any work: the same file under another name, through a link, a pipe.
  QTest::newRow("report over its weight table")
      << QStringList{"review", "d3", "-o", "@dir/pupil.tbl", "--weights", "@dir/pupil.tbl"} << 1
      << "pupil.tbl: is the weight table";
  QTest::newRow("report over the game through a link")
      << QStringList{"review", "@dir/vpass.log", "-o", "@dir/to-game.html"} << 1
      << "to-game.html: is the game file itself";
  QTest::newRow("picture over the game by a hard link")
      << QStringList{"show", "@dir/vpass.log", "--svg", "@dir/hard.svg"} << 1
      << "hard.svg: is the game file itself";
  QTest::newRow("report onto a named pipe")
      << QStringList{"review", "d3", "-o", "@dir/pipe"} << 1 << "pipe: is not a regular file";
  QTest::newRow("picture onto a named pipe")
      << QStringList{"show", "d3", "--svg", "@dir/pipe"} << 1 << "pipe: is not a regular file";
  QTest::newRow("perft too deep") << QStringList{"perft", "12"} << 1
                                  << "DEPTH 12 is out of range (0 to 11)";
  QTest::newRow("19 digits") << QStringList{"perft", "9999999999999999999"} << 1
                             << "DEPTH 9999999999999999999 is out of range";
  QTest::newRow("seed of 21 digits")
      << QStringList{"match", "--black", "0", "--white", "0", "--seed", "100000000000000000000"}
      << 1 << "seed 100000000000000000000 is out of range";
  QTest::newRow("level of 30 digits")
      << QStringList{"values", "", "--level", "-999999999999999999999999999999"} << 1
      << "level -999999999999999999999999999999 is out of range (0 to 3)";
  QTest::newRow("a device") << QStringList{"show", "/dev/zero"} << 1
                            << "/dev/zero: cannot read the file: it is not a regular file";
  QTest::newRow("far too large") << QStringList{"show", "@dir/huge.log"} << 1
                                 << "it is larger than 1024 KB";
  QTest::newRow("weights from a device")
      << QStringList{"values", "", "--weights", "/dev/zero"} << 1 << "it is not a regular file";
  QTest::newRow("negative depth") << QStringList{"perft", "-1"} << 1 << "out of range";
  QTest::newRow("level 4") << QStringList{"values", "", "--level", "4"} << 1
                           << "level 4 is out of range (0 to 3)";
  QTest::newRow("no games") << QStringList{"match", "--black", "0", "--white", "0", "--games", "0"}
                            << 1 << "number of games 0 is out of range (1 to 1000000)";
  QTest::newRow("negative seed") << QStringList{"match", "--black", "0", "--white",
                                                "0",     "--seed",  "-3"}
                                 << 1 << "seed -3 is out of range";
  QTest::newRow("no transcript of a voluntary pass")
      << QStringList{"convert", "@dir/vpass.log", "--to", "transcript"} << 1
      << "turn 2 is a pass while white had a legal move";
  QTest::newRow("white moved first")
      << QStringList{"convert", "@dir/wfirst.log", "--to", "transcript"} << 1
      << "the game starts with White's move";
  QTest::newRow("log would end with the user")
      << QStringList{"convert", "d3c3", "--to", "log", "--human", "white"} << 1
      << "the last turn (turn 2) is white's, but a log ends with the computer's turn; use --human "
         "black";
  // Usage errors: status 2 and the usage.
  QTest::newRow("no command") << QStringList{} << 2 << "usage: ranvel-cli COMMAND";
  QTest::newRow("unknown command") << QStringList{"play"} << 2 << "unknown command \"play\"";
  QTest::newRow("unknown option") << QStringList{"show", "d3", "--fast"} << 2
                                  << "unknown option --fast\nusage: ranvel-cli show GAME";
  QTest::newRow("missing game") << QStringList{"values"} << 2 << "GAME is missing";
  QTest::newRow("extra argument") << QStringList{"show", "d3", "c3"} << 2
                                  << "unexpected argument \"c3\"";
  QTest::newRow("depth not a number")
      << QStringList{"perft", "nine"} << 2 << "DEPTH \"nine\" is not a number";
  QTest::newRow("missing --to") << QStringList{"convert", "d3"} << 2
                                << "--to transcript|log is missing";
  QTest::newRow("bad --to") << QStringList{"convert", "d3", "--to", "pgn"} << 2
                            << "--to \"pgn\" is not transcript or log";
  QTest::newRow("bad colour") << QStringList{"convert", "d3", "--to", "log", "--human", "red"} << 2
                              << "--human \"red\" is not black or white";
  QTest::newRow("missing white") << QStringList{"match", "--black", "1"} << 2
                                 << "--white LEVEL is missing";
  QTest::newRow("level name") << QStringList{"match", "--black", "expert", "--white", "1"} << 2
                              << "black level \"expert\" is not a level";
  QTest::newRow("option without value")
      << QStringList{"match", "--black"} << 2 << "option --black needs a value";
  QTest::newRow("twice") << QStringList{"values", "d3", "--level", "1", "--level", "2"} << 2
                         << "option --level is given twice";
  QTest::newRow("usage before the weights file")
      << QStringList{"match", "--weights", "@dir/short.tbl", "--white", "1"} << 2
      << "--black LEVEL is missing";
  QTest::newRow("level not a number before the weights file")
      << QStringList{"values", "", "--weights", "/dev/zero", "--level", "x"} << 2
      << "level \"x\" is not a level";
  QTest::newRow("sign alone") << QStringList{"perft", "+"} << 2 << "DEPTH \"+\" is not a number";
  QTest::newRow("seed with text") << QStringList{"match", "--black", "0", "--white",
                                                 "0",     "--seed",  "5x"}
                                  << 2 << "seed \"5x\" is not a number";
}

void TestCli::numbersAccepted_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QByteArray>("seed");  // as the JSON must show it; empty: any
  QTest::newRow("seed +5") << QStringList{"--seed", "+5"} << QByteArray("5");
  QTest::newRow("seed -0") << QStringList{"--seed", "-0"} << QByteArray("0");
  // Past what a double or a qint64 holds: still every digit.
  QTest::newRow("largest seed") << QStringList{"--seed", "18446744073709551615"}
                                << QByteArray("18446744073709551615");
  QTest::newRow("games +2") << QStringList{"--games", "+2"} << QByteArray();
  QTest::newRow("level +1") << QStringList{"--white", "+1"} << QByteArray();
}

// A sign is accepted alike by every number of the command line.
void TestCli::numbersAccepted() {
  QFETCH(QStringList, args);
  QFETCH(QByteArray, seed);
  QStringList all{"match", "--black", "0", "--games", "1", "--json"};
  if (!args.contains("--white"))
    all << "--white"
        << "1";
  if (args.contains("--games")) all.erase(all.begin() + 3, all.begin() + 5);
  const Run r = RunCli(all + args);
  QCOMPARE(r.status, 0);
  QVERIFY2(!r.out.isEmpty(), r.err.data());
  if (!seed.isEmpty()) QVERIFY2(r.out.contains("\"seed\": " + seed + ","), r.out.data());
}

// Files a teacher or a hostile user may hand over: a Shift-JIS name, a pipe,
// a named pipe nobody writes to, an output past the file-size limit.
void TestCli::oddFiles() {
  const QByteArray log = "2 2\r\n 2 27 19\r\n 2 27 18\r\n";
  const QByteArray name = QFile::encodeName(dir_.path()) + "/\x91\xce\x8b\xc7.log";
  FILE* raw = std::fopen(name.constData(), "wb");
  QVERIFY(raw);
  std::fwrite(log.constData(), 1, size_t(log.size()), raw);
  std::fclose(raw);
  // QProcess passes arguments as UTF-8; the raw bytes go through a shell.
  QProcess sh;
  sh.start(
      "/bin/sh",
      {"-c",
       QStringLiteral("\"$0\" show \"$(printf '%1/\\221\\316\\213\\307.log')\"").arg(dir_.path()),
       RANVEL_CLI});
  QVERIFY(sh.waitForFinished(60000));
  QCOMPARE(sh.exitCode(), 0);
  QVERIFY(sh.readAllStandardOutput().contains("2 : ○ 3 の C"));
  ::unlink(name.constData());  // QTemporaryDir can't name it to remove it

  // /dev/stdin from a pipe.
  QProcess pipe;
  pipe.start(RANVEL_CLI, {"show", "/dev/stdin"});
  QVERIFY(pipe.waitForStarted());
  pipe.write(log);
  pipe.closeWriteChannel();
  QVERIFY(pipe.waitForFinished(60000));
  QCOMPARE(pipe.exitCode(), 0);
  QVERIFY(pipe.readAllStandardOutput().contains("Black to move."));

  // A named pipe with no writer is refused at once.
  const QString fifo = dir_.filePath("nobody.log");
  QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  QElapsedTimer t;
  t.start();
  const Run none = RunCli({"show", fifo});
  QVERIFY(t.elapsed() < 30000);
  QCOMPARE(none.status, 1);
  QVERIFY2(none.err.contains("it is a named pipe that nothing writes to"), none.err.data());

  // A log with no records and the user White: White moves, as in the game.
  const QString white = Write("white0.log", "1 0\r\n");
  QVERIFY(Ok({"show", white}).contains("White to move."));
  QVERIFY(Ok({"values", white, "--json"}).startsWith("{\"to_move\": \"white\""));

  // Output into a file past the size limit: a message and status 1, not
  // SIGXFSZ (whose default action the child is given back here).
  QProcess limited;
  limited.setStandardOutputFile(dir_.filePath("out.txt"));
  limited.setChildProcessModifier([] {
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit r{100, 100};
    ::setrlimit(RLIMIT_FSIZE, &r);
  });
  limited.start(RANVEL_CLI, {"show", white});
  QVERIFY(limited.waitForFinished(60000));
  QCOMPARE(limited.exitStatus(), QProcess::NormalExit);
  QCOMPARE(limited.exitCode(), 1);
  QVERIFY(limited.readAllStandardError().contains("cannot write to standard output"));
}

void TestCli::badInput() {
  QFETCH(QStringList, args);
  QFETCH(int, status);
  QFETCH(QString, message);
  QVERIFY(!Write("bad.log", "2 1\r\n 2 27 20\r\n").isEmpty());
  QVERIFY(!Write("user.log", "2 1\r\n 2 27 19\r\n").isEmpty());
  QVERIFY(!Write("short.tbl", " 1 2 3 4 5 6 7 8 9 10 x").isEmpty());
  QVERIFY(!Write("utf16.tbl", QByteArray("\xFF\xFE 1\0 2\0", 8)).isEmpty());
  QVERIFY(!Write("nine.tbl", " 1 2 3 4 5 6 7 8\r\n 9\r\n").isEmpty());
  QVERIFY(!Write("vpass.log", "2 2\r\n 2 27 19\r\n 0\r\n").isEmpty());
  QVERIFY(!Write("wfirst.log", "1 2\r\n 2 28 20\r\n 2 27 19\r\n").isEmpty());
  QVERIFY(QFile::resize(Write("huge.log", "1 0\r\n"), 1LL << 34));  // sparse
  const QByteArray table = QByteArray(" 1").repeated(64);
  QVERIFY(!Write("pupil.tbl", table).isEmpty());
  const QByteArray d = QFile::encodeName(dir_.path()) + "/";
  // Made by the first row; later rows find them in place.
  const int made = ::symlink("vpass.log", d + "to-game.html") +
                   ::link(d + "vpass.log", d + "hard.svg") + ::mkfifo(d + "pipe", 0600);
  Q_UNUSED(made);
  args.replaceInStrings("@dir", dir_.path());
  const Run r = RunCli(args);
  QCOMPARE(r.status, status);
  QVERIFY2(r.out.isEmpty(), r.out.data());
  QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.data());
  if (status == 2) QVERIFY(r.err.contains("usage: ranvel-cli"));
  QFile pupil(dir_.filePath("pupil.tbl"));
  QVERIFY(pupil.open(QIODevice::ReadOnly));
  QCOMPARE(pupil.readAll(), table);
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
