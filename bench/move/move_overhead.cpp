// The time a computer move takes on the real main window beyond the waits
// the game prescribes for it: the slide (20 x 10 ms), the four turns of the
// placed disc (4 x 100 ms) and the flips (f x 100 ms).
//
//   move_overhead [games]
//
// Plays whole games on a shown TForm1 with the real pacer (real repaints,
// real sleeps) on the display in DISPLAY or QT_QPA_PLATFORM: Black (the
// user) plays a random legal square (seeded by the game's number), White
// (the computer) the square that flips most, and every computer PlayRecord is timed. The pacer only
// adds up the waits it is asked for, so the prescribed sum is the game's own. Prints one line per
// game and the overall overhead; target <= 5 %.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "gamefixture.h"
#include "rules/history.h"
#include "rules/moves.h"
#include "ui/Unit1.h"

namespace {

// The real pacer, adding up the waits it is asked for.
class SummingPacer final : public Pacer {
 public:
  void Wait(int ms) override {
    waited_ms += ms;
    Pacer::Wait(ms);
  }
  long long waited_ms = 0;
};

// A legal square of colour drawn by random, or -1.
int AnyLegal(const int board[64], int colour, std::mt19937& random) {
  int legal[64], n = 0;
  for (int s = 0; s < 64; ++s)
    if (IsLegalMove(board, colour, s)) legal[n++] = s;
  return n == 0 ? -1 : legal[std::uniform_int_distribution<int>(0, n - 1)(random)];
}

int MostFlips(const int board[64], int colour) {
  int best = -1, bestCount = 0;
  for (int s = 0; s < 64; ++s) {
    const int n = CountFlips(s, board, colour);
    if (n > bestCount) best = s, bestCount = n;
  }
  return best;
}

// Records colour's move on square as the turn flow does.
void Record(Game& g, int square, int colour) { RecordMove(GameFixture::State(g), colour, square); }

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int games = argc > 1 ? std::atoi(argv[1]) : 3;
  SummingPacer pacer;
  TForm1 form(&pacer);
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) {
    std::fprintf(stderr, "the window was never shown\n");
    return 1;
  }
  Game& g = form.game();

  long long totalNs = 0, totalWaitMs = 0;
  int totalMoves = 0;
  double worst = 0;
  for (int game = 1; game <= games; ++game) {
    g.NewGame();
    SetSides(g, Black);
    std::mt19937 random(static_cast<unsigned>(game));
    long long gameNs = 0, gameWaitMs = 0;
    int moves = 0, flips = 0;
    for (;;) {
      const int human = AnyLegal(g.State().Board, Black, random);
      if (human >= 0) {
        Record(g, human, Black);
        g.PlayRecord(Black);
      }
      const int computer = MostFlips(g.State().Board, White);
      if (computer < 0) {
        if (human < 0) break;  // neither side can move: the game is over
        continue;
      }
      Record(g, computer, White);
      const int f = FlipCount(g.State().History[g.State().MoveNumber]);
      pacer.waited_ms = 0;
      QElapsedTimer timer;
      timer.start();
      g.PlayRecord(White);
      const long long ns = timer.nsecsElapsed();
      const long long prescribed = 20 * 10 + 4 * 100 + f * 100;
      if (pacer.waited_ms != prescribed) {
        std::fprintf(stderr, "the move waited %lld ms, not the prescribed %lld ms\n",
                     pacer.waited_ms, prescribed);
        return 1;
      }
      const double over = (ns / 1e6 - prescribed) / prescribed;
      if (over > worst) worst = over;
      gameNs += ns;
      gameWaitMs += prescribed;
      flips += f;
      ++moves;
      QCoreApplication::processEvents();  // what the event loop does between moves
    }
    std::printf(
        "game %d: %2d computer moves, %3d flips, %8.1f ms for %6lld ms of waits: %+.2f %%\n", game,
        moves, flips, gameNs / 1e6, gameWaitMs, 100.0 * (gameNs / 1e6 - gameWaitMs) / gameWaitMs);
    totalNs += gameNs;
    totalWaitMs += gameWaitMs;
    totalMoves += moves;
  }
  std::printf(
      "overhead of a computer move beyond its waits: %.2f %% over %d moves (worst move %.2f %%)\n",
      100.0 * (totalNs / 1e6 - totalWaitMs) / totalWaitMs, totalMoves, 100.0 * worst);
  return 0;
}
