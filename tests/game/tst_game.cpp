// The turn flow and move playback of Game, run against a recording view.
#include <QTest>
#include <memory>
#include <random>

#include "autoplay.h"
#include "fakeview.h"
#include "game/game.h"
#include "gamefixture.h"
#include "rules/history.h"

// Drives Game through its entry points and checks both the calls it makes on the recording
// FakeView, often as exact strings in exact order, and the GameState it leaves behind. Each test
// starts from the idle game built by init; Start then answers the question of who goes first, or
// UserTurnOn puts a chosen board at the user's turn. Setup is recorded as well, so tests clear
// v->calls just before the action they measure. The computer's reply runs inside the user's own
// call, so checks can follow that call directly. The last test plays whole random games, with
// callbacks that check scores and result box at the moment the game shows them.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(MessageKind)

class TestGame : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before every test function and again before every data row, so no state
  // passes from one row to the next.
  void init();

  void newGameCalls();
  // Qt Test pairs a slot with the slot of the same name plus _data, which fills the table; the
  // test then runs once per row. Renaming one without the other breaks the pair.
  void start_data();
  void start();

  void playRecord_data();
  void playRecord();
  void passRecordAddsOneLine();
  void undoAtZeroDoesNothing();
  void takeBackLogLines();
  void takeBackAtFirstTurn();
  void takeBackOfComputerOpening();

  void userMoveEndsGame_data();
  void userMoveEndsGame();
  void bothSidesPass_data();
  void bothSidesPass();
  void passRefused();
  void finalResult_data();
  void finalResult();

  void computerTurnWithHints();
  void hintsDuringUserTurn();
  void hintsWhileIdle_data();
  void hintsWhileIdle();
  void levelChangeRedrawsValues_data();
  void levelChangeRedrawsValues();

  void cursor_data();
  void cursor();
  void clickOutsideBoardIgnored_data();
  void clickOutsideBoardIgnored();
  void quit();
  void keysAskBeforeEndingAGame_data();
  void keysAskBeforeEndingAGame();
  void historyFullEndsGame();

  void wholeGames_data();
  void wholeGames();

 private:
  // Starts a game with the given answer and clears the record.
  void Start(Answer answer);
  // Puts the game at the user's turn on a fixture board.
  void UserTurnOn(const std::string& diagram, int human, int moveNumber);
  // Holds only when the game is at rest, idle or at the user's turn. A failed QCOMPARE in here
  // returns from this helper alone: the failure is recorded, but the calling test carries on with
  // its next line.
  void CheckViewMatchesBoard();

  // The game keeps using the view it was built on, so g is declared last and therefore destroyed
  // first.
  std::unique_ptr<FakeView> v;
  std::unique_ptr<PinnedRandom> rnd;
  std::unique_ptr<Game> g;
};

void TestGame::init() {
  v = std::make_unique<FakeView>();
  rnd = std::make_unique<PinnedRandom>(7);
  g = std::make_unique<Game>(*v, *rnd);
  g->UseDefaultWeights();
  // Leaves the game idle with the opening discs set. The calls this makes stay in the view, which
  // is why tests clear the record before measuring.
  g->NewGame();
}

void TestGame::Start(Answer answer) {
  // The answer has to be queued before Start runs, because the game asks its question during that
  // call and goes straight on with the reply.
  v->answers = {answer};
  v->calls.clear();
  g->Start();
}

void TestGame::UserTurnOn(const std::string& diagram, int human, int moveNumber) {
  SetUserTurn(*g, diagram, human, moveNumber);
  v->calls.clear();
  // Boxes are kept apart from calls, so both are emptied; tests that count boxes or read boxes[0]
  // depend on it.
  v->boxes.clear();
}

void TestGame::CheckViewMatchesBoard() {
  for (int s = 0; s < 64; ++s) {
    const int c = g->State().Board[s];
    const Piece shown = v->cell[s];
    if (c == White) QCOMPARE(PieceName(shown), "white");
    if (c == Black) QCOMPARE(PieceName(shown), "black");
    if (c == Empty) {
      // A marker is expected only while hints are on, it is the user's turn and the square is
      // legal for the user. An idle game has ActiveColor 0, so all its empty squares must be plain
      // green.
      const bool marker = g->HintsOn() && g->State().ActiveColor == g->State().HumanColor &&
                          IsLegalMove(g->State().Board, g->State().HumanColor, s);
      QCOMPARE(PieceName(shown), marker ? "h" : "green");
    }
  }
  // The first label belongs to the user and the second to the computer, whichever colours they
  // play.
  QCOMPARE(v->label1, g->State().Scores[g->State().HumanColor]);
  QCOMPARE(v->label2, g->State().Scores[g->State().ComputerColor]);
}

void TestGame::newGameCalls() {
  v->calls.clear();
  g->NewGame();
  // The whole sequence is compared, 73 calls in all: the picture reset, 64 green squares, then the
  // four discs and the labels, log, turn state and colour pictures. The discs must come after the
  // green pass or they would be painted over.
  std::vector<std::string> expected{"ResetDemoPicture"};
  for (int s = 0; s < 64; ++s) expected.push_back("PutPicture " + std::to_string(s) + " green");
  for (const char* c :
       {"PutPicture 27 white", "PutPicture 36 white", "PutPicture 35 black", "PutPicture 28 black",
        "SetScoreLabels 2 2", "ClearLog", "ShowTurnState Idle 0", "ClearColourPictures"})
    expected.push_back(c);
  QCOMPARE(v->calls, expected);
  QCOMPARE(g->State().ActiveColor, 0);
  QCOMPARE(g->State().MoveNumber, 0);
  // Before the first game no click on the board does anything.
  for (int s : {19, 26, 37, 44, 20}) g->Play(s);
  QCOMPARE(g->State().MoveNumber, 0);
}

