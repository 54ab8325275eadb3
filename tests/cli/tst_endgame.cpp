// ranvel-cli solve, review and show --svg run as separate processes: the
// exact results they print, the report written on a game whose losing move
// is known, the report's opening for the pupil, the board picture as XML, and their errors.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "runcli.h"
#include "tests/support/games.h"

namespace {

QJsonObject SolveJson(const QStringList& args) {
  const Run r = RunCli(QStringList{"solve", "--json"} + args);
  if (r.status != 0)
    qWarning("solve %s: %d %s", qPrintable(args.join(' ')), r.status, r.err.data());
  return QJsonDocument::fromJson(r.out).object();
}

// Black passes at turn 15, and the game ends after 17 turns with 44 empty
// squares, 4 to 16.
const char* const kPassGame = "e6f6d3d6f5d2d7d8c2g4g6f4d1h7b1b3";
// FFO endgame test position #40.
const char* const kFfo40 = "O--OOOOX-OOOOOOXOOXXOOOXOOXOOOXXOOOOOOXX---OOOOX----O--X--------";

}  // namespace

class TestEndgameCli : public QObject {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(dir_.isValid()); }
  void solveAgreesWithItsMoves();
  void solveProgressOnTerminal();
  void solveFinishedAndPassing_data();
  void solveFinishedAndPassing();
  void solveText();
  void solveBestOnly_data();
  void solveBestOnly();
  void solveByDepth();
  void reviewReport();
  void reviewJson();
  void reviewJsonLoss_data();
  void reviewJsonLoss();
  void reviewJsonPupil_data();
  void reviewJsonPupil();
  void reviewOpening_data();
  void reviewOpening();
  void svgIsWellFormed();
  void outputThroughLink();
  void badInput_data();
  void badInput();
  void damagedEvaluation_data();
  void damagedEvaluation();

 private:
  QTemporaryDir dir_;
};

// After 48 turns of kLostGame (12 empty squares): each move's value is what
// solving the position after it gives the opponent, negated; the best moves
// are those with the highest value.
void TestEndgameCli::solveAgreesWithItsMoves() {
  const QString prefix = QString(kLostGame).left(96);
  const QJsonObject j = SolveJson({prefix});
  QCOMPARE(j["empties"].toInt(), 12);
  QCOMPARE(j["to_move"].toString(), QStringLiteral("black"));
  const QJsonObject moves = j["moves"].toObject();
  QVERIFY(moves.size() > 1);
  int best = -100;
  for (const QString& square : moves.keys()) {
    const QJsonObject after = SolveJson({prefix + square});
    const int sign = after["to_move"].toString() == "black" ? 1 : -1;
    QCOMPARE(moves[square].toInt(), sign * after["score"].toInt());
    best = std::max(best, moves[square].toInt());
  }
  QCOMPARE(j["score"].toInt(), best);
  QStringList expectedBest;
  for (const QString& square : moves.keys())
    if (moves[square].toInt() == best) expectedBest << square;
  QStringList gotBest;
  for (const QJsonValue& v : j["best"].toArray()) gotBest << v.toString();
  gotBest.sort();
  expectedBest.sort();
  QCOMPARE(gotBest, expectedBest);
  QVERIFY(j["nodes"].toInteger() > 0);
}

void TestEndgameCli::solveFinishedAndPassing_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QJsonValue>("toMove");
  QTest::addColumn<int>("score");
  QTest::addColumn<int>("moves");
  // Over with 44 empty squares: Black has 4 discs, White 16, so White wins
  // by 16 - 4 + 44 (no limit on empty squares for a finished game).
  QTest::newRow("finished early") << QStringList{kPassGame} << QJsonValue() << -56 << 0;
  // Over (White has no discs), with White named to move: the score is still
  // Black's, 60 discs and the 4 empty squares.
  QTest::newRow("finished, white named")
      << QStringList{"--position", QString(60, 'X') + "---- O"} << QJsonValue() << 64 << 0;
  // White has no move and passes; then Black plays the one empty square.
  QTest::newRow("side passes") << QStringList{"--position",
                                              QString(63, 'X').prepend('-').replace(1, 1, "O") +
                                                  " O"}
                               << QJsonValue("white") << -64 << 0;
  QTest::newRow("published FFO #40")
      << QStringList{"--position", QString(kFfo40) + " X"} << QJsonValue("black") << 38 << 10;
  // Over with 56 empty squares given as a position: answered despite the
  // limit, and with --depth too.
  const QString wiped = QString(8, 'X') + QString(56, '-') + " O";
  QTest::newRow("finished position, many empties")
      << QStringList{"--position", wiped} << QJsonValue() << 64 << 0;
  QTest::newRow("finished position, by depth")
      << QStringList{"--position", wiped, "--depth", "3"} << QJsonValue() << 64 << 0;
}

