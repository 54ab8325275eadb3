// The board, its records and the move rules: the edge cases of the rules,
// their agreement on random positions against a slow reference, and move
// counting from the opening position.
#include <QTest>
#include <cstring>
#include <random>
#include <vector>

#include "rules/board.h"
#include "rules/history.h"
#include "rules/moves.h"
#include "rules/perft.h"
#include "rules/record.h"

namespace {

using Squares = QList<int>;

// A board from a list of White squares and a list of Black squares.
struct Setup {
  Squares white;
  Squares black;
  void ApplyTo(int board[64]) const {
    for (int s = 0; s < 64; ++s) board[s] = Empty;
    for (int s : white) board[s] = White;
    for (int s : black) board[s] = Black;
  }
};

Setup OpeningSetup() { return {{27, 36}, {28, 35}}; }

// The worked position: Black on 19 flips 35, 27 (down), 20 (right), 28
// (down-right).
Setup WorkedSetup() { return {{27, 35, 20, 28}, {43, 21, 37}}; }

// Every line from square 27 filled with White up to a Black disc on the edge:
// Black on 27 flips 19 discs, the most one move can flip.
Setup MaxFlipSetup() {
  return {{19, 11, 35, 43, 51, 26, 25, 28, 29, 30, 18, 9, 20, 13, 34, 41, 36, 45, 54},
          {3, 59, 24, 31, 0, 6, 48, 63}};
}

// Reference flip list, written for clarity rather than speed: for each of the
// eight directions in CountFlips' order, walk by row and column while on the
// board; a run of opponent discs closed by a disc of colour is flipped,
// farthest first.
Squares ReferenceFlips(const int board[64], int colour, int square) {
  Squares flips;
  if (board[square] != Empty || (colour != White && colour != Black)) return flips;
  const int opp = colour == White ? Black : White;
  const int steps[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  for (const auto& step : steps) {
    Squares run;
    int row = square / 8 + step[0];
    int column = square % 8 + step[1];
    while (row >= 0 && row < 8 && column >= 0 && column < 8 && board[row * 8 + column] == opp) {
      run.append(row * 8 + column);
      row += step[0];
      column += step[1];
    }
    const bool closed =
        row >= 0 && row < 8 && column >= 0 && column < 8 && board[row * 8 + column] == colour;
    if (closed && !run.isEmpty())
      for (qsizetype k = run.size() - 1; k >= 0; --k) flips.append(run[k]);
  }
  return flips;
}

// The squares where after differs from before, ascending.
Squares ChangedSquares(const int before[64], const int after[64]) {
  Squares changed;
  for (int s = 0; s < 64; ++s)
    if (before[s] != after[s]) changed.append(s);
  return changed;
}

Squares Sorted(Squares list) {
  std::sort(list.begin(), list.end());
  return list;
}

// Entries 0..count of a record.
Squares RecordEntries(const MoveRecord& record) {
  Squares entries;
  for (int i = 0; i < EntryCount(record); ++i) entries.append(record[i]);
  return entries;
}

}  // namespace

Q_DECLARE_METATYPE(Setup)

class TestRules : public QObject {
  Q_OBJECT

