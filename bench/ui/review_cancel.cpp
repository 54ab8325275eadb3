// How long closing the review window takes while it judges: the window's
// close waits for its worker thread to end, and the GUI thread answers
// nothing meanwhile.
//
//   review_cancel [cancels] [game.log]
//
// The game (default: fuzz/corpus/log/user-pass-before-last.log, 61 turns)
// is judged once in full with the trained evaluation to learn how long a
// judging takes; then it is opened again and again, and each time the window
// is closed after a delay, the delays spread evenly over that judging time
// (so that cancels fall in the levels' values, the estimates and the exact
// part alike). Each close() is timed on the GUI thread. Prints the time the
// evaluation file takes to read (once per process, not cancellable), every
// cancel (delay, the judging's step, the close's time) and the median and
// maximum.
// Run it on the platform to be measured (offscreen is enough: the time is
// the worker's).
#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/evaluationfile.h"
#include "game/files.h"
#include "play/gamelog.h"
#include "ui/ReviewWindow.h"
#include "ui/Unit1.h"
#include "widgets/Fonts.h"

namespace {

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Runs the event loop for ms milliseconds.
void Wait(qint64 ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms)
    QApplication::processEvents(QEventLoop::WaitForMoreEvents,
                                static_cast<int>(ms - clock.elapsed()));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each cancel as it is measured
  QApplication::setFont(JapaneseFont(12));
  const int cancels = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  const std::string path =
      argc > 2 ? argv[2] : RANVEL_SOURCE_DIR "/fuzz/corpus/log/user-pass-before-last.log";
  const FileRead file = ReadFileBounded(path, false);
  const GameLogResult parsed = ParseGameLog(file.bytes);
  if (!file.ok() || !parsed.ok()) {
    std::fprintf(stderr, "cannot read the game %s\n", path.c_str());
    return 1;
  }

  // The first judging reads the evaluation file, which no cancel stops.
  QElapsedTimer reading;
  reading.start();
  const bool evaluation = ShippedEvaluation() != nullptr;
  std::printf("evaluation %s in %.1f ms\n", evaluation ? "read" : "missing",
              static_cast<double>(reading.nsecsElapsed()) / 1e6);

  TForm1 form;
  const QImage* pieces[8];
  for (int role = 0; role < 8; ++role) pieces[role] = &form.PiecePicture(static_cast<Piece>(role));
  qint64 judging = 0;
  {
    ReviewWindow whole(pieces);
    QElapsedTimer clock;
    clock.start();
    whole.Open(parsed.log);
    whole.show();
    while (!whole.review()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    judging = clock.elapsed();
    std::printf("platform %s; %s: %d turns judged in %.2f s; %d cancels\n",
                qPrintable(QGuiApplication::platformName()), path.c_str(), whole.Turns(),
                static_cast<double>(judging) / 1000, cancels);
  }

  // A window whose judging was cancelled judges the same game anew when
  // opened on it.
  ReviewWindow window(pieces);
  auto* progress = window.findChild<QProgressBar*>();
  std::vector<double> times;
  for (int i = 0; i < cancels; ++i) {
    window.Open(parsed.log);
    window.show();
    const qint64 delay = judging * (2 * i + 1) / (2 * cancels);
    Wait(delay);
    const bool judged = !window.Judging();
    const int step = progress->value(), total = progress->maximum();
    QElapsedTimer clock;
    clock.start();
    window.close();
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (judged) {
      std::printf("cancel %2d at %6lld ms: judging had ended\n", i + 1, delay);
      continue;
    }
    times.push_back(ms);
    std::printf("cancel %2d at %6lld ms (step %3d of %3d): close took %8.2f ms\n", i + 1, delay,
                step, total, ms);
  }
  std::printf("close while judging, %zu cancels: median %.2f ms, max %.2f ms\n", times.size(),
              Median(times), times.empty() ? 0.0 : *std::max_element(times.begin(), times.end()));
  return 0;
}