void TestEndgameCli::solveFinishedAndPassing() {
  QFETCH(QStringList, args);
  QFETCH(QJsonValue, toMove);
  QFETCH(int, score);
  QFETCH(int, moves);
  const QJsonObject j = SolveJson(args);
  QCOMPARE(j["to_move"], toMove.isUndefined() ? QJsonValue(QJsonValue::Null) : toMove);
  QCOMPARE(j["score"].toInt(), score);
  QCOMPARE(j["moves"].toObject().size(), moves);
}

void TestEndgameCli::solveText() {
  const Run r = RunCli({"solve", QString(kLostGame).left(104)});  // 8 empty, before h4
  QCOMPARE(r.status, 0);
  QVERIFY2(r.out.contains("Black to move"), r.out.data());
  QVERIFY2(r.out.contains("Best: g6 (+6)"), r.out.data());
  // h4 shows -4 in its cell, g6 +6 with the best mark.
  QVERIFY2(r.out.contains("\n 4   ○    ●    ●    ●    ●    ○    ○   -4\n"), r.out.data());
  QVERIFY2(r.out.contains("\n 6   ○    ○    ○    ○    ○    ●   +6*  -4\n"), r.out.data());
}

void TestEndgameCli::solveBestOnly_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addRow("12 empty") << QStringList{QString(kLostGame).left(96)};
  QTest::addRow("8 empty") << QStringList{QString(kLostGame).left(104)};
  QTest::addRow("by depth") << QStringList{QString(kLostGame).left(40), "--depth", "4"};
}

// --best gives the score of every move's solution and best moves among its
// best, valued alone.
void TestEndgameCli::solveBestOnly() {
  QFETCH(QStringList, args);
  const QJsonObject all = SolveJson(args), best = SolveJson(args + QStringList{"--best"});
  QCOMPARE(best["score"], all["score"]);
  const QJsonArray bestMoves = best["best"].toArray();
  QVERIFY(!bestMoves.isEmpty());
  QVERIFY(all["best"].toArray().contains(bestMoves[0]));
  QCOMPARE(best["moves"].toObject().keys().size(), bestMoves.size());
  QCOMPARE(best["moves"].toObject()[bestMoves[0].toString()], all["score"]);
  QCOMPARE(best["exact"], all["exact"]);
}

// --depth: estimates told apart from exact results in the JSON and the text,
// at any number of empty squares; exact once as deep as the empty squares,
// with the exact solution's values.
void TestEndgameCli::solveByDepth() {
  const QJsonObject opening = SolveJson({"", "--depth", "3"});
  QCOMPARE(opening["empties"].toInt(), 60);
  QCOMPARE(opening["exact"], QJsonValue(false));
  QCOMPARE(opening["depth"].toInt(), 3);
  QCOMPARE(opening["moves"].toObject().size(), 4);
  int top = -100;
  for (const QJsonValue v : opening["moves"].toObject()) top = std::max(top, v.toInt());
  QCOMPARE(opening["score"].toInt(), top);

  const QString prefix = QString(kLostGame).left(96);  // 12 empty squares
  QJsonObject exact = SolveJson({prefix}), deep = SolveJson({prefix, "--depth", "20"});
  QCOMPARE(deep["exact"], QJsonValue(true));
  QCOMPARE(deep["depth"].toInt(), 20);
  QVERIFY(!exact.contains("exact") && !exact.contains("depth"));
  for (const char* key : {"moves", "best", "score", "to_move"}) QCOMPARE(deep[key], exact[key]);

  const Run text = RunCli({"solve", "f5d6", "--depth", "4"});
  QCOMPARE(text.status, 0);
  QVERIFY2(text.out.contains("by an estimate from a search 4 moves deep (not exact)"),
           text.out.data());
  // As deep as the empty squares or deeper: solved exactly, and said so.
  const Run exactText = RunCli({"solve", prefix, "--depth", "20"});
  QCOMPARE(exactText.status, 0);
  QVERIFY2(exactText.out.contains("after that move with perfect play of both sides.\n") &&
               exactText.out.contains("Exact: a search 20 moves deep reaches the end of the game "
                                      "from 12 empty squares; solved exactly.\n"),
           exactText.out.data());
  // 20 empty squares at --depth 60: the exact solution (once a search of
  // over a minute), with the solver's values.
  const QStringList ffo{"--position", QString(kFfo40) + " X"};
  const QJsonObject ffoDeep = SolveJson(ffo + QStringList{"--depth", "60"});
  QCOMPARE(ffoDeep["exact"], QJsonValue(true));
  QCOMPARE(ffoDeep["depth"].toInt(), 60);
  QCOMPARE(ffoDeep["score"].toInt(), 38);
  QCOMPARE(ffoDeep["moves"], SolveJson(ffo)["moves"]);
}