void TestGame::start_data() {
  // Answer can be a column type because of the metatype declaration at the top. The column name
  // and type must match the QFETCH in the test exactly, or the run aborts.
  QTest::addColumn<Answer>("answer");
  QTest::addColumn<int>("human");
  QTest::addColumn<QString>("pictures");
  QTest::addColumn<QStringList>("states");
  QTest::addColumn<int>("moveNumber");
  QTest::newRow("yes: user is Black")
      << Answer::Yes << Black << "SetColourPictures b w"
      << QStringList{"ShowTurnState Starting 0", "ShowTurnState UserTurn 0"} << 0;
  // Only one record exists when the user's turn comes, and the user is White, so from here on the
  // user's moves have even record numbers.
  QTest::newRow("no: computer is Black")
      << Answer::No << White << "SetColourPictures w b"
      << QStringList{"ShowTurnState Starting 0", "ShowTurnState ComputerFirst 0",
                     "ShowTurnState ComputerTurn 1", "ShowTurnState UserTurn 0"}
      << 1;
}

void TestGame::start() {
  QFETCH(Answer, answer);
  QFETCH(int, human);
  QFETCH(QString, pictures);
  QFETCH(QStringList, states);
  QFETCH(int, moveNumber);
  Start(answer);
  // The opening calls have the same order in both rows: the state, the question, then the colour
  // pictures, which depend on the answer. What follows differs, so it is checked by kind further
  // down.
  const std::vector<std::string> first(v->calls.begin(), v->calls.begin() + 3);
  const std::vector<std::string> expected{"ShowTurnState Starting 0",
                                          "MessageBox 先に行きますか？|始めましょう|Question",
                                          pictures.toStdString()};
  QCOMPARE(first, expected);
  QStringList stateCalls;
  for (const std::string& c : v->Matching("ShowTurnState")) stateCalls << QString::fromStdString(c);
  QCOMPARE(stateCalls, states);
  QCOMPARE(g->State().HumanColor, human);
  // ActiveColor equals the user's colour in both rows, since Start returns only after a computer
  // opening has been played out.
  QCOMPARE(g->State().ComputerColor, Opponent(human));
  QCOMPARE(g->State().ActiveColor, human);
  QCOMPARE(g->State().MoveNumber, moveNumber);
  if (human == White) {
    // The computer (Black) moved at once: record 1, marked ●, slid in and
    // turned four times, under the hourglass.
    QCOMPARE(v->log.size(), size_t(1));
    QVERIFY(QString::fromStdString(v->log[0]).startsWith("1 : ● "));
    // The computer's choice is not fixed by the test, so its square is read back from record 1 and
    // the drawing calls are matched against that.
    const int placed = PlacedSquare(g->State().History[1]);
    QCOMPARE(v->Count("SlidePiece " + std::to_string(placed)), 1);
    QCOMPARE(v->Count("DrawCell " + std::to_string(placed) + " 2"), 4);
    QCOMPARE(v->Matching("SetCursor"),
             (std::vector<std::string>{"SetCursor HourGlass", "SetCursor Arrow"}));
  } else {
    QVERIFY(v->log.empty());
    QCOMPARE(v->Count("SetCursor"), 0);
  }
  CheckViewMatchesBoard();
}

void TestGame::playRecord_data() {
  QTest::addColumn<QString>("diagram");
  QTest::addColumn<int>("mover");
  QTest::addColumn<int>("human");
  QTest::addColumn<int>("square");
  QTest::addColumn<QString>("line");
  QTest::addColumn<int>("flips");
  // Squares are numbered row by row from 0 at the top left, eight to a row. 19 is 2 * 8 + 3, the
  // third row and fourth column, which the log writes as 3 の D.
  const QString opening = "........ ........ ........ ...WB... ...BW... ........ ........ ........";
  QTest::newRow("user's opening move") << opening << Black << Black << 19 << "1 : ● 3 の D" << 1;
  QTest::newRow("computer's opening move")
      << opening << Black << White << 19 << "1 : ● 3 の D" << 1;
  QTest::newRow("square 0 is 1 A")
      << ".WB..... ........ ........ ........ ........ ........ ........ ........" << Black << Black
      << 0 << "1 : ● 1 の A" << 1;
  // White on 63 turns 62, held by 61 in the row, and 54, held by 45 on the diagonal: two flips.
  QTest::newRow("square 63 is 8 H, White")
      << "........ ........ ........ ........ ........ .....W.. ......B. .....WB." << White << Black
      << 63 << "1 : ○ 8 の H" << 2;
  // Downwards 27, 35 and 43 turn, closed off by 51; on the diagonal 28 turns, closed off by 37.
  // That makes 3 + 1 = 4, and the White disc on 36 stays.
  QTest::newRow("four flips in two directions")
      << "........ ........ ........ ...WWB.. ...WWB.. ...WB... ...B.... ........" << Black << Black
      << 19 << "1 : ● 3 の D" << 4;
}

