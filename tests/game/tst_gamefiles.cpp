// Saving and loading .log files through Game: the bytes written, the game
// rebuilt by a load, refused files and failed saves. The files are kept in
// memory, except where the disk is what is checked: one save and load of a
// real file, hostile files, unopenable ones and failed saves.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>
#include <csignal>
#include <cstring>
#include <memory>
#include <random>

#include "autoplay.h"
#include "brokenlogs.h"
#include "fakeview.h"
#include "game/files.h"
#include "game/game.h"
#include "gamefixture.h"
#include "memoryfiles.h"
#include "play/gamelog.h"

namespace {
// What a saved and reloaded game must reproduce.
struct Snapshot {
  int board[64];
  int scores[3];
  int moveNumber, activeColor, humanColor, computerColor;
  std::vector<std::vector<int>> records;
  bool hasPictures;
  Piece user, computer;
  int label1, label2;
  TurnState state;

  bool operator==(const Snapshot& o) const {
    return std::equal(board, board + 64, o.board) &&
           std::equal(scores + 1, scores + 3, o.scores + 1) && moveNumber == o.moveNumber &&
           activeColor == o.activeColor && humanColor == o.humanColor &&
           computerColor == o.computerColor && records == o.records &&
           hasPictures == o.hasPictures && user == o.user && computer == o.computer &&
           label1 == o.label1 && label2 == o.label2 && state == o.state;
  }
};

Snapshot Take(const Game& g, const FakeView& v) {
  Snapshot s;
  const GameState& st = g.State();
  std::copy(st.Board, st.Board + 64, s.board);
  std::copy(st.Scores, st.Scores + 3, s.scores);
  s.moveNumber = st.MoveNumber;
  s.activeColor = st.ActiveColor;
  s.humanColor = st.HumanColor;
  s.computerColor = st.ComputerColor;
  for (int k = 1; k <= st.MoveNumber; ++k)
    s.records.emplace_back(st.History[k], st.History[k] + EntryCount(st.History[k]));
  s.hasPictures = v.hasPictures;
  s.user = v.userPicture;
  s.computer = v.computerPicture;
  s.label1 = v.label1;
  s.label2 = v.label2;
  s.state = v.state;
  return s;
}

QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
  return f.readAll();
}

// Lowers every weight of g's level 2 table by by.
void LowerWeights(Game& g, int by) {
  int weights[64];
  for (int i = 0; i < 64; ++i) weights[i] = g.Weights()[i] - by;
  g.SetWeights(weights);
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(f.write(bytes), qint64(bytes.size()));
}
}  // namespace

class TestGameFiles : public QObject {
  Q_OBJECT

 private slots:
  void init();

  void saveWorkedExample();
  void saveComputerOpening();
  void saveDoesNothing_data();
  void saveDoesNothing();
  void roundTrip_data();
  void roundTrip();
  void loadReplacesGameInProgress();
  void loadWithPasses();
  void loadWithHints();
  void brokenFileChangesNothing_data();
  void brokenFileChangesNothing();
  void everySaveLoadsBack();
  void loadFinishedGame_data();
  void loadFinishedGame();
  void hostileFileChangesNothing_data();
  void hostileFileChangesNothing();
  void finishedGameKept();
  void unopenableFileIsSilent();
  void failedSave_data();
  void failedSave();

 private:
  // A new game on files (the memory store unless a test has chosen the disk).
  void NewGameObjects(unsigned seed);
  // Saves to path, resets, loads path back; the calls of the load are kept.
  void SaveResetLoad(const std::string& path);
  // From here on the test's games save and load on the disk.
  void UseDisk();

  std::unique_ptr<QTemporaryDir> dir;
  MemoryFiles memory;
  FileStore* files = &memory;
  std::unique_ptr<FakeView> v;
  std::unique_ptr<PinnedRandom> rnd;
  std::unique_ptr<Game> g;
};

void TestGameFiles::NewGameObjects(unsigned seed) {
  g.reset();
  v = std::make_unique<FakeView>();
  rnd = std::make_unique<PinnedRandom>(seed);
  g = std::make_unique<Game>(*v, *rnd, *files);
  g->UseDefaultWeights();
  g->NewGame();
}