// The written report, end to end (the review's data is checked as data in
// tests/review): one board picture per turn; kLostGame's losing move marked
// with its loss, the best move named and ringed on that turn's board only,
// the exact results of the judged turns, both charts, every level's row and
// the result; a pass's entry and no endgame chart for a game never judged;
// a game from a .log file named by its file and told to be unfinished.
void TestEndgameCli::reviewReport() {
  const QString out = dir_.filePath("lost.html");
  // A shallow estimate before the exact part: this report's checks are of the exact part.
  const Run r = RunCli({"review", kLostGame, "-o", out, "--exact", "12", "--depth", "2"});
  QCOMPARE(r.status, 0);
  QCOMPARE(r.out, out.toUtf8() +
                      ": 60 turns, exact results from turn 49, moves that gave away "
                      "discs: 1\n");
  QFile f(out);
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(f.readAll());
  QCOMPARE(html.count(QRegularExpression("<svg [^>]*class=\"board\"")), 60);
  QCOMPARE(html.count("class=\"turn lost\""), 1);
  const int lost = html.indexOf("class=\"turn lost\" id=\"turn53\"");
  QVERIFY2(lost > 0, "turn 53 is not the marked one");
  const int next = html.indexOf("class=\"turn", lost + 10);
  const QString entry = html.mid(lost, next - lost);
  QVERIFY(entry.contains("53 手目: ● 黒 h4"));
  QVERIFY(entry.contains("この手で 10 石損: 最善は g6"));
  QVERIFY(entry.contains("着手前 +6 → 着手後 -4"));
  QCOMPARE(html.count("stroke=\"#0000ff\""), 1);
  QVERIFY(entry.contains("stroke=\"#0000ff\""));
  QCOMPARE(html.count("着手前"), 12);
  QCOMPARE(html.count("class=\"chart\""), 2);
  QCOMPARE(html.count("<tr><td>名人</td>"), 60);
  QVERIFY(html.contains("結果: ● 黒 30 − ○ 白 34、白の勝ち"));
  QVERIFY(html.contains("推定の石差 (黒 − 白、2 手先まで読んだ値)"));

  const QString passReport = dir_.filePath("pass.html");
  QCOMPARE(RunCli({"review", kPassGame, "-o", passReport}).status, 0);
  QFile p(passReport);
  QVERIFY(p.open(QIODevice::ReadOnly));
  const QString pass = QString::fromUtf8(p.readAll());
  QVERIFY(pass.contains("15 手目: ● 黒 パス"));
  QVERIFY(pass.contains("打てる場所がないのでパス。"));
  // Never exact, yet estimated: the result chart over the whole game.
  QCOMPARE(pass.count("class=\"chart\""), 2);
  QVERIFY(pass.contains("推定の石差"));
  QVERIFY(!pass.contains("着手前"));

  const Run log = RunCli({"convert", QString(kLostGame).left(80), "--to", "log"});
  QCOMPARE(log.status, 0);
  const QString logPath = WriteFile(dir_.filePath("unfinished.log"), log.out);
  QVERIFY(!logPath.isEmpty());
  const QString logReport = dir_.filePath("unfinished.html");
  QCOMPARE(RunCli({"review", logPath, "-o", logReport, "--depth", "2"}).status, 0);
  QFile u(logReport);
  QVERIFY(u.open(QIODevice::ReadOnly));
  const QString fromLog = QString::fromUtf8(u.readAll());
  QVERIFY(fromLog.contains("対局: " + logPath + "、40 手"));
  QVERIFY(fromLog.contains("対局は途中です (黒の番)"));
}