void TestGame::playRecord() {
  QFETCH(QString, diagram);
  QFETCH(int, mover);
  QFETCH(int, human);
  QFETCH(int, square);
  QFETCH(QString, line);
  QFETCH(int, flips);
  SetSides(*g, human);
  SetBoard(GameFixture::State(*g), diagram.toStdString());
  // st is a live reference that changes as the game plays, so board and scores are copied out here
  // for the comparison after the undo.
  const GameState& st = g->State();
  int before[64];
  std::copy(st.Board, st.Board + 64, before);
  const int moverScore = st.Scores[mover], otherScore = st.Scores[Opponent(mover)];
  // This only writes the record and returns the number of flips; the board, scores and drawing
  // wait for PlayRecord.
  QCOMPARE(RecordMove(GameFixture::State(*g), mover, square), flips);  // record 1, not played
  g->SetHints(true);  // hints change nothing in playback
  v->calls.clear();
  g->PlayRecord(mover);

  QCOMPARE(v->calls.front(), "AddLogItem " + line.toStdString());  // before any drawing
  // One click for the placed disc and one for each flipped disc.
  QCOMPARE(v->clicks, flips + 1);
  const std::string placedDraw = "DrawCell " + std::to_string(square) + " " + std::to_string(mover);
  if (mover == human) {
    // The user's disc appears with a single draw, while the computer's slides in and is then drawn
    // four times. These indexes also prove that nothing else is drawn between the log line and the
    // disc.
    QCOMPARE(v->calls[1], placedDraw);
    QCOMPARE(v->Count("SlidePiece"), 0);
    QCOMPARE(v->Count(placedDraw), 1);
  } else {
    QCOMPARE(v->calls[1], "SlidePiece " + std::to_string(square));
    for (int i = 2; i < 6; ++i) QCOMPARE(v->calls[i], placedDraw);
  }
  // Each flipped disc is drawn and clicked before the next one.
  for (int i = 1; i <= flips; ++i) {
    // The offset skips the calls for the placed disc. For the user these are log line, draw and
    // click at 0 to 2, so flips start at 3. For the computer they are log line, slide, four draws
    // and click at 0 to 6, so flips start at 7. Each flip takes two calls: the user's third flip
    // is drawn at 3 + 2 * 2 = 7 and clicked at 8.
    const size_t at = (mover == human ? 3 : 7) + 2 * (i - 1);
    QCOMPARE(v->calls[at], "DrawCell " + std::to_string(FlippedSquare(st.History[1], i - 1)) + " " +
                               std::to_string(mover));
    QCOMPARE(v->calls[at + 1], std::string("PlayClick"));
  }
  // The mover gains the placed disc as well as the flips, while the opponent loses only the flips.
  // In the four-flip row 4 to 5 becomes 9 to 1.
  QCOMPARE(st.Scores[mover], moverScore + flips + 1);
  QCOMPARE(st.Scores[Opponent(mover)], otherScore - flips);
  // The score labels are written once, after the last disc, with the user's score first even when
  // the computer moved.
  QCOMPARE(v->calls.back(), "SetScoreLabels " + std::to_string(st.Scores[human]) + " " +
                                std::to_string(st.Scores[Opponent(human)]));

  // Taking it back restores board and scores, never clicks, and logs 戻す.
  v->calls.clear();
  // clicks is a counter of its own and is not reset by clearing calls.
  v->clicks = 0;
  g->UndoRecord(mover);
  QVERIFY(std::equal(st.Board, st.Board + 64, before));
  QCOMPARE(st.Scores[mover], moverScore);
  QCOMPARE(st.Scores[Opponent(mover)], otherScore);
  QCOMPARE(st.MoveNumber, 0);
  QCOMPARE(v->clicks, 0);
  QCOMPARE(v->Count("SlidePiece"), 0);
  // The undo empties the placed square before anything else is drawn or logged.
  QCOMPARE(v->calls.front(), "DrawCell " + std::to_string(square) + " 0");
  QCOMPARE(v->log.back(), std::string("1 : ") + (mover == White ? "○" : "●") + " 戻す");
}

void TestGame::passRecordAddsOneLine() {
  SetSides(*g, Black);
  // Record 3 is odd and so belongs to Black, matching the colour passed to PlayRecord below.
  GameFixture::State(*g).MoveNumber = 2;
  RecordPass(GameFixture::State(*g));  // record 3, not played
  v->calls.clear();
  g->PlayRecord(Black);
  // Comparing the whole call list shows that a pass draws no disc, makes no click and leaves the
  // labels alone.
  QCOMPARE(v->calls, std::vector<std::string>{"AddLogItem 3 : ● パス"});
  QCOMPARE(g->State().Scores[Black], 2);
  QCOMPARE(g->State().Scores[White], 2);
  QCOMPARE(g->State().MoveNumber, 3);
  // Taking a pass back logs 戻す too, and changes nothing else.
  v->calls.clear();
  g->UndoRecord(Black);
  QCOMPARE(v->calls, std::vector<std::string>{"AddLogItem 3 : ● 戻す"});
  QCOMPARE(g->State().MoveNumber, 2);
}

void TestGame::undoAtZeroDoesNothing() {
  v->calls.clear();
  g->UndoRecord(White);
  QVERIFY(v->calls.empty());
  QCOMPARE(g->State().MoveNumber, 0);
}