void TestGameFiles::init() {
  dir = std::make_unique<QTemporaryDir>();
  QVERIFY(dir->isValid());
  memory.files.clear();
  files = &memory;
  NewGameObjects(1);
}

void TestGameFiles::UseDisk() {
  files = &DiskFiles();
  NewGameObjects(1);
}

void TestGameFiles::SaveResetLoad(const std::string& path) {
  v->savePath = path;
  v->boxes.clear();
  g->SaveLog();
  QVERIFY(v->boxes.empty());
  g->NewGame();
  v->openPath = path;
  v->calls.clear();
  g->LoadLog();
  QVERIFY(v->boxes.empty());
}

// The one round trip through a real file.
void TestGameFiles::saveWorkedExample() {
  UseDisk();
  g->SetLevel(2);  // 初段 with the built-in weights answers 19 with 18
  v->answers = {Answer::Yes};
  g->Start();
  g->Play(19);
  QCOMPARE(v->log, (std::vector<std::string>{"1 : ● 3 の D", "2 : ○ 3 の C"}));
  const QString path = dir->filePath("worked.log");
  SaveResetLoad(path.toStdString());
  QCOMPARE(ReadBytes(path), QByteArray("2 2\r\n 2 27 19\r\n 2 27 18\r\n"));
  QCOMPARE(v->log, (std::vector<std::string>{"1 : ● 3 の D", "2 : ○ 3 の C"}));
  // The replay animates as play does: the computer's record slides in.
  QCOMPARE(v->Count("SlidePiece 18"), 1);
  QCOMPARE(v->Count("SlidePiece 19"), 0);
  QCOMPARE(g->State().ActiveColor, Black);
  QCOMPARE(v->state, TurnState::UserTurn);
}

void TestGameFiles::saveComputerOpening() {
  v->answers = {Answer::No};
  g->Start();
  v->savePath = "one.log";
  g->SaveLog();
  const QList<QByteArray> lines = QByteArray::fromStdString(memory.files["one.log"]).split('\n');
  QCOMPARE(lines.size(), 3);  // two lines and the empty rest
  QCOMPARE(lines[0], QByteArray("1 1\r"));
  QVERIFY(lines[1].startsWith(" 2 "));
}

void TestGameFiles::saveDoesNothing_data() {
  QTest::addColumn<int>("situation");
  QTest::newRow("user's first turn, MoveNumber 0") << 0;
  QTest::newRow("idle") << 1;
  QTest::newRow("dialog cancelled") << 2;
}

void TestGameFiles::saveDoesNothing() {
  QFETCH(int, situation);
  if (situation == 0) {
    v->answers = {Answer::Yes};
    g->Start();
  }
  if (situation == 2) {
    v->answers = {Answer::No};
    g->Start();
  } else {
    v->savePath = "none.log";
  }
  v->calls.clear();
  g->SaveLog();
  if (situation == 2)
    QCOMPARE(v->calls, std::vector<std::string>{"AskSaveLogPath"});
  else
    QVERIFY(v->calls.empty());
  QVERIFY(memory.files.empty());
}

void TestGameFiles::roundTrip_data() {
  QTest::addColumn<int>("level");
  QTest::addColumn<bool>("userFirst");
  QTest::addColumn<bool>("whiteFirst");  // take back the computer's opening move first
  QTest::addColumn<int>("seed");
  for (int seed = 1; seed <= 8; ++seed) {
    QTest::addRow("user Black, seed %d", seed) << seed % 4 << true << false << seed;
    QTest::addRow("user White, seed %d", seed) << seed % 4 << false << false << seed;
    QTest::addRow("White first, seed %d", seed) << seed % 4 << false << true << seed;
  }
}