// review --json: every turn in order with its mover and move, the exact
// part's values as the solver gives them (h4 at turn 53 loses 10 discs to
// g6), estimates before it, passes, and loss = best_score - score >= 0.
void TestEndgameCli::reviewJson() {
  const Run r = RunCli({"review", kLostGame, "--json", "--exact", "12", "--depth", "2"});
  QCOMPARE(r.status, 0);
  const QJsonArray turns = QJsonDocument::fromJson(r.out).object()["turns"].toArray();
  QCOMPARE(turns.size(), 60);
  const QString moves = kLostGame;
  for (int k = 0; k < 60; ++k) {
    const QJsonObject t = turns[k].toObject();
    QCOMPARE(t["turn"].toInt(), k + 1);
    QCOMPARE(t["move"].toString(), moves.mid(2 * k, 2));
    QCOMPARE(t["colour"].toString(), QString(k % 2 ? "white" : "black"));
    QCOMPARE(t["exact"].toBool(), k >= 48);
    QVERIFY(t["loss"].toInt() >= 0);
    QCOMPARE(t["loss"].toInt(), t["best_score"].toInt() - t["score"].toInt());
    if (t["loss"].toInt() == 0) QVERIFY(t["best"].toArray().contains(t["move"]));
  }
  const QJsonObject h4 = turns[52].toObject();
  QCOMPARE(h4["score"].toInt(), -4);
  QCOMPARE(h4["best_score"].toInt(), 6);
  QCOMPARE(h4["best"].toArray(), QJsonArray{"g6"});
  // Each exact turn's best_score is the exact solution of its position.
  const QJsonObject solved = SolveJson({moves.left(2 * 50)});
  QCOMPARE(turns[50].toObject()["best_score"], solved["score"]);

  const Run pass = RunCli({"review", kPassGame, "--json"});
  QCOMPARE(pass.status, 0);
  const QJsonObject passTurn =
      QJsonDocument::fromJson(pass.out).object()["turns"].toArray()[14].toObject();
  QCOMPARE(passTurn["move"].toString(), QStringLiteral("pass"));
  QCOMPARE(passTurn["colour"].toString(), QStringLiteral("black"));
  QCOMPARE(passTurn["best"].toArray(), QJsonArray{});
  QCOMPARE(passTurn["loss"].toInt(), 0);
  QCOMPARE(passTurn["score"], passTurn["best_score"]);
}

void TestEndgameCli::reviewJsonLoss_data() {
  QTest::addColumn<QString>("game");
  QTest::addColumn<int>("depth");
  for (int depth = 1; depth <= 3; ++depth) {
    QTest::addRow("sample game, depth %d", depth) << QString(kSampleGame) << depth;
    QTest::addRow("lost game, depth %d", depth) << QString(kLostGame) << depth;
  }
}

// With the trained evaluation at any depth, an estimated turn never gains
// discs: its score and best_score come from one search.
void TestEndgameCli::reviewJsonLoss() {
  QFETCH(QString, game);
  QFETCH(int, depth);
  const Run r = RunCli({"review", game, "--json", "--depth", QString::number(depth)});
  QCOMPARE(r.status, 0);
  const QJsonArray turns = QJsonDocument::fromJson(r.out).object()["turns"].toArray();
  QVERIFY(!turns.isEmpty());
  for (const QJsonValue& v : turns) {
    const QJsonObject t = v.toObject();
    QVERIFY2(t["loss"].toInt() >= 0, QJsonDocument(t).toJson().constData());
    QCOMPARE(t["loss"].toInt(), t["best_score"].toInt() - t["score"].toInt());
  }
}

void TestEndgameCli::reviewJsonPupil_data() {
  QTest::addColumn<QStringList>("args");  // @white.log: kBlunders saved with the user as White
  QTest::addColumn<QString>("human");
  QTest::addColumn<QJsonValue>("level");
  QTest::addColumn<QJsonValue>("levelName");
  QTest::addColumn<QJsonArray>("worst");
  const QJsonArray blackWorst{47, 49, 53};
  QTest::newRow("transcript: black, level not recorded")
      << QStringList{kBlunders} << "black" << QJsonValue() << QJsonValue() << blackWorst;
  QTest::newRow("the log's colour, level by name")
      << QStringList{"@white.log", "--level", "名人"} << "white" << QJsonValue(3)
      << QJsonValue("名人") << QJsonArray();
  QTest::newRow("--human over the log's, level by number")
      << QStringList{"@white.log", "--human", "black", "--level", "2"} << "black" << QJsonValue(2)
      << QJsonValue("初段") << blackWorst;
}

