// The exact endgame judge: its bitboards against the move rules of rules/,
// its results against a brute-force search written on rules/ alone, a
// published solved position, and a search cancelled in its midst.
#include <QTest>
#include <atomic>
#include <random>

#include "analysis/bitboard.h"
#include "analysis/solver.h"
#include "rules/board.h"
#include "rules/moves.h"
#include "rules/perft.h"
#include "tests/support/countallocations.h"
#include "tests/support/evaluators.h"

namespace {

bool HasMove(const int board[64], int colour) {
  for (int s = 0; s < 64; ++s)
    if (IsLegalMove(board, colour, s)) return true;
  return false;
}

// The final result for colour with the empty squares going to the winner,
// counted on the board itself.
int FinalFor(const int board[64], int colour) {
  int mine = 0, theirs = 0;
  for (int s = 0; s < 64; ++s) {
    mine += board[s] == colour;
    theirs += board[s] == Opponent(colour);
  }
  const int empty = 64 - mine - theirs;
  return mine > theirs ? mine - theirs + empty : mine < theirs ? mine - theirs - empty : 0;
}

// Plain minimax over every continuation, with the rules of rules/ only: the
// exact result for colour to move.
int BruteForce(const int board[64], int colour) {
  int best = -100;
  for (int s = 0; s < 64; ++s) {
    if (!IsLegalMove(board, colour, s)) continue;
    int next[64];
    PlayOnCopy(board, colour, s, next);
    best = std::max(best, -BruteForce(next, Opponent(colour)));
  }
  if (best > -100) return best;
  if (!HasMove(board, Opponent(colour))) return FinalFor(board, colour);
  return -BruteForce(board, Opponent(colour));
}

// A position with `empties` empty squares reached by seeded random play, or
// false when the game ended before that. to-move is the side that plays next
// (after an automatic pass).
bool RandomEndgame(std::mt19937& rng, int empties, int board[64], int* toMove) {
  SetOpeningBoard(board);
  int colour = Black;
  for (int filled = 4; filled < 64 - empties;) {
    int legal[64], n = 0;
    for (int s = 0; s < 64; ++s)
      if (IsLegalMove(board, colour, s)) legal[n++] = s;
    if (n == 0) {
      if (!HasMove(board, Opponent(colour))) return false;
      colour = Opponent(colour);
      continue;
    }
    int next[64];
    PlayOnCopy(board, colour, legal[rng() % n], next);
    std::copy(next, next + 64, board);
    colour = Opponent(colour);
    ++filled;
  }
  *toMove = colour;
  return true;
}

// Reads the 64-character notation with X for Black and O for White.
BitBoard Parse(const char* text, int colour) {
  int board[64];
  for (int s = 0; s < 64; ++s) board[s] = text[s] == 'X' ? Black : text[s] == 'O' ? White : Empty;
  return BitBoardOf(board, colour);
}

// A constructed position where Black has 35 legal moves, more than games
// usually reach: move lists sized for fewer overflow on it.
constexpr char kManyMoves[] = "------X--OOOOXO---XX-XO--OXO--O--XX--O---OX-XXX--OO-OXO------X--";

}  // namespace

class TestAnalysis : public QObject {
  Q_OBJECT

 private slots:
  void perftAgrees_data();
  void perftAgrees();
  void everyMoveOfRandomGames();
  void manyMoves();
  void againstBruteForce_data();
  void againstBruteForce();
  void publishedPosition_data();
  void publishedPosition();
  void bothCopiesAgree();
  void orderedByEvaluator_data();
  void orderedByEvaluator();
  void searchDoesNotAllocate();
  void cancelStopsPromptly_data();
  void cancelStopsPromptly();
};

namespace {
using Instructions = EndgameSolver::Instructions;
}

void TestAnalysis::perftAgrees_data() {
  QTest::addColumn<int>("depth");
  // Depths 9 and 10 take seconds on the rules' own perft; the benchmark
  // compares them.
  for (int d = 1; d <= 8; ++d) QTest::addRow("depth %d", d) << d;
}

void TestAnalysis::perftAgrees() {
  QFETCH(int, depth);
  int board[64];
  SetOpeningBoard(board);
  QCOMPARE(BitPerft(BitBoardOf(board, Black), depth), Perft(board, Black, depth));
}