void TestGameFiles::roundTrip() {
  QFETCH(int, level);
  QFETCH(bool, userFirst);
  QFETCH(bool, whiteFirst);
  QFETCH(int, seed);
  NewGameObjects(seed);
  g->SetLevel(level);
  std::mt19937 user(seed * 7919);
  v->answers = {userFirst ? Answer::Yes : Answer::No};
  g->Start();
  // A game that White opened: 待った can no longer make one, but logs of
  // such games were written by earlier builds and must still load.
  if (whiteFirst) g->UndoRecord(g->State().ComputerColor);
  // Play to a random point, taking back now and then so that stale records
  // and 戻す lines are left behind.
  const int turns = std::uniform_int_distribution<int>(1, 25)(user);
  for (int t = 0; t < turns; ++t) {
    QVERIFY(!PlayUserTurns(*g, *v, user, 1));
    if (t % 5 == 4) g->TakeBack();
  }
  if (g->State().MoveNumber == 0) QVERIFY(!PlayUserTurns(*g, *v, user, 1));
  if (whiteFirst) {
    int opening[64];
    SetOpeningBoard(opening);
    QVERIFY(IsLegalMove(opening, White, PlacedSquare(g->State().History[1])));
  }
  const Snapshot before = Take(*g, *v);
  SaveResetLoad("game.log");
  const Snapshot after = Take(*g, *v);
  QVERIFY(after == before);
  // One log line per record, numbered 1..n, without 戻す lines.
  QCOMPARE(int(v->log.size()), before.moveNumber);
  for (int k = 1; k <= before.moveNumber; ++k) {
    const QString line = QString::fromStdString(v->log[k - 1]);
    QVERIFY2(line.startsWith(QString::number(k) + " : "), qPrintable(line));
    QVERIFY(!line.contains("戻す"));
  }
  const GameLogResult parsed = ParseGameLog(memory.files["game.log"]);
  QVERIFY2(parsed.ok(), parsed.error.c_str());
  QCOMPARE(parsed.log.FirstMover, whiteFirst ? White : Black);
  // The loaded game takes back as the saved one would have.
  g->TakeBack();
  const Snapshot loadedBack = Take(*g, *v);
  NewGameObjects(seed);
  // Rebuild the saved game by hand and take back there too.
  GameState& st = GameFixture::State(*g);
  st.HumanColor = before.humanColor;
  st.ComputerColor = before.computerColor;
  std::copy(before.board, before.board + 64, st.Board);
  std::copy(before.scores, before.scores + 3, st.Scores);
  st.MoveNumber = before.moveNumber;
  st.ActiveColor = before.activeColor;
  for (int k = 1; k <= before.moveNumber; ++k)
    std::copy(before.records[k - 1].begin(), before.records[k - 1].end(), st.History[k]);
  g->TakeBack();
  QVERIFY(std::equal(st.Board, st.Board + 64, loadedBack.board));
  QCOMPARE(st.Scores[White], loadedBack.scores[White]);
  QCOMPARE(st.Scores[Black], loadedBack.scores[Black]);
  QCOMPARE(st.Scores[White] + st.Scores[Black], DiscCount(st));
}

void TestGameFiles::loadWithPasses() {
  // Either side passes only without a legal move, also 初段 with a table of
  // lowered weights. Play such games to their end, saving after every user
  // turn; each file must load back to the same game.
  int saves = 0, computerPasses = 0, userPasses = 0;
  // Odd seeds lower the weights, even seeds keep them so that the user runs
  // out of moves now and then.
  for (int seed = 1; seed <= 200 && (saves < 30 || computerPasses < 5 || userPasses < 2); ++seed) {
    NewGameObjects(seed);
    if (seed % 2) LowerWeights(*g, 20);  // one flip in the centre scores -2
    g->SetLevel(2);
    v->answers = {seed % 4 < 2 ? Answer::Yes : Answer::No};
    g->Start();
    std::mt19937 user(seed);
    while (!PlayUserTurns(*g, *v, user, 1)) {
      const int n = g->State().MoveNumber;
      if (IsPass(g->State().History[n])) {
        QVERIFY(!HasLegalMove(g->State().Board, g->State().ComputerColor));
        ++computerPasses;
      }
      if (n >= 2 && IsPass(g->State().History[n - 1])) ++userPasses;
      const Snapshot before = Take(*g, *v);
      SaveResetLoad("passes.log");
      QVERIFY(Take(*g, *v) == before);
      ++saves;
    }
    QCOMPARE(ResultBoxes(*v), 1);
  }
  qDebug() << saves << "saves," << computerPasses << "computer passes," << userPasses
           << "passes before the computer's turn";
  QVERIFY(saves >= 30);
  QVERIFY(computerPasses >= 5);
  QVERIFY(userPasses >= 2);
}