// review --json tells the pupil's colour (--human, the log's, or black),
// the level (--level; null when not recorded) and the pupil's worst moves,
// as the report opens with them.
void TestEndgameCli::reviewJsonPupil() {
  QFETCH(QStringList, args);
  QFETCH(QString, human);
  QFETCH(QJsonValue, level);
  QFETCH(QJsonValue, levelName);
  QFETCH(QJsonArray, worst);
  if (args[0] == "@white.log") {
    const Run log = RunCli({"convert", kBlunders, "--to", "log", "--human", "white"});
    QCOMPARE(log.status, 0);
    args[0] = WriteFile(dir_.filePath("white.log"), log.out);
  }
  const Run r = RunCli(QStringList{"review", "--json", "--exact", "14", "--depth", "2"} + args);
  QVERIFY2(r.status == 0, r.err.data());
  const QJsonObject o = QJsonDocument::fromJson(r.out).object();
  QCOMPARE(o.keys(), (QStringList{"human", "level", "level_name", "turns", "worst"}));
  QCOMPARE(o["human"].toString(), human);
  QCOMPARE(o["level"], level);
  QCOMPARE(o["level_name"], levelName);
  QCOMPARE(o["worst"].toArray(), worst);
  QCOMPARE(o["turns"].toArray().size(), 60);
}

void TestEndgameCli::reviewOpening_data() {
  QTest::addColumn<QStringList>("args");  // @white.log: kBlunders saved with the user as White
  QTest::addColumn<QString>("pupil");
  QTest::addColumn<QStringList>("worst");  // the entries' text, in order
  QTest::addColumn<QString>("none");       // the sentence without entries
  const QStringList blackBlunders{"47 手目 h4 (-18): 30 石損。最善は h8 (+12)",
                                  "49 手目 c6 (-26): 8 石損。最善は e1、g1、h6 (-18)",
                                  "53 手目 g1 (-34): 6 石損。最善は e1 (-28)"};
  QTest::newRow("transcript: black, level not recorded")
      << QStringList{kBlunders, "--exact", "14", "--depth", "2"}
      << "あなた: ● 黒、コンピュータのレベル: 記録なし" << blackBlunders << QString();
  QTest::newRow("the log's colour, level by name")
      << QStringList{"@white.log", "--exact", "14", "--level", "名人", "--depth", "2"}
      << "あなた: ○ 白、コンピュータのレベル: 名人" << QStringList()
      << "空きマスが 14 以下になってからのあなたの手に、石を損した手はありませんでした。";
  QTest::newRow("--human over the log's, level by number")
      << QStringList{"@white.log", "--exact", "14",      "--human", "black",
                     "--level",    "2",       "--depth", "2"}
      << "あなた: ● 黒、コンピュータのレベル: 初段" << blackBlunders << QString();
  QTest::newRow("fewer than three")
      << QStringList{kLostGame, "--exact", "12", "--level", "3", "--depth", "2"}
      << "あなた: ● 黒、コンピュータのレベル: 名人"
      << QStringList{"53 手目 h4 (-4): 10 石損。最善は g6 (+6)"} << QString();
  QTest::newRow("nothing judged")
      << QStringList{kPassGame, "--human", "white", "--level", "一級", "--depth", "2"}
      << "あなた: ○ 白、コンピュータのレベル: 一級" << QStringList()
      << "この対局には空きマスが 20 以下になってからのあなたの手がないので、"
         "石の損は調べていません。";
}

// The report opens, before the game's record, with the pupil's colour and
// the computer's level, and the pupil's losing moves, the largest loss first
// (at most three), each with its result and the best move's; or a sentence.
void TestEndgameCli::reviewOpening() {
  QFETCH(QStringList, args);
  QFETCH(QString, pupil);
  QFETCH(QStringList, worst);
  QFETCH(QString, none);
  if (args[0] == "@white.log") {
    const Run log = RunCli({"convert", kBlunders, "--to", "log", "--human", "white"});
    QCOMPARE(log.status, 0);
    args[0] = WriteFile(dir_.filePath("white.log"), log.out);
  }
  const QString out = dir_.filePath("opening.html");
  const Run r = RunCli(QStringList{"review"} + args + QStringList{"-o", out});
  QVERIFY2(r.status == 0, r.err.data());
  QFile f(out);
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(f.readAll());
  QVERIFY(html.contains("<html lang=\"ja\">"));
  const int record = html.indexOf("<h2>対局の記録</h2>");
  QVERIFY(record > 0);
  const QString opening = html.left(record);
  QVERIFY(opening.contains("<h1>対局の振り返り</h1>"));
  QVERIFY2(opening.contains(">" + pupil + "</p>"), qPrintable(opening));
  static const QRegularExpression entry("<li>(.*?)</li>"), tag("<[^>]*>");
  QStringList entries;
  for (const QRegularExpressionMatch& m : entry.globalMatch(opening))
    entries << m.captured(1).remove(tag);
  QCOMPARE(entries, worst);
  QCOMPARE(opening.contains("<ol"), !worst.isEmpty());
  if (!none.isEmpty())
    QVERIFY2(opening.contains("<p class=\"worst\">" + none + "</p>"), qPrintable(opening));
}