// Along 300 random games, every position's legal squares, and the board after
// every legal move, are the same on bitboards as by the rules.
void TestAnalysis::everyMoveOfRandomGames() {
  std::mt19937 rng(1402);
  long checkedMoves = 0;
  for (int game = 0; game < 300; ++game) {
    int board[64];
    SetOpeningBoard(board);
    int colour = Black;
    for (int passes = 0; passes < 2;) {
      const BitBoard b = BitBoardOf(board, colour);
      const std::uint64_t moves = LegalMoves(b.mover, b.opponent);
      int legal[64], n = 0;
      for (int s = 0; s < 64; ++s) {
        const bool rule = IsLegalMove(board, colour, s);
        QCOMPARE(bool((moves >> s) & 1), rule);
        if (!rule) continue;
        legal[n++] = s;
        int next[64], mine[64];
        PlayOnCopy(board, colour, s, next);
        BoardOf(Play(b, s, Flips(s, b.mover, b.opponent)), Opponent(colour), mine);
        QVERIFY2(std::equal(next, next + 64, mine),
                 qPrintable(QString("game %1 square %2").arg(game).arg(s)));
        ++checkedMoves;
      }
      // An empty square that is not a legal move flips nothing.
      for (int s = 0; s < 64; ++s)
        if (board[s] == Empty && !((moves >> s) & 1)) QCOMPARE(Flips(s, b.mover, b.opponent), 0ULL);
      if (n == 0) {
        ++passes;
      } else {
        passes = 0;
        int next[64];
        PlayOnCopy(board, colour, legal[rng() % n], next);
        std::copy(next, next + 64, board);
      }
      colour = Opponent(colour);
    }
  }
  QVERIFY(checkedMoves > 100000);
}

// The 35 moves of kManyMoves are found on bitboards as by the rules.
void TestAnalysis::manyMoves() {
  int board[64];
  for (int s = 0; s < 64; ++s)
    board[s] = kManyMoves[s] == 'X' ? Black : kManyMoves[s] == 'O' ? White : Empty;
  int legal = 0;
  for (int s = 0; s < 64; ++s) legal += IsLegalMove(board, Black, s);
  QCOMPARE(legal, 35);
  const BitBoard b = BitBoardOf(board, Black);
  QCOMPARE(PopCount(LegalMoves(b.mover, b.opponent)), 35);
}

void TestAnalysis::againstBruteForce_data() {
  QTest::addColumn<int>("empties");
  QTest::addColumn<Instructions>("instructions");
  for (int e = 0; e <= 8; ++e) {
    QTest::addRow("%d empty", e) << e << Instructions::Best;
    QTest::addRow("%d empty, portable copy", e) << e << Instructions::Portable;
  }
}

// Random endgames, every legal move's exact value and the best set against
// plain minimax; passes and games ending with empty squares among them.
void TestAnalysis::againstBruteForce() {
  QFETCH(int, empties);
  QFETCH(Instructions, instructions);
  std::mt19937 rng(7000 + empties);
  EndgameSolver solver(12, instructions);
  int positions = 0, passing = 0;
  for (int attempt = 0; positions < (empties <= 6 ? 60 : 10) && attempt < 1000; ++attempt) {
    int board[64], colour;
    if (!RandomEndgame(rng, empties, board, &colour)) continue;
    ++positions;
    const BitBoard b = BitBoardOf(board, colour);
    const Judgement all = solver.Judge(b, true);
    const Judgement quick = solver.Judge(b, false);
    QCOMPARE(all.score, BruteForce(board, colour));
    QCOMPARE(quick.score, all.score);
    QCOMPARE(quick.best, all.best);
    QCOMPARE(solver.Score(b), all.score);
    if (!all.moves) ++passing;
    std::uint64_t best = 0;
    for (int s = 0; s < 64; ++s) {
      if (!IsLegalMove(board, colour, s)) continue;
      int next[64];
      PlayOnCopy(board, colour, s, next);
      const int value = -BruteForce(next, Opponent(colour));
      QCOMPARE(all.value[s], value);
      if (value == all.score) best |= 1ULL << s;
    }
    QCOMPARE(all.best, best);
  }
  QVERIFY(positions > 0);
  if (empties >= 1 && empties <= 4) QVERIFY2(passing > 0, "no position with a pass at the root");
}