void TestGame::takeBackLogLines() {
  Start(Answer::Yes);
  std::mt19937 user(3);
  PlayUserTurns(*g, *v, user, 3);  // records 1..6, the user's turn again
  QCOMPARE(g->State().MoveNumber, 6);
  int board4[64];
  {
    // The position after record 4, rebuilt by replaying records 1..4.
    int b[64];
    SetOpeningBoard(b);
    // The expected board is rebuilt from the records alone, without Game's undo code, so an error
    // there cannot hide itself. Passes take a record too, which keeps odd numbers Black and even
    // numbers White; they are skipped because they hold no squares.
    for (int k = 1; k <= 4; ++k) {
      const MoveRecord& r = g->State().History[k];
      const int c = k % 2 ? Black : White;
      if (IsPass(r)) continue;
      for (int i = 0; i < FlipCount(r); ++i) b[FlippedSquare(r, i)] = c;
      b[PlacedSquare(r)] = c;
    }
    std::copy(b, b + 64, board4);
  }
  v->calls.clear();
  v->clicks = 0;
  g->TakeBack();
  // A take-back removes two records, the computer's reply first and then the user's move, and adds
  // a line for each instead of deleting the old ones.
  QCOMPARE(v->log[v->log.size() - 2], std::string("6 : ○ 戻す"));
  QCOMPARE(v->log.back(), std::string("5 : ● 戻す"));
  QCOMPARE(g->State().MoveNumber, 4);
  QCOMPARE(g->State().ActiveColor, Black);
  QCOMPARE(v->clicks, 0);
  QVERIFY(std::equal(g->State().Board, g->State().Board + 64, board4));
  // The scores are carried along move by move, so their sum is checked against a fresh count of
  // the discs on the board.
  QCOMPARE(g->State().Scores[White] + g->State().Scores[Black], DiscCount(g->State()));
  CheckViewMatchesBoard();
}

void TestGame::takeBackAtFirstTurn() {
  g->SetHints(false);
  Start(Answer::Yes);
  v->calls.clear();
  g->TakeBack();
  QVERIFY(v->calls.empty());
  QCOMPARE(g->State().MoveNumber, 0);
  QCOMPARE(g->State().ActiveColor, Black);
}

void TestGame::takeBackOfComputerOpening() {
  // The user plays White and the computer has opened: 待った must not undo
  // Black's opening move, or White would make the game's first move.
  Start(Answer::No);
  // With record 1 as the computer's opening there is no pair of moves to take back, so TakeBack
  // must return before it draws or logs anything.
  QCOMPARE(g->State().MoveNumber, 1);
  int opened[64];
  std::copy(g->State().Board, g->State().Board + 64, opened);
  const size_t lines = v->log.size();
  v->calls.clear();
  g->TakeBack();
  QVERIFY(v->calls.empty());
  QCOMPARE(v->log.size(), lines);
  QCOMPARE(g->State().MoveNumber, 1);
  QCOMPARE(g->State().ActiveColor, White);
  QVERIFY(std::equal(g->State().Board, g->State().Board + 64, opened));
  // One pair later the take-back stops at the computer's opening move again.
  std::mt19937 user(5);
  PlayUserTurns(*g, *v, user, 1);
  // The opening plus one user move and one reply gives 3; taking back the pair leaves 1, and a
  // further take-back changes nothing.
  QCOMPARE(g->State().MoveNumber, 3);
  g->TakeBack();
  QCOMPARE(g->State().MoveNumber, 1);
  QVERIFY(std::equal(g->State().Board, g->State().Board + 64, opened));
  g->TakeBack();
  QCOMPARE(g->State().MoveNumber, 1);
  QVERIFY(std::equal(g->State().Board, g->State().Board + 64, opened));
  CheckViewMatchesBoard();
}

void TestGame::userMoveEndsGame_data() {
  QTest::addColumn<QString>("diagram");
  QTest::addColumn<int>("human");
  QTest::addColumn<int>("square");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<MessageKind>("kind");
  // Black on 2 turns 1, White's only disc, so the game ends at 3 to 0 with most of the board
  // empty.
  QTest::newRow("last computer disc taken")
      << "BW...... ........ ........ ........ ........ ........ ........ ........" << Black << 2
      << "あなたの勝ち"
      << "まいった" << MessageKind::Info;
  // Black on 62 turns 61, which leaves White without a disc at 63 to 0; square 63 is still empty.
  QTest::newRow("board filled, user wins")
      << "BBBBBBBB BBBBBBBB BBBBBBBB BBBBBBBB BBBBBBBB BBBBBBBB BBBBBBBB BBBBBW.." << Black << 62
      << "あなたの勝ち"
      << "まいった" << MessageKind::Info;
  // White on 63 turns only 62, so White ends with 3 discs against Black's 61. The user plays White
  // here, so this is the computer's win.
  QTest::newRow("board filled, computer wins")
      << "BBBBBBBB BBBBBBBB BBBBBBBB BBBBBBBB BBBBBBBB BBBBBBBB BBBBBBBB BBBBBWB." << White << 63
      << "コンピュータの勝ち"
      << "まいったか" << MessageKind::Error;
  // Black on 63 turns 62. The fourth to last rows give 24 + 8 = 32 Black discs against 32 White
  // ones.
  QTest::newRow("board filled, draw")
      << "WWWWWWWW WWWWWWWW WWWWWWWW WWWWWWWW BBBBBBBB BBBBBBBB BBBBBBBB BBBBBBW." << Black << 63
      << "引き分け"
      << "なかなかやるな" << MessageKind::Warning;
}