// The picture of show --svg parses as XML: an svg root in the SVG namespace,
// one disc per disc on the board, the file ends with the document.
void TestEndgameCli::svgIsWellFormed() {
  const QString out = dir_.filePath("board.svg");
  const Run r = RunCli({"show", kPassGame, "--svg", out});
  QCOMPARE(r.status, 0);
  QVERIFY(r.out.contains("● black 4   ○ white 16"));
  QFile f(out);
  QVERIFY(f.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&f);
  int discs = 0, elements = 0;
  QString root;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (elements++ == 0) {
      root = xml.name().toString();
      QCOMPARE(xml.namespaceUri().toString(), QStringLiteral("http://www.w3.org/2000/svg"));
    }
    const QString fill = xml.attributes().value("fill").toString();
    if (xml.name() == QLatin1String("circle") && (fill == "#000000" || fill == "#ffffff")) ++discs;
  }
  QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
  QCOMPARE(root, QStringLiteral("svg"));
  QCOMPARE(discs, 20);
}

void TestEndgameCli::badInput_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<int>("status");
  QTest::addColumn<QString>("message");
  const QString full = QString(kFfo40);
  QTest::newRow("short board") << QStringList{"solve", "--position", "XO-"} << 1
                               << "the board has 3 squares";
  QTest::newRow("bad character") << QStringList{"solve", "--position",
                                                QString(full).replace(2, 1, "Q") + " X"}
                                 << 1 << "character 3 (square c1)";
  QTest::newRow("no side") << QStringList{"solve", "--position", full} << 1 << "side to move";
  QTest::newRow("bad side") << QStringList{"solve", "--position", full + " Z"} << 1
                            << "must be X or O";
  QTest::newRow("too many empties")
      << QStringList{"solve", "d3"} << 1 << "59 empty squares, more than the limit of 24";
  QTest::newRow("limit lowered") << QStringList{"solve", "--position", full + " X", "--max-empties",
                                                "19"}
                                 << 1 << "20 empty squares, more than the limit of 19";
  QTest::newRow("limit not a number")
      << QStringList{"solve", "d3", "--max-empties", "many"} << 2 << "not a number";
  QTest::newRow("depth out of range")
      << QStringList{"solve", "d3", "--depth", "0"} << 1 << "--depth";
  QTest::newRow("depth not a number")
      << QStringList{"solve", "d3", "--depth", "deep"} << 2 << "not a number";
  // A depth that reaches the end of the game is an exact solution, held to
  // --max-empties; a deeper estimate than the machine finishes is refused.
  QTest::newRow("depth to the end of the opening")
      << QStringList{"solve", "", "--depth", "60"} << 1
      << "--depth 60 reaches the end of the game from 60 empty squares, which is an exact "
         "solution, and 60 empty squares are more than the limit of 24";
  QTest::newRow("depth to the end, limit lowered")
      << QStringList{"solve", "--position", full + " X", "--depth", "20", "--max-empties", "19"}
      << 1 << "more than the limit of 19";
  QTest::newRow("estimate too deep")
      << QStringList{"solve", "--best", "", "--depth", "15"} << 1
      << "--depth 15 is deeper than an estimate can search in reasonable time: at most 14 moves";
  QTest::newRow("estimate too deep for an endgame")
      << QStringList{"solve", "--position", full + " X", "--depth", "19"} << 1
      << "at most 14 moves, each move more taking several times as long; the position has 20 "
         "empty squares, which are solved exactly without --depth";
  QTest::newRow("review too deep") << QStringList{"review", kLostGame, "--json", "--depth", "13"}
                                   << 1 << "--depth 13 is deeper than a review can search";
  QTest::newRow("empty position") << QStringList{"solve", "--position", ""} << 1
                                  << "the position is empty";
  QTest::newRow("game and position")
      << QStringList{"solve", "d3", "--position", full + " X"} << 2 << "either GAME or --position";
  QTest::newRow("nothing to solve") << QStringList{"solve"} << 2 << "GAME is missing";
  QTest::newRow("illegal move") << QStringList{"solve", "d3d4"} << 1 << "move 2";
  QTest::newRow("review with -o and --json")
      << QStringList{"review", "d3", "-o", "x.html", "--json"} << 2 << "not both";
  QTest::newRow("review without -o")
      << QStringList{"review", "d3"} << 2 << "-o REPORT.html is missing";
  QTest::newRow("exact out of range")
      << QStringList{"review", "d3", "-o", "x.html", "--exact", "30"} << 1
      << "out of range (0 to 24)";
  QTest::newRow("review depth out of range")
      << QStringList{"review", "d3", "--json", "--depth", "0"} << 1
      << "--depth 0 is out of range (1 to 60)";
  QTest::newRow("pupil's colour not a colour")
      << QStringList{"review", "d3", "-o", "x.html", "--human", "red"} << 2
      << "--human \"red\" is not black or white";
  QTest::newRow("level out of range") << QStringList{"review", "d3", "-o", "x.html", "--level", "4"}
                                      << 1 << "level 4 is out of range (0 to 3)";
  QTest::newRow("level not a level")
      << QStringList{"review", "d3", "-o", "x.html", "--level", "all"} << 2
      << "level \"all\" is not a level";
  QTest::newRow("report into a directory")
      << QStringList{"review", "d3", "-o", "/tmp"} << 1 << "it is a directory";
  QTest::newRow("report into a missing folder")
      << QStringList{"review", "d3", "-o", "/nonexistent-ranvel/r.html"} << 1
      << "/nonexistent-ranvel/r.html: cannot write";
  // A device is not a file: refused before the work, as a pipe is.
  QTest::newRow("report onto a device")
      << QStringList{"review", "d3", "-o", "/dev/full"} << 1
      << "/dev/full: is not a regular file (a pipe, socket or device); -o is written to a file";
  QTest::newRow("picture onto a device")
      << QStringList{"show", "d3", "--svg", "/dev/null"} << 1 << "/dev/null: is not a regular file";
  QTest::newRow("svg into a missing folder")
      << QStringList{"show", "d3", "--svg", "/nonexistent-ranvel/b.svg"} << 1
      << "/nonexistent-ranvel/b.svg: cannot write";
}