void TestGameFiles::loadReplacesGameInProgress() {
  v->answers = {Answer::No};
  g->Start();
  std::mt19937 user(4);
  PlayUserTurns(*g, *v, user, 5);
  memory.files["w.log"] = "2 2\r\n 2 27 19\r\n 2 27 18\r\n";
  v->openPath = "w.log";
  // The log asks before it replaces the game; No keeps the game as it was.
  const std::vector<std::string> played = v->log;
  const int moves = g->State().MoveNumber;
  v->boxes.clear();
  v->answers = {Answer::No};
  g->LoadLog();
  QCOMPARE(v->boxes.size(), size_t(1));
  QCOMPARE(v->boxes.front().caption, std::string("ログのロード"));
  QCOMPARE(v->boxes.front().kind, MessageKind::Caution);
  QCOMPARE(v->log, played);
  QCOMPARE(g->State().MoveNumber, moves);
  QCOMPARE(g->State().HumanColor, White);
  v->answers = {Answer::Yes};
  g->LoadLog();
  QCOMPARE(v->log, (std::vector<std::string>{"1 : ● 3 の D", "2 : ○ 3 の C"}));
  int expected[64];
  SetOpeningBoard(expected);
  expected[19] = Black, expected[18] = White;
  QVERIFY(std::equal(expected, expected + 64, g->State().Board));
  QCOMPARE(g->State().Scores[Black], 3);
  QCOMPARE(g->State().Scores[White], 3);
  QCOMPARE(g->State().MoveNumber, 2);
  QCOMPARE(g->State().HumanColor, Black);
  QCOMPARE(g->State().ComputerColor, White);
  QCOMPARE(PieceName(v->userPicture), "b");
  QCOMPARE(PieceName(v->computerPicture), "w");
  for (int s = 0; s < 64; ++s) {
    const int c = g->State().Board[s];
    QCOMPARE(PieceName(v->cell[s]), c == White ? "white" : c == Black ? "black" : "green");
  }
}

void TestGameFiles::loadWithHints() {
  g->SetHints(true);
  memory.files["h.log"] = "2 2\r\n 2 27 19\r\n 2 27 18\r\n";
  v->openPath = "h.log";
  v->calls.clear();
  g->LoadLog();
  // The user's markers and values come after the replay, then the marker.
  QCOMPARE(v->calls.back(), std::string("ShowTurnState UserTurn 0"));
  QVERIFY(v->Count("DrawHintNumber") > 0);
  for (int s = 0; s < 64; ++s)
    QCOMPARE(v->cell[s] == Piece::h, IsLegalMove(g->State().Board, Black, s));
  QCOMPARE(g->State().ActiveColor, Black);
}

void TestGameFiles::brokenFileChangesNothing_data() { AddBrokenLogRows(); }

void TestGameFiles::brokenFileChangesNothing() {
  QFETCH(QByteArray, text);
  QFETCH(QString, reason);
  // A game in progress with some log lines.
  v->answers = {Answer::Yes};
  g->Start();
  std::mt19937 user(11);
  PlayUserTurns(*g, *v, user, 3);
  memory.files["broken.log"] = text.toStdString();
  auto state = std::make_unique<GameState>(g->State());
  const std::vector<int> weights(g->Weights(), g->Weights() + 64);
  const int level = g->Level();
  const Snapshot before = Take(*g, *v);
  const std::vector<std::string> log = v->log;
  v->calls.clear();
  v->openPath = "broken.log";
  g->LoadLog();
  QCOMPARE(v->calls.size(), size_t(2));
  QCOMPARE(v->calls[0], std::string("AskOpenLogPath"));
  QCOMPARE(v->boxes.back().caption, std::string("Ranvel"));
  QCOMPARE(v->boxes.back().kind, MessageKind::Error);
  const QString shown = QString::fromStdString(v->boxes.back().text);
  QVERIFY(shown.startsWith("正しい対戦ログではありません。"));
  QVERIFY2(shown.contains(reason), qPrintable(shown));
  QVERIFY(std::memcmp(state.get(), &g->State(), sizeof(GameState)) == 0);
  QVERIFY(std::equal(weights.begin(), weights.end(), g->Weights()));
  QCOMPARE(g->Level(), level);
  QVERIFY(Take(*g, *v) == before);
  QCOMPARE(v->log, log);
}