void TestGame::userMoveEndsGame() {
  QFETCH(QString, diagram);
  QFETCH(int, human);
  QFETCH(int, square);
  QFETCH(QString, text);
  QFETCH(QString, caption);
  QFETCH(MessageKind, kind);
  UserTurnOn(diagram.toStdString(), human, 10);
  // Starts at -1 so that the later check for more than 0 fails if the callback never ran.
  int scoresAtBox = -1;
  v->onMessageBox = [&](const MessageBoxCall&) {
    scoresAtBox = g->State().Scores[White] + g->State().Scores[Black];
  };
  g->Play(square);
  QCOMPARE(v->boxes.size(), size_t(1));
  QCOMPARE(QString::fromStdString(v->boxes[0].text), text);
  QCOMPARE(QString::fromStdString(v->boxes[0].caption), caption);
  QCOMPARE(v->boxes[0].kind, kind);
  QVERIFY(scoresAtBox > 0);
  // The computer never moved; the game went back to the idle state.
  QCOMPARE(v->Count("SetCursor HourGlass"), 0);
  QCOMPARE(v->Count("SlidePiece"), 0);
  // Closing the result box is followed by a reset, so move number, log and turn state are those of
  // an idle game. Only the two colours survive from the finished game.
  QCOMPARE(g->State().MoveNumber, 0);
  QCOMPARE(g->State().ActiveColor, 0);
  QVERIFY(v->log.empty());
  QCOMPARE(v->state, TurnState::Idle);
  QCOMPARE(g->State().HumanColor, human);
  QCOMPARE(g->State().ComputerColor, Opponent(human));
}

void TestGame::bothSidesPass_data() {
  QTest::addColumn<bool>("hints");
  QTest::newRow("hints off") << false;
  QTest::newRow("hints on") << true;
}

void TestGame::bothSidesPass() {
  QFETCH(bool, hints);
  g->SetHints(hints);
  // One disc each in opposite corners with nothing between them: neither side can turn anything,
  // so the user's pass is answered by the computer's pass and the game ends 1 to 1.
  UserTurnOn("B....... ........ ........ ........ ........ ........ ........ .......W", Black, 10);
  g->Pass();
  QCOMPARE(v->log, (std::vector<std::string>{}));  // cleared by NewGame at the end
  // The log itself is already empty again, so the two pass lines are read from the recorded calls,
  // which no reset touches.
  const std::vector<std::string> lines = v->Matching("AddLogItem");
  QCOMPARE(lines, (std::vector<std::string>{"AddLogItem 11 : ● パス", "AddLogItem 12 : ○ パス"}));
  std::vector<std::string> texts;
  for (const MessageBoxCall& b : v->boxes) texts.push_back(b.text);
  if (hints)
    QCOMPARE(texts, (std::vector<std::string>{"わかりましたか？", "引き分け"}));
  else
    QCOMPARE(texts, std::vector<std::string>{"引き分け"});
  QCOMPARE(v->Count("DrawChoiceCircle"), 0);  // the computer's pass shows no circle
  QCOMPARE(g->State().MoveNumber, 0);
}

void TestGame::passRefused() {
  Start(Answer::Yes);
  v->calls.clear();
  g->Pass();
  // A refused pass gives the error box and nothing else: no record, no log line and no turn for
  // the computer, because Black has four legal moves here.
  QCOMPARE(v->calls,
           std::vector<std::string>{"MessageBox まだ手はあります！|パスできません|Error"});
  QCOMPARE(g->State().MoveNumber, 0);
  QCOMPARE(g->State().ActiveColor, Black);
}

void TestGame::finalResult_data() {
  QTest::addColumn<int>("human");
  QTest::addColumn<int>("computer");
  QTest::addColumn<QString>("box");
  QTest::newRow("user wins") << 33 << 31 << "あなたの勝ち|まいった|Info";
  QTest::newRow("draw") << 32 << 32 << "引き分け|なかなかやるな|Warning";
  QTest::newRow("computer wins") << 10 << 20 << "コンピュータの勝ち|まいったか|Error";
}

void TestGame::finalResult() {
  QFETCH(int, human);
  QFETCH(int, computer);
  QFETCH(QString, box);
  SetSides(*g, White);
  // The scores are set without changing the board, so the box is shown to depend on the stored
  // scores. With the user as White, 10 to 20 counts as the computer's win.
  GameFixture::State(*g).Scores[White] = human;
  GameFixture::State(*g).Scores[Black] = computer;
  v->calls.clear();
  g->ShowFinalResult();
  QCOMPARE(v->calls, std::vector<std::string>{"MessageBox " + box.toStdString()});
}