void TestAnalysis::publishedPosition_data() {
  QTest::addColumn<QString>("board");
  QTest::addColumn<int>("colour");
  QTest::addColumn<int>("score");
  QTest::addColumn<quint64>("best");
  QTest::addColumn<Instructions>("instructions");
  auto at = [](int column, int row) { return quint64{1} << (row * 8 + column); };
  QTest::addRow("FFO #40, a2") << "O--OOOOX-OOOOOOXOOXXOOOXOOXOOOXXOOOOOOXX---OOOOX----O--X--------"
                               << int(Black) << 38 << at(0, 1) << Instructions::Best;
  QTest::addRow("FFO #40, a2, portable copy")
      << "O--OOOOX-OOOOOOXOOXXOOOXOOXOOOXXOOOOOOXX---OOOOX----O--X--------" << int(Black) << 38
      << at(0, 1) << Instructions::Portable;
}

// A published endgame test position (20 empty squares, where the ordering by
// look-ahead and the table do most of the work): the exact result and
// exactly the published best move, with either copy of the search. The
// harder published positions take far longer; bench/analysis solves them
// and checks their published results and best moves.
void TestAnalysis::publishedPosition() {
  QFETCH(QString, board);
  QFETCH(int, colour);
  QFETCH(int, score);
  QFETCH(quint64, best);
  QFETCH(Instructions, instructions);
  EndgameSolver solver(20, instructions);
  const Judgement j = solver.Judge(Parse(board.toLatin1().constData(), colour), false);
  QCOMPARE(j.score, score);
  QCOMPARE(quint64(j.best), best);
}

// The search is compiled once for any processor and once for the population
// count instruction; the solver runs the second exactly where the processor
// has it, and both copies search the same positions to the same results
// (every move's value, at depths where ordering by look-ahead, the table and
// the stability bound all take part).
void TestAnalysis::bothCopiesAgree() {
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
  // GCC builds have the copy for the instruction; it must run exactly where
  // the processor has the instruction.
  QCOMPARE(EndgameSolver().UsesPopCount(), bool(__builtin_cpu_supports("popcnt")));
#endif
#ifdef __POPCNT__
  QVERIFY(EndgameSolver(12, Instructions::Portable).UsesPopCount());  // the build targets it
#else
  QVERIFY(!EndgameSolver(12, Instructions::Portable).UsesPopCount());
#endif
  EndgameSolver best(16), portable(16, Instructions::Portable);
  std::mt19937 rng(1414);
  for (int k = 0; k < 6;) {
    int board[64], colour;
    if (!RandomEndgame(rng, 13 + k % 3, board, &colour)) continue;
    ++k;
    const BitBoard b = BitBoardOf(board, colour);
    best.ClearTable();
    portable.ClearTable();
    const Judgement x = best.Judge(b, true), y = portable.Judge(b, true);
    QCOMPARE(x.score, y.score);
    QCOMPARE(x.best, y.best);
    QVERIFY(std::equal(x.value, x.value + 64, y.value));
    QCOMPARE(x.nodes, y.nodes);
    // With 13 or more empty squares the order looks one move ahead, and
    // those positions are counted apart.
    QVERIFY(x.orderNodes > 0);
    QCOMPARE(x.orderNodes, y.orderNodes);
  }
}

void TestAnalysis::orderedByEvaluator_data() {
  QTest::addColumn<Instructions>("instructions");
  QTest::addColumn<bool>("scrambled");
  QTest::addRow("fair evaluator") << Instructions::Best << false;
  QTest::addRow("fair evaluator, portable copy") << Instructions::Portable << false;
  QTest::addRow("scrambled evaluator") << Instructions::Best << true;
  QTest::addRow("scrambled evaluator, portable copy") << Instructions::Portable << true;
}

// Moves ordered by searches with an evaluator, even one whose values mean
// nothing, leave every exact result as it is without one (at 12 empty
// squares and more, where the evaluator orders the moves, and below).
void TestAnalysis::orderedByEvaluator() {
  QFETCH(Instructions, instructions);
  QFETCH(bool, scrambled);
  const SimpleEvaluator fair;
  const ScrambledEvaluator noise;
  const Evaluator* evaluator = scrambled ? static_cast<const Evaluator*>(&noise) : &fair;
  EndgameSolver plain(16, instructions), ordered(16, instructions, evaluator);
  std::mt19937 rng(2626);
  for (int k = 0; k < 10;) {
    int board[64], colour;
    if (!RandomEndgame(rng, 11 + k % 6, board, &colour)) continue;
    ++k;
    const BitBoard b = BitBoardOf(board, colour);
    plain.ClearTable();
    ordered.ClearTable();
    const bool allValues = k % 2 == 0;
    const Judgement x = plain.Judge(b, allValues), y = ordered.Judge(b, allValues);
    QCOMPARE(y.score, x.score);
    QCOMPARE(y.best, x.best);
    QVERIFY(std::equal(x.value, x.value + 64, y.value));
    QCOMPARE(ordered.Score(b), x.score);
  }
}