void TestGameFiles::everySaveLoadsBack() {
  // Random games through the real Game: both colours, White first after a
  // take-back of the computer's opening, take-backs, level and hint changes,
  // and tables that make "初段" pass while it has moves. At every user turn
  // the game is saved and loaded back in its place, and play goes on from the
  // loaded game; the load must give the same board, scores, records and log
  // lines.
  int saves = 0, takeBacks = 0, computerPasses = 0;
  for (int seed = 1; seed <= 40; ++seed) {
    NewGameObjects(seed);
    std::mt19937 user(seed * 31);
    auto chance = [&](int percent) {
      return std::uniform_int_distribution<int>(0, 99)(user) < percent;
    };
    if (seed % 3 == 0) LowerWeights(*g, 20);
    g->SetLevel(seed % 4);
    g->SetHints(chance(30));
    v->answers = {seed % 2 ? Answer::Yes : Answer::No};
    g->Start();
    // The log list the game should show: play adds a line, take-back's
    // "戻す" line removes the record's line.
    std::vector<std::string> lines;
    size_t seen = 0;
    if (seed % 4 == 2) g->TakeBack();  // user White takes back the opening
    auto follow = [&] {
      for (; seen < v->log.size(); ++seen) {
        if (v->log[seen].find("戻す") != std::string::npos)
          lines.pop_back();
        else
          lines.push_back(v->log[seen]);
      }
    };
    for (int turn = 0; turn < 200; ++turn) {
      if (g->State().ActiveColor != g->State().HumanColor) break;  // the game ended
      follow();
      if (g->State().MoveNumber > 0) {
        const Snapshot before = Take(*g, *v);
        SaveResetLoad("every.log");
        QVERIFY(Take(*g, *v) == before);
        QCOMPARE(v->log, lines);
        const GameLogResult parsed = ParseGameLog(memory.files["every.log"]);
        QVERIFY2(parsed.ok(), parsed.error.c_str());
        QVERIFY(!parsed.log.Over);
        seen = v->log.size();
        ++saves;
        const int n = g->State().MoveNumber;
        if (IsPass(g->State().History[n])) {
          QVERIFY(!HasLegalMove(g->State().Board, g->State().ComputerColor));
          ++computerPasses;
        }
      }
      if (chance(10)) g->SetLevel(std::uniform_int_distribution<int>(0, 3)(user));
      if (chance(10)) {
        g->SetHints(!g->HintsOn());
      }
      if (chance(15)) {
        g->TakeBack();
        ++takeBacks;
        continue;
      }
      PlayUserTurns(*g, *v, user, 1);
    }
  }
  qDebug() << saves << "saves," << takeBacks << "take-backs," << computerPasses
           << "computer passes";
  QVERIFY(saves > 500);
  QVERIFY(computerPasses > 5);
}

void TestGameFiles::loadFinishedGame_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<bool>("ends");
  QTest::newRow("two passes") << "over-two-passes.log" << true;
  QTest::newRow("full board") << "over-full-board.log" << true;
  QTest::newRow("wipeout") << "over-wipeout.log" << true;
  QTest::newRow("user's pass before the last move") << "user-pass-before-last.log" << true;
  QTest::newRow("records after the end") << "record-after-end.log" << false;
}