void TestGame::computerTurnWithHints() {
  g->SetHints(true);
  Start(Answer::Yes);
  v->calls.clear();
  g->Play(19);
  // From the user's click to the end of the computer's turn, in order.
  const std::vector<std::string>& c = v->calls;
  // Gives the index of the first matching call, or the size of the list if there is none. A
  // missing step therefore breaks the chain of comparisons below, and the last check covers the
  // final step.
  auto at = [&](const std::string& s) { return int(std::find(c.begin(), c.end(), s) - c.begin()); };
  const int hourglass = at("SetCursor HourGlass");
  const int marker = at("ShowTurnState ComputerTurn 1");
  const int box = at("MessageBox わかりましたか？|得点を表示します|Plain");
  const int chosen = PlacedSquare(g->State().History[2]);
  const int circle = at("DrawChoiceCircle " + std::to_string(chosen));
  const int slide = at("SlidePiece " + std::to_string(chosen));
  const int arrow = at("SetCursor Arrow");
  const int back = at("ShowTurnState UserTurn 0");
  QVERIFY(marker < hourglass);
  QVERIFY(hourglass < circle && circle < box && box < slide && slide < arrow && arrow < back);
  QVERIFY(back < int(c.size()));
  // The computer's values (level 0 shows 1) come between the hourglass and
  // the circle, on White's legal squares after Black's 19.
  std::vector<std::string> values(c.begin() + hourglass, c.begin() + circle);
  // After Black's 19 turns 27, White's only disc is on 36. It can close a line over 27 from 18,
  // over 28 from 20 and over 35 from 34.
  QCOMPARE(values, (std::vector<std::string>{"SetCursor HourGlass", "DrawHintNumber 18 1",
                                             "DrawHintNumber 20 1", "DrawHintNumber 34 1"}));
  // After the box every Empty square is redrawn green, then the log line
  // comes before the slide.
  const std::vector<std::string> between(c.begin() + box + 1, c.begin() + slide - 1);
  // Five discs are on the board after the first move, so 59 squares are repainted. The range stops
  // one short of the slide because the log line sits there.
  QCOMPARE(int(between.size()), 64 - 5);
  for (const std::string& call : between)
    QVERIFY(call.rfind("PutPicture", 0) == 0 && call.find(" green") != std::string::npos);
  QVERIFY(c[slide - 1].rfind("AddLogItem 2 : ○ ", 0) == 0);
  QCOMPARE(v->circle, -1);
  CheckViewMatchesBoard();
}

void TestGame::hintsDuringUserTurn() {
  Start(Answer::Yes);
  v->calls.clear();
  g->SetHints(true);
  // Markers for all legal squares come first and the numbers follow; the reverse order would let a
  // marker cover its number.
  QCOMPARE(v->calls, (std::vector<std::string>{"PutPicture 19 h", "PutPicture 26 h",
                                               "PutPicture 37 h", "PutPicture 44 h",
                                               "DrawHintNumber 19 1", "DrawHintNumber 26 1",
                                               "DrawHintNumber 37 1", "DrawHintNumber 44 1"}));
  QCOMPARE(g->State().ActiveColor, Black);
  v->calls.clear();
  g->SetHints(false);
  // Turning hints off repaints every empty square, 64 less the four opening discs, and not only
  // the four that had markers.
  QCOMPARE(v->Count("PutPicture"), 60);
  CheckViewMatchesBoard();
}

void TestGame::hintsWhileIdle_data() {
  QTest::addColumn<bool>("afterGame");
  QTest::addColumn<int>("entry");  // 0 the tick alone, 1 ShowHints, 2 RefreshHintsForWeights
  for (bool after : {false, true}) {
    const char* when = after ? "after a game" : "before the first game";
    QTest::addRow("tick, %s", when) << after << 0;
    QTest::addRow("ShowHints, %s", when) << after << 1;
    QTest::addRow("weights refresh, %s", when) << after << 2;
  }
}

void TestGame::hintsWhileIdle() {
  QFETCH(bool, afterGame);
  QFETCH(int, entry);
  if (afterGame) {
    Start(Answer::Yes);
    // The reset keeps the last game's colours although no side is active. That leftover colour is
    // what ShowHints can still use in the rows after a game.
    g->NewGame();  // reset: idle with HumanColor Black
  }
  v->calls.clear();
  g->SetHints(true);
  if (entry == 1) g->ShowHints();
  if (entry == 2) g->RefreshHintsForWeights();
  QCOMPARE(g->State().ActiveColor, 0);
  // Nothing is drawn but plain cells; only ShowHints called directly may put
  // the markers of the last game's colour.
  QCOMPARE(v->Count("DrawHintNumber") > 0, entry == 1 && afterGame);
  QCOMPARE(v->Count("PutPicture 19 h") > 0, entry == 1 && afterGame);
  // And the board still accepts no move without a start.
  g->Play(19);
  QCOMPARE(g->State().MoveNumber, 0);
  QCOMPARE(v->Count("AddLogItem"), 0);
}

void TestGame::levelChangeRedrawsValues_data() {
  QTest::addColumn<int>("level");
  QTest::addColumn<int>("value");
  QTest::newRow("初心者") << 0 << 1;
  QTest::newRow("一級") << 1 << 1;
  QTest::newRow("初段") << 2 << 18;
  QTest::newRow("名人") << 3 << 3;
}

