// Games played without a window: records, boards and the window's log lines
// from transcripts and from logs, what follows a game, transcripts written
// back, and whole games between levels.
#include <QTest>
#include <algorithm>

#include "play/gamelog.h"
#include "play/match.h"
#include "play/notation.h"
#include "play/playthrough.h"
#include "rules/history.h"

namespace {

// After White's h7 (turn 14) Black has no move and passes; after Black's b3
// neither side can move.
const char* const kPassGame = "e6f6d3d6f5d2d7d8c2g4g6f4d1h7b1b3";
// Nine moves and White has no discs left.
const char* const kWipeOut = "e6f6c4c5b6e7e8f5g5";

// The game of a row: a transcript, or the text of a .log file.
void LoadRow(const QString& game, Playthrough& into) {
  if (game.startsWith("log:")) {
    const GameLogResult parsed = ParseGameLog(game.mid(4).toStdString());
    QVERIFY2(parsed.ok(), parsed.error.c_str());
    into.Load(parsed.log);
  } else {
    QCOMPARE(PlayTranscript(game.toStdString(), into), std::string());
  }
}

QStringList Lines(const Playthrough& game) {
  QStringList lines;
  for (const std::string& line : game.LogLines()) lines << QString::fromStdString(line);
  return lines;
}

bool SameBoard(const Playthrough& a, const Playthrough& b) {
  return std::equal(a.State().Board, a.State().Board + 64, b.State().Board) &&
         a.State().Scores[Black] == b.State().Scores[Black] &&
         a.State().Scores[White] == b.State().Scores[White];
}

int Discs(const Playthrough& game, int colour) {
  return int(std::count(game.State().Board, game.State().Board + 64, colour));
}

}  // namespace

class TestPlay : public QObject {
  Q_OBJECT

 private slots:
  void playthrough_data();
  void playthrough();
  void firstMoverOfAnEmptyLog();
  void transcriptFaults_data();
  void transcriptFaults();
  void wholeGames();
  void levelWithNegativeTableMoves();
};

void TestPlay::playthrough_data() {
  QTest::addColumn<QString>("game");  // a transcript, or "log:" and a .log text
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<int>("black");
  QTest::addColumn<int>("white");
  QTest::addColumn<int>("toMove");  // 0: over
  QTest::addColumn<int>("passing");
  QTest::addColumn<QString>("transcript");  // "!" and the reason when there is none

  QTest::newRow("opening") << "" << QStringList{} << 2 << 2 << int(Black) << 0 << "";
  QTest::newRow("worked example, upper case")
      << " D3 C3\n"
      << QStringList{"1 : ● 3 の D", "2 : ○ 3 の C"} << 3 << 3 << int(Black) << 0 << "d3c3";
  // After h7 Black must pass before anything else happens.
  QTest::newRow("pass owed") << QString(kPassGame).left(28)
                             << QStringList{"13 : ● 1 の D", "14 : ○ 7 の H"} << 4 << 14
                             << int(White) << int(Black) << QString(kPassGame).left(28);
  QTest::newRow("pass in the middle, then over")
      << kPassGame << QStringList{"15 : ● パス", "16 : ○ 1 の B", "17 : ● 3 の B"} << 4 << 16 << 0
      << 0 << kPassGame;
  QTest::newRow("an explicit pa") << QString(kPassGame).insert(28, "pa")
                                  << QStringList{"15 : ● パス", "16 : ○ 1 の B", "17 : ● 3 の B"}
                                  << 4 << 16 << 0 << 0 << kPassGame;
  QTest::newRow("wipe-out") << kWipeOut << QStringList{"8 : ○ 5 の F", "9 : ● 5 の G"} << 13 << 0
                            << 0 << 0 << kWipeOut;
  // The user (White) took back the computer's opening move and moved first.
  QTest::newRow("log, White's move first")
      << "log:1 2\r\n 2 28 20\r\n 2 27 19\r\n"
      << QStringList{"1 : ○ 3 の E", "2 : ● 3 の D"} << 3 << 3 << int(White) << 0
      << "!the game starts with White's move, and a transcript starts with Black";
  // The computer (White) passed although it could move.
  QTest::newRow("log, a pass with a move")
      << "log:2 2\r\n 2 27 19\r\n 0\r\n"
      << QStringList{"1 : ● 3 の D", "2 : ○ パス"} << 4 << 1 << int(Black) << 0
      << "!turn 2 is a pass while white had a legal move, which a transcript "
         "can't show";
}