void TestAnalysis::searchDoesNotAllocate() {
  EndgameSolver solver(16);
  std::mt19937 rng(99);
  long counted = 0;
  for (int k = 0; k < 10; ++k) {
    int board[64], colour;
    if (!RandomEndgame(rng, 14, board, &colour)) continue;
    const long before = allocations.load();
    const Judgement j = solver.Judge(BitBoardOf(board, colour), k % 2 == 0);
    counted += allocations.load() - before;
    QVERIFY(j.nodes > 0);
  }
  QCOMPARE(counted, 0L);
}

void TestAnalysis::cancelStopsPromptly_data() {
  QTest::addColumn<int>("kind");  // 0 Judge with every value, 1 Judge, 2 Score
  QTest::addColumn<Instructions>("instructions");
  QTest::addRow("every value") << 0 << Instructions::Best;
  QTest::addRow("best moves") << 1 << Instructions::Best;
  QTest::addRow("best moves, portable copy") << 1 << Instructions::Portable;
  QTest::addRow("score") << 2 << Instructions::Best;
}

// A flag raised in the midst of a long exact search stops it within a few
// thousand positions: the search reports that it stopped, asks for few
// estimates after the flag and searches a small part of what the whole
// search does; the judge then judges the same position right again.
void TestAnalysis::cancelStopsPromptly() {
  QFETCH(int, kind);
  QFETCH(Instructions, instructions);
  // A position of random play with 18 empty squares.
  std::mt19937 rng(4040);
  int board[64], colour;
  while (!RandomEndgame(rng, 18, board, &colour)) {
  }
  const BitBoard b = BitBoardOf(board, colour);
  CancellingEvaluator evaluator;
  EndgameSolver solver(18, instructions, &evaluator);
  auto run = [&] {
    solver.ClearTable();
    solver.ResetNodes();
    evaluator.calls = 0;
    evaluator.flag = false;
    Judgement j;
    if (kind == 2) {
      j.score = solver.Score(b);
      j.stopped = solver.Stopped();
      j.nodes = solver.Nodes();
    } else {
      j = solver.Judge(b, kind == 0);
    }
    return j;
  };
  const Judgement whole = run();
  QVERIFY(!whole.stopped);
  const std::uint64_t wholeCalls = evaluator.calls;
  QVERIFY2(wholeCalls > 5000, qPrintable(QString::number(wholeCalls)));

  solver.SetCancel(&evaluator.flag);
  evaluator.cancelAt = wholeCalls / 10;
  const Judgement cancelled = run();
  QVERIFY(evaluator.flag);
  QVERIFY(cancelled.stopped);
  QCOMPARE(solver.Stopped(), true);
  const std::uint64_t callsAfter = evaluator.calls - evaluator.cancelAt;
  // The search goes on for at most kCancelInterval positions, nearly all of
  // them with too few empty squares to be ordered by the evaluator.
  QVERIFY2(callsAfter <= 500, qPrintable(QString::number(callsAfter)));
  QVERIFY2(cancelled.nodes < whole.nodes / 2,
           qPrintable(QStringLiteral("%1 of %2").arg(cancelled.nodes).arg(whole.nodes)));

  // The flag lowered, the same solver (its table kept) judges it right.
  evaluator.cancelAt = 0;
  evaluator.flag = false;
  const Judgement again = kind == 2 ? Judgement{} : solver.Judge(b, kind == 0);
  if (kind == 2) {
    QCOMPARE(solver.Score(b), whole.score);
  } else {
    QCOMPARE(again.score, whole.score);
    QCOMPARE(again.best, whole.best);
    QVERIFY(std::equal(again.value, again.value + 64, whole.value));
  }
  QVERIFY(!solver.Stopped());
}

QTEST_GUILESS_MAIN(TestAnalysis)
#include "tst_analysis.moc"