void TestGame::levelChangeRedrawsValues() {
  QFETCH(int, level);
  QFETCH(int, value);
  g->SetHints(true);
  // Starts from a different level so that the call under test is a real change. Going from 0 to 1
  // leaves the value at 1, yet all eight calls are still expected.
  g->SetLevel(level == 0 ? 1 : 0);
  Start(Answer::Yes);
  v->calls.clear();
  g->SetLevel(level);
  QCOMPARE(g->Level(), level);
  std::vector<std::string> expected;
  for (int s : {19, 26, 37, 44}) expected.push_back("PutPicture " + std::to_string(s) + " h");
  for (int s : {19, 26, 37, 44})
    expected.push_back("DrawHintNumber " + std::to_string(s) + " " + std::to_string(value));
  QCOMPARE(v->calls, expected);
  // No item selected leaves the level alone.
  g->SetLevel(-1);
  QCOMPARE(g->Level(), level);
  // With hints off or outside the user's turn, only the level changes.
  g->SetHints(false);
  v->calls.clear();
  // 3 - level always differs from level: 0 and 3 swap, as do 1 and 2.
  g->SetLevel(3 - level);
  QCOMPARE(g->Level(), 3 - level);
  QVERIFY(v->calls.empty());
}

void TestGame::cursor_data() {
  QTest::addColumn<bool>("started");
  QTest::addColumn<int>("square");
  QTest::addColumn<QString>("cursor");
  QTest::newRow("legal square") << true << 19 << "Arrow";
  QTest::newRow("occupied square") << true << 27 << "No";
  QTest::newRow("empty, not legal") << true << 0 << "No";
  // -1 and 64 lie just outside the range 0 to 63, so they must be turned down before the board is
  // indexed.
  QTest::newRow("off the board") << true << -1 << "No";
  QTest::newRow("past the last square") << true << 64 << "No";
  QTest::newRow("before the first game") << false << 19 << "No";
}

void TestGame::cursor() {
  QFETCH(bool, started);
  QFETCH(int, square);
  QFETCH(QString, cursor);
  if (started) Start(Answer::Yes);
  g->PointerOverBoard(square);
  QCOMPARE(CursorName(v->cursor), cursor.toStdString());
  // Leaving the board restores the arrow from either cursor, also when no game is running.
  g->PointerOverBackground();
  QCOMPARE(CursorName(v->cursor), "Arrow");
}

void TestGame::clickOutsideBoardIgnored_data() {
  QTest::addColumn<int>("square");
  QTest::newRow("off the board") << -1;
  QTest::newRow("past the last square") << 64;
}

void TestGame::clickOutsideBoardIgnored() {
  QFETCH(int, square);
  Start(Answer::Yes);
  v->calls.clear();
  g->Play(square);
  QVERIFY(v->calls.empty());
  QCOMPARE(g->State().MoveNumber, 0);
}

void TestGame::quit() {
  g->Quit();
  QVERIFY(v->closed);
}

// The reset and quit keys: a game with moves on the board is put to the user
// first (No, the default, keeps it); a game without moves, or no game, ends
// without a word.
void TestGame::keysAskBeforeEndingAGame_data() {
  QTest::addColumn<bool>("quit");
  QTest::addColumn<int>("userTurns");  // 0: idle; -1: the first turn, no record yet
  QTest::addColumn<Answer>("answer");
  QTest::addColumn<bool>("asked");
  QTest::addColumn<bool>("ends");
  QTest::newRow("reset, game kept") << false << 2 << Answer::No << true << false;
  QTest::newRow("reset, game discarded") << false << 2 << Answer::Yes << true << true;
  // A started game without a record has nothing to lose, so the reset goes ahead unasked. The No
  // queued for this row would keep the game if a question were put after all.
  QTest::newRow("reset at the first turn") << false << -1 << Answer::No << false << true;
  QTest::newRow("quit, game kept") << true << 1 << Answer::No << true << false;
  QTest::newRow("quit, game discarded") << true << 1 << Answer::Yes << true << true;
  QTest::newRow("quit while idle") << true << 0 << Answer::No << false << true;
}

void TestGame::keysAskBeforeEndingAGame() {
  QFETCH(bool, quit);
  QFETCH(int, userTurns);
  QFETCH(Answer, answer);
  QFETCH(bool, asked);
  QFETCH(bool, ends);
  if (userTurns != 0) Start(Answer::Yes);
  std::mt19937 user(11);
  if (userTurns > 0) PlayUserTurns(*g, *v, user, userTurns);
  const int moves = g->State().MoveNumber;
  // Move number and log are copied before the key is pressed, since a reset would clear both.
  const std::vector<std::string> log = v->log;
  v->boxes.clear();
  v->answers = {answer};
  if (quit)
    g->QuitAsking();
  else
    g->ResetAsking();
  QCOMPARE(v->boxes.size(), size_t(asked ? 1 : 0));
  if (asked) {
    const MessageBoxCall& box = v->boxes.front();
    // Both keys use the same kind of box and differ in the caption, so the caption shows which
    // question was asked.
    QCOMPARE(box.caption, std::string(quit ? "終了" : "リセット"));
    QCOMPARE(box.kind, MessageKind::Caution);
  }
  if (quit) {
    QCOMPARE(v->closed, ends);
  } else if (ends) {
    QCOMPARE(g->State().ActiveColor, 0);
    QVERIFY(v->log.empty());
  }
  if (!ends) {
    QCOMPARE(g->State().MoveNumber, moves);
    QCOMPARE(v->log, log);
    // A kept game must still be at the user's turn, with board, log and view as they were.
    QCOMPARE(g->State().ActiveColor, g->State().HumanColor);
    CheckViewMatchesBoard();
  }
}