// The records, board, scores and log lines of a game; what follows it; its
// transcript. A transcript and the log of its records (through the log
// format and back) give the same game, and a game without its log lines the
// same board.
void TestPlay::playthrough() {
  QFETCH(QString, game);
  QFETCH(QStringList, lines);
  QFETCH(int, black);
  QFETCH(int, white);
  QFETCH(int, toMove);
  QFETCH(int, passing);
  QFETCH(QString, transcript);
  Playthrough p;
  LoadRow(game, p);
  const GameState& st = p.State();
  QCOMPARE(int(p.LogLines().size()), p.Records());
  QCOMPARE(Lines(p).mid(p.Records() - lines.size()), lines);
  QCOMPARE(st.Scores[Black], black);
  QCOMPARE(st.Scores[White], white);
  QCOMPARE(Discs(p, Black), black);
  QCOMPARE(Discs(p, White), white);
  for (int k = 1; k <= p.Records(); ++k)
    if (k > 1) QCOMPARE(p.MoverOf(k), Opponent(p.MoverOf(k - 1)));
  const Outlook o = OutlookOf(p);
  QCOMPARE(o.over, toMove == 0);
  QCOMPARE(o.toMove, toMove);
  QCOMPARE(o.passing, passing);

  std::string reason;
  const std::optional<std::string> written = TranscriptOf(p, &reason);
  if (transcript.startsWith('!')) {
    QVERIFY(!written);
    QCOMPARE(QString::fromStdString(reason), transcript.mid(1));
  } else {
    QVERIFY(written);
    QCOMPARE(QString::fromStdString(*written), transcript);
  }

  if (!game.startsWith("log:")) {
    // The user's colour that makes the log end with the computer's turn.
    const int human = p.Records() == 0 || IsGameOver(st) ? Black : Opponent(p.MoverOf(p.Records()));
    const GameLogResult parsed = ParseGameLog(FormatGameLog(human, st.History, p.Records()));
    QVERIFY2(parsed.ok(), parsed.error.c_str());
    Playthrough loaded;
    loaded.Move(Black, 19);  // replaced by the log
    loaded.Load(parsed.log);
    QCOMPARE(loaded.Records(), p.Records());
    QVERIFY(SameBoard(loaded, p));
    QCOMPARE(Lines(loaded), Lines(p));
    for (int k = 1; k <= p.Records(); ++k) QCOMPARE(loaded.MoverOf(k), p.MoverOf(k));
  }
  Playthrough silent(/*keepLog=*/false);
  LoadRow(game, silent);
  QVERIFY(SameBoard(silent, p));
  QVERIFY(silent.LogLines().empty());
  silent.Reset();
  QCOMPARE(silent.Records(), 0);
  QCOMPARE(silent.State().Scores[Black], 2);
  QCOMPARE(silent.State().Board[27], White);
}

// A log with no records gives the user the move, whatever the user's colour.
void TestPlay::firstMoverOfAnEmptyLog() {
  const GameLogResult parsed = ParseGameLog("1 0\r\n");
  QVERIFY(parsed.ok());
  Playthrough p;
  p.Load(parsed.log);
  QCOMPARE(OutlookOf(p, parsed.log.HumanColor).toMove, int(White));
  QCOMPARE(OutlookOf(p).toMove, int(Black));
}