 private slots:
  void openingPosition();
  void canStep_data();
  void canStep();
  void canStepMatchesCoordinates();
  void moveOnSetup_data();
  void moveOnSetup();
  void colourZeroIsNeverLegal();
  void occupiedSquare();
  void recording_data();
  void recording();
  void countingNeverRecords();
  void recordingKeepsToHistory();
  void recordMoveAndPass();
  void recordReaders_data();
  void recordReaders();
  void gameOver_data();
  void gameOver();
  void randomPlayAgreesWithReference();
  void perft_data();
  void perft();
  void perftFinishedGameIsOneLeaf();
};

void TestRules::openingPosition() {
  GameState g;
  // Leftovers of an earlier game, some of which the reset must keep.
  g.Board[0] = Black;
  g.Scores[White] = 30;
  g.Scores[Black] = 20;
  g.ActiveColor = White;
  g.MoveNumber = 41;
  g.HumanColor = White;
  g.ComputerColor = Black;
  g.History[3][0] = 4;

  ResetPosition(g);

  for (int s = 0; s < 64; ++s) {
    const int expected = (s == 27 || s == 36) ? White : (s == 28 || s == 35) ? Black : Empty;
    QCOMPARE(g.Board[s], expected);
  }
  QCOMPARE(g.Scores[White], 2);
  QCOMPARE(g.Scores[Black], 2);
  QCOMPARE(g.ActiveColor, 0);
  QCOMPARE(g.MoveNumber, 0);
  QCOMPARE(g.HumanColor, White);
  QCOMPARE(g.ComputerColor, Black);
  QCOMPARE(g.History[3][0], 4);

  int board[64];
  SetOpeningBoard(board);
  QVERIFY(std::equal(board, board + 64, g.Board));
  Squares black, white;
  for (int s = 0; s < 64; ++s) {
    if (IsLegalMove(board, Black, s)) black.append(s);
    if (IsLegalMove(board, White, s)) white.append(s);
  }
  QCOMPARE(black, Squares({19, 26, 37, 44}));
  QCOMPARE(white, Squares({20, 29, 34, 43}));
}

void TestRules::canStep_data() {
  QTest::addColumn<int>("d");
  QTest::addColumn<int>("square");
  QTest::addColumn<bool>("allowed");

  // Square 7: row 0, column 7. Nothing to the right or up.
  QTest::newRow("7 right") << +1 << 7 << false;
  QTest::newRow("7 up-right") << -7 << 7 << false;
  QTest::newRow("7 down-right") << +9 << 7 << false;
  QTest::newRow("7 up") << -8 << 7 << false;
  QTest::newRow("7 up-left") << -9 << 7 << false;
  QTest::newRow("7 left") << -1 << 7 << true;
  QTest::newRow("7 down-left") << +7 << 7 << true;
  QTest::newRow("7 down") << +8 << 7 << true;
  // Square 8: row 1, column 0. Nothing to the left.
  QTest::newRow("8 left") << -1 << 8 << false;
  QTest::newRow("8 down-left") << +7 << 8 << false;
  QTest::newRow("8 up-left") << -9 << 8 << false;
  QTest::newRow("8 right") << +1 << 8 << true;
  QTest::newRow("8 up-right") << -7 << 8 << true;
  QTest::newRow("8 up") << -8 << 8 << true;
  QTest::newRow("8 down") << +8 << 8 << true;
  QTest::newRow("8 down-right") << +9 << 8 << true;
  // Bottom corners.
  QTest::newRow("56 down") << +8 << 56 << false;
  QTest::newRow("56 up-right") << -7 << 56 << true;
  QTest::newRow("63 down-right") << +9 << 63 << false;
  QTest::newRow("63 up-left") << -9 << 63 << true;
}

void TestRules::canStep() {
  QFETCH(int, d);
  QFETCH(int, square);
  QFETCH(bool, allowed);
  QCOMPARE(CanStep(d, square), allowed);
}

// Every offset from every square: allowed exactly when the target row and
// column are on the board.
void TestRules::canStepMatchesCoordinates() {
  for (int d : Directions) {
    const int dRow = (d + 9) / 8 - 1;  // -9..-7 up, -1..+1 level, +7..+9 down
    const int dColumn = d - 8 * dRow;
    for (int s = 0; s < 64; ++s) {
      const int row = s / 8 + dRow;
      const int column = s % 8 + dColumn;
      const bool onBoard = row >= 0 && row < 8 && column >= 0 && column < 8;
      QVERIFY2(CanStep(d, s) == onBoard, qPrintable(QString("d %1 square %2").arg(d).arg(s)));
    }
  }
}

void TestRules::moveOnSetup_data() {
  QTest::addColumn<Setup>("setup");
  QTest::addColumn<int>("colour");
  QTest::addColumn<int>("square");
  QTest::addColumn<Squares>("flips");  // in recording order

  QTest::newRow("opening, Black 19") << OpeningSetup() << Black << 19 << Squares{27};
  QTest::newRow("opening, Black 44") << OpeningSetup() << Black << 44 << Squares{36};
  QTest::newRow("opening, White 20") << OpeningSetup() << White << 20 << Squares{28};
  QTest::newRow("opening, Black 18 (not legal)") << OpeningSetup() << Black << 18 << Squares{};
  QTest::newRow("worked position, Black 19")
      << WorkedSetup() << Black << 19 << Squares{35, 27, 20, 28};
  QTest::newRow("all eight directions, 19 flips")
      << MaxFlipSetup() << Black << 27
      << Squares{11, 19, 51, 43, 35, 25, 26, 30, 29, 28, 9, 18, 13, 20, 41, 34, 54, 45, 36};

  // Row ends: a run along a row must not continue on the next one.
  QTest::newRow("row 0 does not wrap to row 1 from 7")
      << Setup{{6, 7}, {8}} << Black << 5 << Squares{};
  QTest::newRow("row 1 does not wrap to row 0 from 8")
      << Setup{{9, 8}, {7}} << Black << 10 << Squares{};
  QTest::newRow("bound 0 right of 7") << Setup{{9}, {8}} << White << 7 << Squares{};
  QTest::newRow("up-right does not wrap from 15") << Setup{{15}, {8}} << Black << 22 << Squares{};
  QTest::newRow("down-left does not wrap from 16") << Setup{{16}, {23}} << Black << 9 << Squares{};
  QTest::newRow("down-right does not wrap from 15") << Setup{{15}, {24}} << Black << 6 << Squares{};

  // Runs reaching the edge.
  QTest::newRow("run reaching the right edge")
      << Setup{{4, 5, 6, 7}, {}} << Black << 3 << Squares{};
  QTest::newRow("run closed on the right edge")
      << Setup{{4, 5, 6}, {7}} << Black << 3 << Squares{6, 5, 4};
  QTest::newRow("run reaching the bottom edge")
      << Setup{{}, {43, 51, 59}} << White << 35 << Squares{};
  QTest::newRow("run closed on the top edge")
      << Setup{{0}, {16, 8}} << White << 24 << Squares{8, 16};
  // Bound 1: one step from the edge.
  QTest::newRow("bound 1 to the right") << Setup{{7}, {}} << Black << 6 << Squares{};
  QTest::newRow("bound 1 to the left") << Setup{{0}, {}} << Black << 1 << Squares{};
  QTest::newRow("bound 1 up-left") << Setup{{0}, {}} << Black << 9 << Squares{};

  // Own disc next to the square closes nothing.
  QTest::newRow("own disc adjacent") << Setup{{35}, {27, 43}} << Black << 19 << Squares{};
  QTest::newRow("gap in the run") << Setup{{27, 43}, {51}} << Black << 19 << Squares{};
}

// Legality, the count, the recorded order and the trial move all agree with
// the expected flips.
void TestRules::moveOnSetup() {
  QFETCH(Setup, setup);
  QFETCH(int, colour);
  QFETCH(int, square);
  QFETCH(Squares, flips);

  int board[64];
  setup.ApplyTo(board);
  QCOMPARE(ReferenceFlips(board, colour, square), flips);  // the row itself is right
  QCOMPARE(IsLegalMove(board, colour, square), !flips.isEmpty());
  QCOMPARE(CountFlips(square, board, colour), int(flips.size()));

  int after[64];
  PlayOnCopy(board, colour, square, after);
  QCOMPARE(ChangedSquares(board, after), Sorted(flips + Squares{square}));
  for (int s : flips) QCOMPARE(after[s], colour);
  QCOMPARE(after[square], colour);
}

void TestRules::colourZeroIsNeverLegal() {
  const Setup setups[] = {OpeningSetup(), WorkedSetup(), MaxFlipSetup()};
  for (const Setup& setup : setups) {
    int board[64];
    setup.ApplyTo(board);
    for (int s = 0; s < 64; ++s) {
      QVERIFY(!IsLegalMove(board, Empty, s));
      QCOMPARE(CountFlips(s, board, Empty), 0);
    }
  }
}

// An occupied square: not legal, counts nothing, names no flipped square,
// and the trial move leaves an unchanged copy.
void TestRules::occupiedSquare() {
  int board[64];
  WorkedSetup().ApplyTo(board);
  for (int s = 0; s < 64; ++s) {
    if (board[s] == Empty) continue;
    for (int colour : {White, Black}) {
      QVERIFY(!IsLegalMove(board, colour, s));
      QCOMPARE(CountFlips(s, board, colour), 0);

      int flipped[MaxFlips];
      std::fill(flipped, flipped + MaxFlips, -1);
      QCOMPARE(FlippedSquares(s, board, colour, flipped), 0);
      QVERIFY(std::all_of(flipped, flipped + MaxFlips, [](int v) { return v == -1; }));

      int after[64];
      std::fill(after, after + 64, -5);
      PlayOnCopy(board, colour, s, after);
      QVERIFY(std::equal(board, board + 64, after));
    }
  }
}

void TestRules::recording_data() {
  QTest::addColumn<Setup>("setup");
  QTest::addColumn<int>("colour");
  QTest::addColumn<int>("square");
  QTest::addColumn<int>("moveNumber");
  QTest::addColumn<Squares>("record");  // entries 0..count
  QTest::addColumn<int>("active");      // the state's ActiveColor, which recording ignores

  QTest::newRow("opening, Black 19")
      << OpeningSetup() << Black << 19 << 1 << Squares{2, 27, 19} << Black;
  QTest::newRow("worked position")
      << WorkedSetup() << Black << 19 << 5 << Squares{5, 35, 27, 20, 28, 19} << 0;
  QTest::newRow("19 flips, 21 entries")
      << MaxFlipSetup() << Black << 27 << 30
      << Squares{20, 11, 19, 51, 43, 35, 25, 26, 30, 29, 28, 9, 18, 13, 20, 41, 34, 54, 45, 36, 27}
      << White;
  QTest::newRow("empty square flipping nothing is a pass")
      << OpeningSetup() << Black << 0 << 3 << Squares{0} << Black;
  QTest::newRow("colour with no run is a pass")
      << OpeningSetup() << White << 19 << 2 << Squares{0} << 0;
  QTest::newRow("occupied square is a pass")
      << OpeningSetup() << Black << 27 << 2 << Squares{0} << Black;
  QTest::newRow("last record of History")
      << OpeningSetup() << White << 43 << MaxMoveNumber << Squares{2, 35, 43} << White;
}

// RecordMove writes exactly entries 0..count of the new History[MoveNumber],
// whatever the state's ActiveColor; the board, ActiveColor, the other records
// and the stale entries are not touched.
void TestRules::recording() {
  QFETCH(Setup, setup);
  QFETCH(int, colour);
  QFETCH(int, square);
  QFETCH(int, moveNumber);
  QFETCH(Squares, record);
  QFETCH(int, active);

  static GameState g;  // 64 KiB: kept off the test's stack
  g = GameState{};
  setup.ApplyTo(g.Board);
  for (auto& r : g.History) std::fill(r, r + 64, -1);
  g.MoveNumber = moveNumber - 1;
  g.ActiveColor = active;

  int before[64];
  std::copy(g.Board, g.Board + 64, before);
  const int flips = RecordMove(g, colour, square);

  QCOMPARE(flips, record[0] == 0 ? 0 : record[0] - 1);
  QCOMPARE(flips, CountFlips(square, before, colour));
  QCOMPARE(RecordEntries(g.History[moveNumber]), record);
  QCOMPARE(g.MoveNumber, moveNumber);
  QCOMPARE(g.ActiveColor, active);
  QVERIFY(std::equal(before, before + 64, g.Board));
  for (int i = int(record.size()); i < 64; ++i) QCOMPARE(g.History[moveNumber][i], -1);
  for (int n = 0; n < HistorySize; ++n) {
    if (n == moveNumber) continue;
    QVERIFY2(std::all_of(g.History[n], g.History[n] + 64, [](int v) { return v == -1; }),
             qPrintable(QString("record %1 written").arg(n)));
  }
}

// Counting writes nothing into a game's state, whoever's turn it is: the
// levels and the hints count flips on the real state while the user's move
// is awaited. Only RecordMove and RecordPass record.
void TestRules::countingNeverRecords() {
  static GameState g, before;
  for (int active : {0, White, Black}) {
    g = GameState{};
    WorkedSetup().ApplyTo(g.Board);
    g.MoveNumber = 4;
    g.ActiveColor = active;
    for (auto& r : g.History) std::fill(r, r + 64, -1);
    before = g;
    int counted = 0;
    for (int colour : {White, Black})
      for (int s = 0; s < 64; ++s) {
        counted += CountFlips(s, g.Board, colour);
        int flipped[MaxFlips];
        counted += FlippedSquares(s, g.Board, colour, flipped);
        counted += IsLegalMove(g.Board, colour, s);
        int after[64];
        PlayOnCopy(g.Board, colour, s, after);
      }
    QVERIFY(counted > 0);
    QCOMPARE(CountFlips(19, g.Board, Black), 4);
    QVERIFY(std::memcmp(&before, &g, sizeof g) == 0);
  }
}

// A MoveNumber that leaves History turns recording off: the count is still
// returned, and nothing beyond History (Board, Scores, ActiveColor) is
// overwritten.
void TestRules::recordingKeepsToHistory() {
  static GameState g, before;
  for (int moveNumber : {HistorySize, HistorySize + 1, -1}) {
    g = GameState{};
    SetOpeningBoard(g.Board);
    g.MoveNumber = moveNumber - 1;
    g.ActiveColor = Black;
    before = g;
    before.MoveNumber = moveNumber;
    QCOMPARE(RecordMove(g, Black, 19), 1);
    QVERIFY(std::memcmp(&before, &g, sizeof g) == 0);
    g.MoveNumber = moveNumber - 1;
    QCOMPARE(RecordMove(g, Black, 0), 0);
    QVERIFY(std::memcmp(&before, &g, sizeof g) == 0);
    g.MoveNumber = moveNumber - 1;
    RecordPass(g);
    QVERIFY(std::memcmp(&before, &g, sizeof g) == 0);
  }
}

namespace {

QString BoardText(const int board[64]) {
  QString text;
  for (int s = 0; s < 64; ++s) {
    if (s % 8 == 0) text += '\n';
    text += board[s] == White ? 'W' : board[s] == Black ? 'B' : '.';
  }
  return text;
}

// Every rule for colour on square of board, against the reference: an empty
// string when all agree, else the first disagreement.
QString CheckSquare(const int board[64], int colour, int square) {
  const Squares flips = ReferenceFlips(board, colour, square);
  const int f = int(flips.size());
  if (IsLegalMove(board, colour, square) != (f >= 1)) return "IsLegalMove";
  if (CountFlips(square, board, colour) != f) return "CountFlips";

  int after[64];
  PlayOnCopy(board, colour, square, after);
  const Squares expectedChange =
      board[square] == Empty ? Sorted(flips + Squares{square}) : Squares{};
  if (ChangedSquares(board, after) != expectedChange) return "PlayOnCopy changed squares";
  for (int s : expectedChange)
    if (after[s] != colour) return "PlayOnCopy colour";

  int flipped[MaxFlips];
  const int n = FlippedSquares(square, board, colour, flipped);
  if (Squares(flipped, flipped + n) != flips) return "FlippedSquares";

  static GameState g;
  std::copy(board, board + 64, g.Board);
  g.MoveNumber = 0;
  g.History[1][0] = -1;
  if (RecordMove(g, colour, square) != f) return "RecordMove's count";
  const Squares expectedRecord = f == 0 ? Squares{0} : Squares{f + 1} + flips + Squares{square};
  if (RecordEntries(g.History[1]) != expectedRecord) return "recorded entries";
  return {};
}

int DiscCount(const int board[64], int colour) {
  return int(std::count(board, board + 64, colour));
}

}  // namespace

// RecordMove steps MoveNumber on and writes the record whoever's turn the
// state says it is, leaving ActiveColor alone (0 for the computer's choice,
// the user's colour for a click); RecordPass writes count 0, which
// ApplyRecord and TakeBackRecord leave the board and scores alone for.
void TestRules::recordMoveAndPass() {
  static GameState g;
  for (int active : {0, White, Black}) {
    g = GameState{};
    WorkedSetup().ApplyTo(g.Board);
    g.MoveNumber = 4;
    g.ActiveColor = active;
    QCOMPARE(RecordMove(g, Black, 19), 4);
    QCOMPARE(g.MoveNumber, 5);
    QCOMPARE(RecordEntries(g.History[5]), (Squares{5, 35, 27, 20, 28, 19}));
    QCOMPARE(g.ActiveColor, active);
    QCOMPARE(g.Board[19], Empty);  // playing the record is the caller's
    g.History[6][0] = 7;
    RecordPass(g);
    QCOMPARE(g.MoveNumber, 6);
    QCOMPARE(g.History[6][0], 0);
    int board[64];
    std::copy(g.Board, g.Board + 64, board);
    const int white = g.Scores[White], black = g.Scores[Black];
    ApplyRecord(g, White);
    TakeBackRecord(g, White);
    QCOMPARE(g.MoveNumber, 5);
    QVERIFY(std::equal(board, board + 64, g.Board));
    QCOMPARE(g.Scores[White], white);
    QCOMPARE(g.Scores[Black], black);
  }
  g.MoveNumber = 0;  // nothing to take back
  TakeBackRecord(g, Black);
  QCOMPARE(g.MoveNumber, 0);
  g.MoveNumber = MaxMoveNumber;  // a pass beyond History writes nothing
  RecordPass(g);
  QCOMPARE(g.MoveNumber, HistorySize);
  QVERIFY(HasLegalMove(g.Board, Black));
  const int full[64] = {};  // no disc anywhere: nobody can move
  QVERIFY(!HasLegalMove(full, Black) && !HasLegalMove(full, White));
}

void TestRules::recordReaders_data() {
  QTest::addColumn<Squares>("entries");  // entries 0..count; the rest of the record is stale
  QTest::addColumn<bool>("pass");
  QTest::addColumn<int>("placed");
  QTest::addColumn<Squares>("flipped");

  QTest::newRow("pass") << Squares{0} << true << -1 << Squares{};
  QTest::newRow("one flip") << Squares{2, 27, 19} << false << 19 << Squares{27};
  QTest::newRow("19 flips") << Squares{20, 11, 19, 51, 43, 35, 25, 26, 30, 29, 28,
                                       9,  18, 13, 20, 41, 34, 54, 45, 36, 27}
                            << false << 27 << Squares{11, 19, 51, 43, 35, 25, 26, 30, 29, 28,
                                                      9,  18, 13, 20, 41, 34, 54, 45, 36};
  QTest::newRow("a count below 0 places nothing") << Squares{-1} << true << -1 << Squares{};
}

// What a record says, read through its readers, on a record whose stale
// entries would mislead a reader that went past the count.
void TestRules::recordReaders() {
  QFETCH(Squares, entries);
  QFETCH(bool, pass);
  QFETCH(int, placed);
  QFETCH(Squares, flipped);

  MoveRecord record;
  std::fill(record, record + 64, 63);
  std::copy(entries.begin(), entries.end(), record);
  QCOMPARE(IsPass(record), pass);
  QCOMPARE(PlacedSquare(record), placed);
  QCOMPARE(FlipCount(record), int(flipped.size()));
  Squares read;
  for (int i = 0; i < FlipCount(record); ++i) read.append(FlippedSquare(record, i));
  QCOMPARE(read, flipped);
  QCOMPARE(EntryCount(record), pass ? 1 : int(entries.size()));

  // The same turn with other stale entries is the same record; a change in
  // any entry up to the count is another.
  MoveRecord copy;
  std::fill(copy, copy + 64, 0);
  std::copy(record, record + EntryCount(record), copy);
  QVERIFY(SameRecord(record, copy) && SameRecord(copy, record));
  for (int i = 0; i < EntryCount(record); ++i) {
    copy[i] += 1;
    QVERIFY2(!SameRecord(record, copy), qPrintable(QString("entry %1").arg(i)));
    copy[i] -= 1;
  }
  // Written back by the writers, the same entries.
  MoveRecord written;
  std::fill(written, written + 64, 63);
  if (pass) {
    WritePass(written);
  } else {
    std::copy(flipped.begin(), flipped.end(), written + 1);
    WriteMove(written, int(flipped.size()), placed);
  }
  MoveRecord expected = {};  // a pass
  if (!pass) std::copy(record, record + 64, expected);
  QVERIFY(SameRecord(written, expected));
}

void TestRules::gameOver_data() {
  QTest::addColumn<int>("black");
  QTest::addColumn<int>("white");
  QTest::addColumn<QList<int>>("counts");  // entry 0 of records 1..n
  QTest::addColumn<bool>("over");

  QTest::newRow("opening") << 2 << 2 << QList<int>{} << false;
  QTest::newRow("one pass") << 20 << 20 << QList<int>{2, 3, 0} << false;
  QTest::newRow("two passes in a row") << 20 << 20 << QList<int>{2, 0, 0} << true;
  QTest::newRow("two passes, not in a row") << 20 << 20 << QList<int>{0, 3, 0} << false;
  QTest::newRow("two passes as the only records") << 2 << 2 << QList<int>{0, 0} << false;
  QTest::newRow("full board") << 40 << 24 << QList<int>{2, 2, 2} << true;
  QTest::newRow("black wiped out") << 0 << 13 << QList<int>{2, 2, 2} << true;
  QTest::newRow("white wiped out") << 9 << 0 << QList<int>{2, 2, 2} << true;
}

// The end test: two passes in a row after at least three records, a full
// board, or a side without discs; which side the user plays is irrelevant.
void TestRules::gameOver() {
  QFETCH(int, black);
  QFETCH(int, white);
  QFETCH(QList<int>, counts);
  QFETCH(bool, over);
  static GameState g;
  g = GameState{};
  g.Scores[Black] = black;
  g.Scores[White] = white;
  for (int k = 1; k <= counts.size(); ++k) g.History[k][0] = counts[k - 1];
  g.MoveNumber = int(counts.size());
  QCOMPARE(IsGameOver(g), over);
}

// Random games from the opening (fixed seed). At every position every square
// is checked for both colours against the reference; the chosen move is
// recorded into History and played from its record by ApplyRecord, which
// must give the board PlayOnCopy gives, with Scores kept by f + 1 and -f;
// TakeBackRecord must give back the position before it.
void TestRules::randomPlayAgreesWithReference() {
  std::mt19937 rng(1234567);
  static GameState g;
  int positions = 0;
  int passes = 0;
  for (int game = 0; game < 250; ++game) {
    ResetPosition(g);
    int colour = Black;
    int passesInARow = 0;
    while (passesInARow < 2) {
      ++positions;
      for (int c : {White, Black})
        for (int s = 0; s < 64; ++s) {
          const QString fault = CheckSquare(g.Board, c, s);
          if (!fault.isEmpty())
            QFAIL(qPrintable(QString("%1 disagrees for colour %2 on square %3 of%4")
                                 .arg(fault)
                                 .arg(c)
                                 .arg(s)
                                 .arg(BoardText(g.Board))));
        }

      Squares legal;
      for (int s = 0; s < 64; ++s)
        if (!ReferenceFlips(g.Board, colour, s).isEmpty()) legal.append(s);
      QVERIFY(g.MoveNumber < MaxMoveNumber);
      if (legal.isEmpty()) {
        RecordPass(g);
        QVERIFY(IsPass(g.History[g.MoveNumber]));
        ++passesInARow;
        ++passes;
      } else {
        passesInARow = 0;
        const int square = legal[int(rng() % legal.size())];
        int expected[64];
        PlayOnCopy(g.Board, colour, square, expected);

        int before[64];
        std::copy(g.Board, g.Board + 64, before);
        const int scores[3] = {0, g.Scores[White], g.Scores[Black]};

        const int f = RecordMove(g, colour, square);
        const MoveRecord& record = g.History[g.MoveNumber];
        QCOMPARE(record[0], f + 1);
        QCOMPARE(record[f + 1], square);
        QCOMPARE(FlipCount(record), f);
        QCOMPARE(PlacedSquare(record), square);
        ApplyRecord(g, colour);

        QVERIFY(std::equal(expected, expected + 64, g.Board));
        QCOMPARE(g.Scores[White], DiscCount(g.Board, White));
        QCOMPARE(g.Scores[Black], DiscCount(g.Board, Black));
        QCOMPARE(g.Scores[White] + g.Scores[Black], 64 - DiscCount(g.Board, Empty));

        // Taking the turn back gives the position before it; played again,
        // the same record gives the same position.
        const int number = g.MoveNumber;
        TakeBackRecord(g, colour);
        QCOMPARE(g.MoveNumber, number - 1);
        QVERIFY(std::equal(before, before + 64, g.Board));
        QCOMPARE(g.Scores[White], scores[White]);
        QCOMPARE(g.Scores[Black], scores[Black]);
        g.MoveNumber = number;
        ApplyRecord(g, colour);
        QVERIFY(std::equal(expected, expected + 64, g.Board));
      }
      colour = Opponent(colour);
    }
  }
  // The games must have reached the positions that matter: many boards, and
  // passes (positions where one side is stuck).
  QVERIFY(positions > 10000);
  QVERIFY(passes > 250);
}

void TestRules::perft_data() {
  QTest::addColumn<int>("depth");
  QTest::addColumn<qlonglong>("leaves");
  const qlonglong expected[] = {1, 4, 12, 56, 244, 1396, 8200, 55092, 390216, 3005288};
  for (int depth = 0; depth <= 9; ++depth)
    QTest::addRow("depth %d", depth) << depth << expected[depth];
}

void TestRules::perft() {
  QFETCH(int, depth);
  QFETCH(qlonglong, leaves);
  int board[64];
  SetOpeningBoard(board);
  QCOMPARE(Perft(board, Black, depth), leaves);
}

// A pass is one ply; a finished game is one leaf at any depth left.
void TestRules::perftFinishedGameIsOneLeaf() {
  int board[64];
  // Black cannot move (White's only disc is in the corner); White can play
  // 2, 16 or 18.
  Setup{{0}, {1, 8, 9}}.ApplyTo(board);
  QCOMPARE(Perft(board, Black, 1), 1LL);
  QCOMPARE(Perft(board, Black, 2), 3LL);
  QCOMPARE(Perft(board, White, 1), 3LL);

  // Neither side can move.
  Setup{{}, {0, 1, 2}}.ApplyTo(board);
  for (int depth : {1, 2, 7}) {
    QCOMPARE(Perft(board, White, depth), 1LL);
    QCOMPARE(Perft(board, Black, depth), 1LL);
  }
}

QTEST_APPLESS_MAIN(TestRules)
#include "tst_rules.moc"
