// Hearing what the program plays: a PulseAudio daemon of the test's own (in
// a private runtime folder, so runs of other checkouts never meet it) with a
// null sink, a recording of that sink's monitor, and the click onsets in it.
#pragma once

#include <signal.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>
#include <vector>

namespace soundcheck {

constexpr int kRate = 22050;  // the recording's sample rate, mono s16le

inline int Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(15000)) return -1;
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

inline QByteArray Output(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(15000);
  return p.readAllStandardOutput().trimmed();
}

// A PulseAudio daemon with the null sink "test_null" as its default sink.
// Start() points this process (and the programs it starts) at it.
class PulseServer {
 public:
  ~PulseServer() { Stop(); }

  bool Start() {
    if (!runtime_.isValid()) return false;
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    qputenv("PULSE_RUNTIME_PATH", (runtime_.path() + QStringLiteral("/pulse")).toUtf8());
    qunsetenv("PULSE_SERVER");
    if (Run(QStringLiteral("pulseaudio"),
            {QStringLiteral("-n"), QStringLiteral("-D"), QStringLiteral("--exit-idle-time=-1"),
             QStringLiteral("--log-target=file:") + runtime_.path() + QStringLiteral("/pulse.log"),
             QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1")}) != 0)
      return false;
    QFile pidFile(runtime_.path() + QStringLiteral("/pulse/pid"));
    if (!pidFile.open(QIODevice::ReadOnly)) return false;
    pid_ = pidFile.readAll().trimmed().toLongLong();
    return pid_ > 0 &&
           Run(QStringLiteral("pactl"),
               {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                QStringLiteral("sink_name=test_null"),
                QStringLiteral("sink_properties=device.description=TestNull")}) == 0 &&
           Run(QStringLiteral("pactl"),
               {QStringLiteral("set-default-sink"), QStringLiteral("test_null")}) == 0;
  }

  // Stops the daemon and waits, up to 5 s, until it has ended.
  void Stop() {
    if (pid_ <= 0) return;
    const auto pid = static_cast<pid_t>(pid_);
    ::kill(pid, SIGTERM);
    QElapsedTimer waited;
    waited.start();
    while (Running(pid) && waited.elapsed() < 5000) QTest::qSleep(10);
    if (Running(pid)) ::kill(pid, SIGKILL);
    pid_ = 0;
  }

  QString runtimePath() const { return runtime_.path(); }

 private:
  // Whether the process pid still runs. The daemon's parent is the system's
  // first process, which may reap it only a good while after it has ended:
  // a zombie has ended.
  static bool Running(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray fields = stat.readAll();
    const qsizetype name = fields.lastIndexOf(')');  // the state follows the name
    return name < 0 || fields.mid(name + 2, 1) != "Z";
  }

  QTemporaryDir runtime_;
  qint64 pid_ = 0;
};

inline std::vector<double> Samples(const QByteArray& raw) {
  std::vector<double> out(static_cast<size_t>(raw.size() / 2));
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<qint16>(static_cast<quint8>(raw[2 * i]) |
                                 (static_cast<quint8>(raw[2 * i + 1]) << 8)) /
             32768.0;
  return out;
}

// The largest absolute sample, 0..1.
inline double Peak(const QByteArray& raw) {
  double peak = 0;
  for (double s : Samples(raw)) peak = qMax(peak, qAbs(s));
  return peak;
}

// parec on the null sink's monitor, written straight to a file (the window
// under test sleeps in its animations and reads no pipe meanwhile), kept
// running while the sounds under test play: each is taken from a mark set
// before it.
class MonitorRecording {
 public:
  ~MonitorRecording() { Stop(); }

  // Starts recording and returns once the sink runs at the recording's
  // latency, which is when the recording's first samples arrive: an idle
  // null sink sleeps up to 2 s between its cycles and only takes a new
  // stream's latency at its next wake-up, and until then a new stream's
  // first samples wait (a sound card's sink rewinds instead). False when
  // parec doesn't start or no samples come within 5 s.
  bool Start() {
    if (!dir_.isValid()) return false;
    file_.setFileName(dir_.filePath(QStringLiteral("rec.raw")));
    parec_.setStandardOutputFile(file_.fileName());
    parec_.start(QStringLiteral("parec"),
                 {QStringLiteral("-d"), QStringLiteral("test_null.monitor"),
                  QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(kRate),
                  QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=20")});
    if (!parec_.waitForStarted() || !file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
      return false;
    QElapsedTimer waited;
    waited.start();
    while (file_.size() == 0) {
      if (waited.elapsed() > 5000 || parec_.state() != QProcess::Running) return false;
      QTest::qWait(10);
    }
    return true;
  }

  void Stop() {
    if (parec_.state() == QProcess::NotRunning) return;
    parec_.terminate();
    parec_.waitForFinished(5000);
  }

  // Where the recording stands now, for Heard().
  qint64 Mark() const { return file_.size() & ~qint64(1); }

  // The samples (mono s16le at kRate) from mark on, once the sounds started
  // before this call have played out: tailMs of samples after the call, or
  // sooner, once the recording holds a sound after mark and kQuietMs of
  // silence after both that sound and the call. A sound that is due only
  // after such a silence is not waited for.
  QByteArray Heard(qint64 mark, int tailMs = 1200) {
    const qint64 end = Mark();
    const qint64 tail = end + Bytes(tailMs);
    QElapsedTimer waited;
    waited.start();
    QByteArray raw;
    for (;;) {
      file_.seek(mark);
      raw = file_.readAll();
      const qint64 size = mark + raw.size();
      if (size >= tail) {
        raw.truncate(tail - mark);
        break;
      }
      const qsizetype last = LastSound(raw);
      if (last >= 0 && size - qMax(mark + last, end) >= Bytes(kQuietMs)) break;
      // The sink delivers every 20 ms: a recording that falls far behind
      // has stopped, and the caller checks what it has.
      if (waited.elapsed() > tailMs + 5000) {
        qWarning("the recording stopped at %lld bytes", size);
        break;
      }
      QTest::qWait(20);
    }
    return raw;
  }

 private:
  static constexpr int kQuietMs = 300;

  static qint64 Bytes(int ms) { return qint64(ms) * kRate / 1000 * 2; }

  // The byte offset of the last sample louder than silence, or -1.
  static qsizetype LastSound(const QByteArray& raw) {
    for (qsizetype i = (raw.size() & ~qsizetype(1)) - 2; i >= 0; i -= 2) {
      const int v =
          static_cast<qint16>(static_cast<quint8>(raw[i]) | (static_cast<quint8>(raw[i + 1]) << 8));
      if (qAbs(v) > 32768 / 100) return i;
    }
    return -1;
  }

  QTemporaryDir dir_;
  QFile file_;
  QProcess parec_;
};

// Amplitude of a tone of freq Hz in each 5 ms frame (Hann window), 0..1.
inline std::vector<double> ToneLevels(const std::vector<double>& s, double freq) {
  constexpr int n = kRate / 200;
  std::vector<double> levels;
  const double k = 2 * qCos(2 * M_PI * freq / kRate);
  for (size_t at = 0; at + n <= s.size(); at += n) {
    double s1 = 0, s2 = 0;
    for (int i = 0; i < n; ++i) {
      const double w = 0.5 - 0.5 * qCos(2 * M_PI * i / (n - 1));
      const double v = s[at + i] * w + k * s1 - s2;
      s2 = s1;
      s1 = v;
    }
    const double power = qMax(0.0, s1 * s1 + s2 * s2 - k * s1 * s2);
    levels.push_back(4 * qSqrt(power) / n);  // Hann's coherent gain is 1/2
  }
  return levels;
}

// Where clicks begin, in milliseconds from the recording's start. A click
// opens with a burst at about 2.1 kHz (its louder second burst is an octave
// lower and doesn't count): an onset is that tone rising above 0.15 after
// it had fallen below 0.06, so a click restarted before it ended counts
// again and a click's own decay never counts twice. Discs are drawn 100 ms
// apart, so a rise within 60 ms of an onset is the same click resumed after
// a gap (a busy machine can starve the output for a few milliseconds).
inline std::vector<int> ClickOnsets(const QByteArray& raw) {
  std::vector<int> onsets;
  const std::vector<double> levels = ToneLevels(Samples(raw), 2100);
  bool armed = true;
  for (size_t i = 0; i < levels.size(); ++i) {
    const bool recent = !onsets.empty() && int(i * 5) - onsets.back() < 60;
    if (armed && !recent && levels[i] > 0.15) {
      onsets.push_back(static_cast<int>(i * 5));
      armed = false;
    } else if (levels[i] < 0.06) {
      armed = true;
    }
  }
  return onsets;
}

// The onsets (from ClickOnsets) whose click breaks off into silence before
// it is cut by the next one: a run of kGapMs of near-zero samples within
// the click's first kWholeMs, which the click itself never has (the output
// ran dry and the sink mixed nothing in). The first and last frame around
// each onset are left out: the onset is only known to within a frame.
inline std::vector<int> ClicksWithGaps(const QByteArray& raw, const std::vector<int>& onsets) {
  constexpr int kGapMs = 2;
  constexpr int kWholeMs = 150;
  const std::vector<double> s = Samples(raw);
  std::vector<int> broken;
  for (size_t i = 0; i < onsets.size(); ++i) {
    int end = onsets[i] + kWholeMs;
    if (i + 1 < onsets.size()) end = qMin(end, onsets[i + 1] - 5);
    const size_t from = static_cast<size_t>(onsets[i] + 5) * kRate / 1000;
    const size_t to = qMin(s.size(), static_cast<size_t>(end) * kRate / 1000);
    size_t run = 0;
    for (size_t k = from; k < to; ++k) {
      run = qAbs(s[k]) < 0.003 ? run + 1 : 0;
      if (run >= size_t(kGapMs) * kRate / 1000) {
        broken.push_back(onsets[i]);
        break;
      }
    }
  }
  return broken;
}

// Processes that keep every core busy while it lives, as a machine running
// other work does. Their output goes nowhere.
class BusyMachine {
 public:
  explicit BusyMachine(int processes) {
    for (int i = 0; i < processes; ++i) {
      auto* p = new QProcess;
      p->setStandardOutputFile(QProcess::nullDevice());
      p->start(QStringLiteral("yes"), {});
      busy_.push_back(p);
    }
  }
  ~BusyMachine() {
    for (QProcess* p : busy_) {
      p->kill();
      p->waitForFinished(5000);
      delete p;
    }
  }
  BusyMachine(const BusyMachine&) = delete;
  BusyMachine& operator=(const BusyMachine&) = delete;

  bool isRunning() const {
    for (QProcess* p : busy_)
      if (!p->waitForStarted(5000)) return false;
    return true;
  }

 private:
  std::vector<QProcess*> busy_;
};

}  // namespace soundcheck