void TestPlay::transcriptFaults_data() {
  QTest::addColumn<QString>("transcript");
  QTest::addColumn<QString>("fault");
  QTest::addColumn<int>("played");  // records kept from before the fault
  QTest::newRow("illegal")
      << "d3d4"
      << "transcript: move 2 \"d4\" (character 3) is not a legal move for white" << 1;
  QTest::newRow("off the board") << "d3 c3 i9"
                                 << "transcript: move 3 \"i9\" (character 7) is not a square a1-h8 "
                                    "(or \"pa\" for a pass)"
                                 << 2;
  QTest::newRow("half a square") << "d3c"
                                 << "transcript: move 2 \"c\" (character 3) is incomplete: a "
                                    "square is a letter a-h and a digit 1-8"
                                 << 1;
  QTest::newRow("pass with a move") << "d3pa"
                                    << "transcript: move 2 \"pa\" (character 3): white has a legal "
                                       "move and cannot pass"
                                    << 1;
  QTest::newRow("after the end") << QString(kWipeOut) + "a1"
                                 << "transcript: move 10 \"a1\" (character 19): the game is "
                                    "already over"
                                 << 9;
  QTest::newRow("unprintable") << "d3\x01x"
                               << "transcript: move 2 (character 3) is not a square a1-h8 (or "
                                  "\"pa\" for a pass)"
                               << 1;
}

// A transcript that can't be played names its first fault and keeps the
// moves before it.
void TestPlay::transcriptFaults() {
  QFETCH(QString, transcript);
  QFETCH(QString, fault);
  QFETCH(int, played);
  Playthrough p;
  QCOMPARE(QString::fromStdString(PlayTranscript(transcript.toStdString(), p)), fault);
  QCOMPARE(p.Records(), played);
}

// Whole games between levels: reproducible from the game's seed, played to
// the end by the game's end test, each game of a match with its own seed.
void TestPlay::wholeGames() {
  int weights[64];
  for (int s = 0; s < 64; ++s) weights[s] = (s * 37) % 23 - 5;
  Playthrough a(false), b(false);
  PlayGame(a, {1, weights}, {2, weights}, GameSeed(7, 0));
  PlayGame(b, {1, weights}, {2, weights}, GameSeed(7, 0));
  QVERIFY(a.Records() > 0);
  QCOMPARE(b.Records(), a.Records());
  for (int k = 1; k <= a.Records(); ++k)
    QVERIFY(SameRecord(a.State().History[k], b.State().History[k]));
  QVERIFY(IsGameOver(a.State()));
  QVERIFY(OutlookOf(a).over);
  QVERIFY(GameSeed(7, 0) != GameSeed(7, 1) && GameSeed(7, 0) != GameSeed(8, 0));

  QList<int> calls;
  const MatchResult r = RunMatch(1, 3, 40, 7, weights, [&calls](int done) { calls << done; });
  QCOMPARE(calls.size(), 40);
  QCOMPARE(calls.first(), 1);
  QCOMPARE(calls.last(), 40);
  QCOMPARE(r.black.wins + r.black.draws + r.black.losses, 40);
  QCOMPARE(r.black.wins, r.white.losses);
  QCOMPARE(r.black.draws, r.white.draws);
  QVERIFY(r.black.discs + r.white.discs <= 40 * 64);
  QVERIFY(r.black.wins > 0 && r.white.wins > 0);  // the games differ
  const MatchResult again = RunMatch(1, 3, 40, 7, weights);
  QCOMPARE(again.black.discs, r.black.discs);
  QCOMPARE(again.white.wins, r.white.wins);
}

// A table whose every move scores below 1 passes although it can move; its
// opponent moves on until neither side can, and wins every game.
// 初段 with a table whose every move scores below 1 still plays (it used to
// pass and lose every game): its choices rank the moves as a table of zeros
// does, which beats 初心者 now and then.
void TestPlay::levelWithNegativeTableMoves() {
  int weights[64];
  std::fill(weights, weights + 64, -1000);
  const MatchResult r = RunMatch(2, 0, 6, 1, weights);
  QCOMPARE(r.black.wins + r.black.draws + r.black.losses, 6);
  QVERIFY(r.black.wins > 0);
}

QTEST_APPLESS_MAIN(TestPlay)
#include "tst_play.moc"