// On a terminal, a solution that takes more than a second shows a progress
// line from the start: the moves done of the position's legal moves (never
// "0 of 0") and a bar that turns while the first move is still searched.
// Read through script(1), which gives the tool a terminal; stopped once seen.
void TestEndgameCli::solveProgressOnTerminal() {
  const QString script = QStandardPaths::findExecutable("script");
  if (script.isEmpty()) QSKIP("script(1) is not installed");
  // 22 empty squares: several seconds of search.
  const QString game =
      "c4c3d3e3f3c5c6f5b5a5a4a6c2a3f2b3d2d1c1g3e1f1e2b1d6d7f4b6f6e6e7e8f7f8d8c8b4c7";
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(script, {"-qfc", QStringLiteral("'%1' solve %2").arg(RANVEL_CLI, game), "/dev/null"});
  QVERIFY(p.waitForStarted());
  static const QRegularExpression line(R"(solving: (\d+) of (\d+) moves done, [\d.]+ s ([|/\\-]))");
  QByteArray seen;
  QSet<QString> turns;
  QElapsedTimer t;
  t.start();
  while (turns.size() < 2 && t.elapsed() < 30000 && p.state() == QProcess::Running) {
    p.waitForReadyRead(200);
    seen += p.readAll();
    turns.clear();
    for (const QByteArray& part : seen.split('\r')) {
      const QRegularExpressionMatch m = line.match(QString::fromUtf8(part));
      if (!m.hasMatch()) continue;
      QVERIFY2(m.captured(2).toInt() > 0, part.constData());
      QVERIFY(m.captured(1).toInt() <= m.captured(2).toInt());
      turns.insert(m.captured(3));
    }
  }
  p.kill();
  p.waitForFinished();
  QVERIFY2(turns.size() >= 2, seen.constData());
}

// An output named through a symbolic link is written into the file the link
// names: the link stays, and the file keeps its permissions.
void TestEndgameCli::outputThroughLink() {
  QTemporaryDir dir;
  const QByteArray d = QFile::encodeName(dir.path()) + "/";
  QFile real(dir.filePath("real.svg"));
  QVERIFY(real.open(QIODevice::WriteOnly));
  real.write("old");
  real.close();
  QCOMPARE(::chmod(d + "real.svg", 0640), 0);
  QCOMPARE(::symlink("real.svg", d + "link.svg"), 0);
  const Run svg = RunCli({"show", kPassGame, "--svg", dir.filePath("link.svg")});
  QVERIFY2(svg.status == 0, svg.err.data());
  QVERIFY(QFileInfo(dir.filePath("link.svg")).isSymLink());
  struct stat info {};
  QCOMPARE(::stat(d + "real.svg", &info), 0);
  QCOMPARE(info.st_mode & 0777, 0640u);
  QVERIFY(real.open(QIODevice::ReadOnly));
  QVERIFY(real.readAll().contains("<svg"));
}

