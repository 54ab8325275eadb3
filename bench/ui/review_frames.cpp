// How responsive the review window stays while it judges a whole game: the
// window opened on a 60-move game (the tests' kBlunders, with the pupil as
// Black) beside the main window, as the main window's icon opens it, and
// left to judge with the trained evaluation on its worker thread.
//
//   review_frames [runs]
//
// Measured from the call that opens it to the end of judging, per run:
// - the gaps between the ticks of a 5 ms timer on the GUI thread (a gap is
//   how long the event loop could not answer);
// - the longest handling of any one event (QApplication::notify) in wall
//   time and in the GUI thread's own CPU time (which the machine's load
//   doesn't stretch), and the longest paint event of the window or its parts;
// - when and where each gap or event longer than 50 ms happened.
// Prints each run's figures and, over all runs, the gaps' percentiles; and
// first, as a control, the same timer's gaps for 15 s with nothing judged
// (what the machine's load alone does to the event loop).
// Run it on the platform to be measured (xcb on a display, or offscreen).
#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "play/gamelog.h"
#include "play/notation.h"
#include "play/playthrough.h"
#include "tests/support/games.h"
#include "ui/ReviewWindow.h"
#include "ui/Unit1.h"
#include "widgets/Fonts.h"

namespace {

// Times every event handled on the GUI thread while armed.
class TimedApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    if (!armed) return QApplication::notify(receiver, event);
    // Nested events (a repaint inside a handler) are counted in the outer
    // one too.
    const qint64 start = clock->nsecsElapsed();
    const double cpuStart = ThreadCpuMs();
    const QEvent::Type type = event->type();
    const char* receiverClass = receiver->metaObject()->className();
    const bool result = QApplication::notify(receiver, event);
    const double ms = static_cast<double>(clock->nsecsElapsed() - start) / 1e6;
    const double cpu = ThreadCpuMs() - cpuStart;
    if (ms > longestEvent) {
      longestEvent = ms;
      longestEventType = type;
      longestEventReceiver = receiverClass;
    }
    longestEventCpu = std::max(longestEventCpu, cpu);
    if (type == QEvent::Paint) longestPaint = std::max(longestPaint, ms);
    if (ms > kReported)
      std::printf("  at %6.0f ms: event %d to %s took %.1f ms (%.1f ms of the thread's CPU)\n",
                  static_cast<double>(start) / 1e6, static_cast<int>(type), receiverClass, ms, cpu);
    return result;
  }
  void Reset(const QElapsedTimer* runClock) {
    clock = runClock;
    longestEvent = longestPaint = longestEventCpu = 0;
    longestEventType = QEvent::None;
    longestEventReceiver = "";
  }
  static double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  }
  static constexpr double kReported = 50;  // events longer than a frame may be, printed
  bool armed = false;
  const QElapsedTimer* clock = nullptr;
  double longestEvent = 0;
  double longestEventCpu = 0;
  double longestPaint = 0;
  QEvent::Type longestEventType = QEvent::None;
  const char* longestEventReceiver = "";
};

constexpr int kControlMs = 15000;

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t i = std::min(values.size() - 1, static_cast<size_t>(p * (values.size() - 1) + 0.5));
  return values[i];
}

// A 5 ms timer on the GUI thread that records the gaps between its ticks in
// milliseconds, from Start() on; onLongGap(gap, at) hears of each gap over
// TimedApplication::kReported.
struct GapRecorder {
  QElapsedTimer clock;
  std::vector<double> gaps;
  qint64 last = 0;
  QTimer ticker;
  std::function<void(double gap, double at)> onLongGap;

  GapRecorder() {
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [this] { Record(); });
  }
  void Start() {
    clock.start();
    ticker.start();
  }
  // Records the gap up to now.
  void Record() {
    const qint64 now = clock.nsecsElapsed();
    gaps.push_back(static_cast<double>(now - last) / 1e6);
    if (onLongGap && gaps.back() > TimedApplication::kReported)
      onLongGap(gaps.back(), static_cast<double>(last) / 1e6);
    last = now;
  }
};

void PrintGaps(const char* what, const std::vector<double>& gaps) {
  std::printf("%s: %zu gaps; median %.1f ms, p99 %.1f, p99.9 %.1f, max %.1f\n", what, gaps.size(),
              Percentile(gaps, 0.5), Percentile(gaps, 0.99), Percentile(gaps, 0.999),
              gaps.empty() ? 0.0 : *std::max_element(gaps.begin(), gaps.end()));
}

}  // namespace

int main(int argc, char** argv) {
  TimedApplication app(argc, argv);
  QApplication::setFont(JapaneseFont(12));
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

  Playthrough played;
  if (!PlayTranscript(kBlunders, played).empty()) return 1;
  const GameLogResult parsed =
      ParseGameLog(FormatGameLog(Black, played.State().History, played.Records()));
  if (!parsed.ok()) return 1;

  TForm1 form;
  form.show();
  const QImage* pieces[8];
  for (int role = 0; role < 8; ++role) pieces[role] = &form.PiecePicture(static_cast<Piece>(role));

  // The control: the same timer with nothing being judged, as long as a run.
  {
    GapRecorder control;
    control.Start();
    while (control.clock.elapsed() < kControlMs)
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    PrintGaps(qPrintable(QStringLiteral("nothing judged, %1 s").arg(kControlMs / 1000)),
              control.gaps);
  }

  std::vector<double> allGaps;
  std::printf("platform %s, %d runs\n", qPrintable(QGuiApplication::platformName()), runs);
  for (int run = 1; run <= runs; ++run) {
    // A new window each run, as the first opening after a game makes one.
    ReviewWindow window(pieces);
    GapRecorder recorder;
    // The judging's steps as the progress bar shows them.
    auto* progress = window.findChild<QProgressBar*>();
    recorder.onLongGap = [progress](double gap, double at) {
      std::printf("  at %6.0f ms: a gap of %.1f ms (judging at step %d of %d)\n", at, gap,
                  progress->value(), progress->maximum());
    };
    app.Reset(&recorder.clock);
    recorder.Start();
    app.armed = true;
    window.Open(parsed.log);
    window.show();
    while (!window.review()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // The gap up to the end of judging counts too.
    recorder.Record();
    recorder.ticker.stop();
    app.armed = false;
    const std::vector<double>& gaps = recorder.gaps;
    const double judged = static_cast<double>(recorder.clock.elapsed()) / 1000;
    const double longest = *std::max_element(gaps.begin(), gaps.end());
    std::printf(
        "run %d: judged in %.2f s; %zu ticks, longest gap %.1f ms (p99 %.1f); longest event %.1f "
        "ms (type %d to %s), most CPU in one event %.1f ms; longest paint %.1f ms\n",
        run, judged, gaps.size(), longest, Percentile(gaps, 0.99), app.longestEvent,
        static_cast<int>(app.longestEventType), app.longestEventReceiver, app.longestEventCpu,
        app.longestPaint);
    allGaps.insert(allGaps.end(), gaps.begin(), gaps.end());
    window.close();
  }
  PrintGaps("all runs", allGaps);
  return 0;
}