void TestGame::historyFullEndsGame() {
  Start(Answer::Yes);
  GameState& st = GameFixture::State(*g);
  st.MoveNumber = MaxMoveNumber;
  // The two newest records are filled in because the move number was raised without playing
  // anything.
  st.History[MaxMoveNumber][0] = 2;  // stand-in moves
  st.History[MaxMoveNumber - 1][0] = 2;
  v->calls.clear();
  g->Play(19);
  // A draw shows that the move was not played: the opening stands at 2 to 2, while Black on 19
  // would have made it 4 to 1 and a win for the user.
  QCOMPARE(v->boxes.back().text, std::string("引き分け"));
  QCOMPARE(g->State().MoveNumber, 0);
  QCOMPARE(g->State().ActiveColor, 0);
  // The same for a pass that would need a record.
  UserTurnOn("B....... ........ ........ ........ ........ ........ ........ .......W", Black,
             MaxMoveNumber);
  g->Pass();
  QCOMPARE(v->boxes.back().text, std::string("引き分け"));
  QCOMPARE(g->State().MoveNumber, 0);
}

void TestGame::wholeGames_data() {
  QTest::addColumn<int>("level");
  QTest::addColumn<bool>("userFirst");
  QTest::addColumn<bool>("hints");
  QTest::addColumn<int>("seed");
  const char* names[] = {"初心者", "一級", "初段", "名人"};
  // Four levels, two sides and six seeds give 48 games; seeds 3 and 6 are played with hints on.
  for (int level = 0; level < 4; ++level)
    for (bool first : {true, false})
      for (int seed = 1; seed <= 6; ++seed)
        QTest::addRow("%s %s seed %d", names[level], first ? "user first" : "computer first", seed)
            << level << first << (seed % 3 == 0) << seed;
}

void TestGame::wholeGames() {
  QFETCH(int, level);
  QFETCH(bool, userFirst);
  QFETCH(bool, hints);
  QFETCH(int, seed);
  rnd = std::make_unique<PinnedRandom>(seed);
  // The game from init was built on the old random source, so a seeded one needs a new Game. The
  // view is kept, and the settings made in init have to be repeated.
  g = std::make_unique<Game>(*v, *rnd);
  g->UseDefaultWeights();
  g->NewGame();
  g->SetLevel(level);
  g->SetHints(hints);
  // The callbacks collect faults as text because a failing QCOMPARE inside a lambda would return
  // from the lambda only and let the game run on. The list is compared with an empty one at the
  // end.
  std::vector<std::string> faults;
  v->onScores = [&] {
    const GameState& st = g->State();
    if (st.Scores[White] + st.Scores[Black] != DiscCount(st))
      faults.push_back("scores don't add up at record " + std::to_string(st.MoveNumber));
  };
  MessageBoxCall result;
  v->onMessageBox = [&](const MessageBoxCall& box) {
    // With hints on, the computer's turn brings up boxes too, and these must not be taken for the
    // result.
    if (!IsResultBox(box)) return;
    result = box;
    const GameState& st = g->State();
    const int h = st.Scores[st.HumanColor], c = st.Scores[st.ComputerColor];
    // The lower bound keeps both lookups at record 2 or later. The check has to happen while the
    // box is showing, since the reset that follows puts the move number back to 0.
    const bool twoPasses = st.MoveNumber >= 3 && IsPass(st.History[st.MoveNumber]) &&
                           IsPass(st.History[st.MoveNumber - 1]);
    // A game may end only on a full board, when one side has no discs left, or after two passes in
    // a row.
    if (!(h + c == 64 || h == 0 || c == 0 || twoPasses)) faults.push_back("ended too early");
    if (twoPasses && (HasLegalMove(st.Board, White) || HasLegalMove(st.Board, Black)))
      faults.push_back("two passes while a move existed");
    const std::string expected = h > c    ? "あなたの勝ち"
                                 : h == c ? "引き分け"
                                          : "コンピュータの勝ち";
    if (box.text != expected)
      faults.push_back("result box " + box.text + " for " + std::to_string(h) + ":" +
                       std::to_string(c));
  };
  Start(userFirst ? Answer::Yes : Answer::No);
  std::mt19937 user(seed * 101);
  bool over = false;
  // The limit makes a game that never ends fail at the check below instead of hanging. At most 60
  // discs can be placed after the opening, and a round holds a move or pass by the user.
  for (int turn = 0; turn < 80 && !over; ++turn) {
    over = PlayUserTurns(*g, *v, user, 1);
    if (!over) {
      QCOMPARE(g->State().ActiveColor, g->State().HumanColor);
      QCOMPARE(v->state, TurnState::UserTurn);
      QCOMPARE(CursorName(v->cursor), "Arrow");
      CheckViewMatchesBoard();
    }
  }
  QVERIFY(over);
  QCOMPARE(faults, std::vector<std::string>{});
  // result keeps its default value if no result box was ever shown, which this check catches.
  QVERIFY(IsResultBox(result));
  // Back to the idle state, colours of the last game kept.
  QCOMPARE(g->State().MoveNumber, 0);
  QCOMPARE(g->State().ActiveColor, 0);
  QCOMPARE(g->State().HumanColor, userFirst ? Black : White);
  QVERIFY(v->log.empty());
  QCOMPARE(v->state, TurnState::Idle);
  QVERIFY(!v->hasPictures);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because a class with Q_OBJECT is defined in a source file, and its name must follow
// that file's name.
QTEST_GUILESS_MAIN(TestGame)
#include "tst_game.moc"