void TestEndgameCli::badInput() {
  QFETCH(QStringList, args);
  QFETCH(int, status);
  QFETCH(QString, message);
  const Run r = RunCli(args);
  QCOMPARE(r.status, status);
  QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.data());
  QVERIFY(r.out.isEmpty());
}

void TestEndgameCli::damagedEvaluation_data() {
  QTest::addColumn<QString>("kind");  // what stands as evaluation.bin beside the program
  QTest::addColumn<QString>("reason");
  QTest::newRow("missing") << "missing"
                           << "@bin/evaluation.bin: cannot be opened: No such file or directory; "
                              "@prefix/share/ranvel/evaluation.bin: cannot be opened: No such "
                              "file or directory";
  QTest::newRow("truncated") << "truncated"
                             << "@bin/evaluation.bin: ";
  QTest::newRow("foreign") << "foreign"
                           << "@bin/evaluation.bin: ";
  QTest::newRow("directory") << "directory"
                             << "@bin/evaluation.bin: cannot be opened: it is a directory";
  QTest::newRow("named pipe") << "fifo"
                              << "@bin/evaluation.bin: cannot be read: it is not a regular file "
                                 "(a named pipe, socket or device)";
  QTest::newRow("device") << "device"
                          << "@bin/evaluation.bin: cannot be read: it is not a regular file";
  QTest::newRow("no permission") << "unreadable"
                                 << "@bin/evaluation.bin: cannot be opened: Permission denied";
}

// A copy of the program beside a missing, damaged or unreadable weight file
// (and none in <prefix>/share/ranvel/): the commands that need the trained
// evaluation fail at once with a message naming each file and its precise
// reason, and the status of a broken installation (3); a small endgame
// solved exactly does not need it.
void TestEndgameCli::damagedEvaluation() {
  QFETCH(QString, kind);
  QFETCH(QString, reason);
  if (kind == "unreadable" && ::geteuid() == 0) QSKIP("root reads any file");
  QFile shipped(QFileInfo(QStringLiteral(RANVEL_CLI)).dir().filePath("evaluation.bin"));
  QVERIFY(shipped.open(QIODevice::ReadOnly));
  const QByteArray bytes = shipped.readAll();
  const QString prefix = dir_.filePath("prefix");
  const QString bin = prefix + "/bin";
  QVERIFY(QDir().mkpath(bin));
  const QString program = bin + "/ranvel-cli";
  QVERIFY(QFile::exists(program) || QFile::copy(QStringLiteral(RANVEL_CLI), program));
  const QString file = bin + "/evaluation.bin";
  const QByteArray path = QFile::encodeName(file);
  QFile::remove(file);
  QDir(file).removeRecursively();
  if (kind == "truncated") QVERIFY(!WriteFile(file, bytes.left(1000)).isEmpty());
  if (kind == "foreign") QVERIFY(!WriteFile(file, QByteArray(bytes.size(), 'x')).isEmpty());
  if (kind == "directory") QVERIFY(QDir().mkpath(file));
  if (kind == "fifo") QCOMPARE(::mkfifo(path.constData(), 0600), 0);
  if (kind == "device") QCOMPARE(::symlink("/dev/zero", path.constData()), 0);
  if (kind == "unreadable") {
    QVERIFY(!WriteFile(file, bytes).isEmpty());
    QCOMPARE(::chmod(path.constData(), 0), 0);
  }
  reason.replace("@bin", bin).replace("@prefix", prefix);
  for (const QStringList& args :
       {QStringList{"solve", "f5", "--depth", "3"}, QStringList{"review", "f5d6", "--json"}}) {
    QProcess p;
    p.start(program, args);
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitCode(), 3);
    QVERIFY2(err.contains("the trained evaluation cannot be read: " + reason), qPrintable(err));
    QVERIFY2(err.contains("the installation is broken"), qPrintable(err));
    QVERIFY(p.readAllStandardOutput().isEmpty());
  }
  QProcess small;
  small.start(program, {"solve", QString(kLostGame).left(104)});
  QVERIFY(small.waitForFinished(60000));
  QCOMPARE(small.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestEndgameCli)
#include "tst_endgame.moc"