// A log of a finished game replays whole and then ends as a game ends: the
// result box, then the idle state. One that went on past an end continues.
void TestGameFiles::loadFinishedGame() {
  QFETCH(QString, file);
  QFETCH(bool, ends);
  UseDisk();
  const QString path = QStringLiteral(RANVEL_LOG_CORPUS "/") + file;
  const GameLogResult parsed = ParseGameLog(ReadBytes(path).toStdString());
  QVERIFY2(parsed.ok(), parsed.error.c_str());
  int discsAtResult = 0;
  v->onMessageBox = [&](const MessageBoxCall& box) {
    if (IsResultBox(box)) discsAtResult = DiscCount(g->State());
  };
  v->openPath = path.toStdString();
  v->calls.clear();
  g->LoadLog();
  const int n = int(parsed.log.Records.size());
  QCOMPARE(int(v->log.size()), ends ? 0 : n);  // NewGame clears the list
  QCOMPARE(v->Count("AddLogItem"), n);
  QCOMPARE(ResultBoxes(*v), ends ? 1 : 0);
  if (ends) {
    QVERIFY(discsAtResult > 4);  // shown on the replayed board, before NewGame
    QCOMPARE(g->State().ActiveColor, 0);
    QCOMPARE(v->state, TurnState::Idle);
    g->TakeBack();  // take-back does nothing while idle
    QCOMPARE(g->State().MoveNumber, 0);
  } else {
    QCOMPARE(g->State().ActiveColor, parsed.log.HumanColor);
    QCOMPARE(g->State().MoveNumber, n);
  }
}

void TestGameFiles::hostileFileChangesNothing_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("reason");
  QTest::newRow("/dev/zero") << "/dev/zero"
                             << "普通のファイルではありません";
  QTest::newRow("named pipe with no writer") << "fifo"
                                             << "普通のファイルではありません";
  QTest::newRow("far too large") << "huge"
                                 << "ファイルが大きすぎます";
}

// A device, a pipe or a huge file is refused at once with a message; the
// game in progress stays as it was.
void TestGameFiles::hostileFileChangesNothing() {
  QFETCH(QString, kind);
  QFETCH(QString, reason);
  UseDisk();
  v->answers = {Answer::Yes};
  g->Start();
  std::mt19937 user(5);
  PlayUserTurns(*g, *v, user, 3);
  std::string path = dir->filePath("x.log").toStdString();
  if (kind == "fifo") QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
  if (kind == "huge") {
    WriteBytes(QString::fromStdString(path), "2 0\r\n");
    QCOMPARE(::truncate(path.c_str(), 1LL << 34), 0);
  }
  if (kind.startsWith("/")) path = kind.toStdString();
  const Snapshot before = Take(*g, *v);
  const std::vector<std::string> log = v->log;
  v->openPath = path;
  v->boxes.clear();
  g->LoadLog();
  QCOMPARE(v->boxes.size(), size_t(1));
  const QString shown = QString::fromStdString(v->boxes.back().text);
  QVERIFY2(shown.startsWith("ログを読み込めませんでした。\n" + reason), qPrintable(shown));
  QVERIFY(Take(*g, *v) == before);
  QCOMPARE(v->log, log);
}

// Whole games to their end, both kinds of ending: the user's move that ends
// the game (the log then ends with the user's record) and the computer's
// turn. While idle after the result, the save icon writes every record of
// the game; loading the file replays it and ends it with the same result
// box. Starting a new game drops the kept game.
void TestGameFiles::finishedGameKept() {
  bool endedByUser = false, endedByComputer = false;
  for (int seed = 1; seed <= 40 && !(endedByUser && endedByComputer); ++seed) {
    NewGameObjects(seed);
    g->SetLevel(seed % 4);
    std::string atEnd;
    MessageBoxCall result;
    v->onMessageBox = [&](const MessageBoxCall& box) {
      if (!IsResultBox(box)) return;
      atEnd = FormatGameLog(g->State().HumanColor, g->State().History, g->State().MoveNumber);
      result = box;
    };
    v->answers = {seed % 2 ? Answer::Yes : Answer::No};
    g->Start();
    std::mt19937 user(seed);
    QVERIFY(PlayUserTurns(*g, *v, user, 80));
    v->onMessageBox = nullptr;
    const GameLogResult parsed = ParseGameLog(atEnd);
    QVERIFY2(parsed.ok(), parsed.error.c_str());
    const int n = int(parsed.log.Records.size());
    (parsed.log.MoverOf(n) == parsed.log.HumanColor ? endedByUser : endedByComputer) = true;

    const std::string path = "finished" + std::to_string(seed) + ".log";
    v->savePath = path;
    g->SaveLog();
    QCOMPARE(memory.files[path], atEnd);
    QCOMPARE(g->State().MoveNumber, 0);  // still idle

    v->boxes.clear();
    v->log.clear();
    v->openPath = path;
    std::vector<std::string> replayed;
    v->onMessageBox = [&](const MessageBoxCall&) { replayed = v->log; };
    g->LoadLog();
    QCOMPARE(v->boxes.size(), size_t(1));
    QCOMPARE(v->boxes[0].text, result.text);
    QCOMPARE(v->boxes[0].kind, result.kind);
    QCOMPARE(int(replayed.size()), n);
    QCOMPARE(g->State().ActiveColor, 0);
    QCOMPARE(g->State().MoveNumber, 0);
    QVERIFY(v->log.empty());
    QCOMPARE(v->state, TurnState::Idle);

    // Answering the start question drops the kept game.
    v->answers = {Answer::Yes};
    g->Start();
    g->NewGame();
    v->calls.clear();
    g->SaveLog();
    QVERIFY(v->calls.empty());
  }
  QVERIFY(endedByUser);
  QVERIFY(endedByComputer);
}

void TestGameFiles::unopenableFileIsSilent() {
  UseDisk();
  v->answers = {Answer::Yes};
  g->Start();
  const Snapshot before = Take(*g, *v);
  for (const QString& path : {dir->filePath("missing.log"), dir->path(), QString()}) {
    v->calls.clear();
    v->openPath = path.toStdString();
    g->LoadLog();
    QCOMPARE(v->calls, std::vector<std::string>{"AskOpenLogPath"});
    QVERIFY(Take(*g, *v) == before);
  }
}

void TestGameFiles::failedSave_data() {
  QTest::addColumn<int>("target");
  QTest::addColumn<QString>("cause");
  QTest::newRow("path under a regular file") << 0 << "見つかりません";
  QTest::newRow("an existing directory") << 1 << "普通のファイルではありません";
  QTest::newRow("file size limit reached, old file kept") << 2 << "ファイルが大きすぎます";
}

void TestGameFiles::failedSave() {
  QFETCH(int, target);
  QFETCH(QString, cause);
  UseDisk();
  v->answers = {Answer::Yes};
  g->Start();
  std::mt19937 user(2);
  PlayUserTurns(*g, *v, user, 4);
  const QByteArray old = "1 1\r\n 2 27 19\r\n";
  QString path;
  if (target == 0) {
    WriteBytes(dir->filePath("plain"), old);
    path = dir->filePath("plain/game.log");
  } else if (target == 1) {
    QVERIFY(QDir(dir->path()).mkdir("folder.log"));
    path = dir->filePath("folder.log");
  } else {
    path = dir->filePath("old.log");
    WriteBytes(path, old);
  }
  const QStringList entries = QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  v->savePath = path.toStdString();
  v->calls.clear();
  const Snapshot before = Take(*g, *v);
  rlimit saved{};
  if (target == 2) {
    // Writes past 20 bytes fail with EFBIG (root included); SIGXFSZ would
    // otherwise end the test.
    std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 20;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
  }
  g->SaveLog();
  if (target == 2) setrlimit(RLIMIT_FSIZE, &saved);
  QCOMPARE(v->boxes.size(), size_t(2));  // the start question, then the error
  QCOMPARE(v->boxes.back().caption, std::string("Ranvel"));
  QCOMPARE(v->boxes.back().kind, MessageKind::Error);
  QVERIFY(
      QString::fromStdString(v->boxes.back().text).startsWith("ログを保存できませんでした。\n"));
  QVERIFY2(QString::fromStdString(v->boxes.back().text).section(QChar(0x0a), 1).contains(cause),
           v->boxes.back().text.c_str());
  QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entries);
  if (target == 0) QCOMPARE(ReadBytes(dir->filePath("plain")), old);
  if (target == 1) QVERIFY(QFileInfo(path).isDir());
  if (target == 2) QCOMPARE(ReadBytes(path), old);
  QVERIFY(Take(*g, *v) == before);
}

QTEST_GUILESS_MAIN(TestGameFiles)
#include "tst_gamefiles.moc"
