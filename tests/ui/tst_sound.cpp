// Sound with a real device: a PulseAudio daemon of this test's own, in a
// private runtime folder, with a null sink whose monitor is recorded to
// prove that sound came out. Also the start-up that must fail when
// "Sok.wav" is missing while a device exists.
#include <signal.h>

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCheckBox>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QProcess>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>
#include <stdexcept>

#include "ui/Controls.h"
#include "ui/Unit1.h"
#include "xsession.h"

namespace {

// The largest absolute sample of 16-bit little-endian mono audio, 0..1.
double Peak(const QByteArray& raw) {
  int peak = 0;
  for (qsizetype i = 0; i + 1 < raw.size(); i += 2) {
    const auto s =
        static_cast<qint16>(static_cast<quint8>(raw[i]) | (static_cast<quint8>(raw[i + 1]) << 8));
    peak = qMax(peak, qAbs(static_cast<int>(s)));
  }
  return peak / 32768.0;
}

int Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(15000)) return -1;
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QByteArray Output(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(15000);
  return p.readAllStandardOutput().trimmed();
}

}  // namespace

class TestSound : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir runtime_;
  qint64 daemonPid_ = 0;

  // Records the null sink's monitor while action runs and the sound plays
  // out; the recording's peak.
  double RecordWhile(const std::function<void()>& action) {
    QProcess parec;
    parec.start(QStringLiteral("parec"),
                {QStringLiteral("-d"), QStringLiteral("test_null.monitor"),
                 QStringLiteral("--format=s16le"), QStringLiteral("--rate=22050"),
                 QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=50")});
    if (!parec.waitForStarted()) return -1;
    // Wait until the daemon lists parec's recording stream.
    for (int i = 0; i < 100 && Output(QStringLiteral("pactl"),
                                      {QStringLiteral("list"), QStringLiteral("source-outputs"),
                                       QStringLiteral("short")})
                                   .isEmpty();
         ++i)
      QTest::qWait(50);
    QTest::qWait(200);
    action();
    QTest::qWait(1200);  // the click lasts 0.23 s, "Sok.wav" 0.6 s
    parec.terminate();
    parec.waitForFinished(5000);
    // The monitor of an idle sink may deliver nothing at all: that is
    // silence too.
    return Peak(parec.readAllStandardOutput());
  }

 private slots:
  void initTestCase() {
    QVERIFY(runtime_.isValid());
    // This process and the programs it starts talk to this daemon only.
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    qputenv("PULSE_RUNTIME_PATH", (runtime_.path() + QStringLiteral("/pulse")).toUtf8());
    qunsetenv("PULSE_SERVER");
    QCOMPARE(
        Run(QStringLiteral("pulseaudio"),
            {QStringLiteral("-n"), QStringLiteral("-D"), QStringLiteral("--exit-idle-time=-1"),
             QStringLiteral("--log-target=file:") + runtime_.path() + QStringLiteral("/pulse.log"),
             QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1")}),
        0);
    QFile pidFile(runtime_.path() + QStringLiteral("/pulse/pid"));
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    daemonPid_ = pidFile.readAll().trimmed().toLongLong();
    QVERIFY(daemonPid_ > 0);
    QCOMPARE(Run(QStringLiteral("pactl"),
                 {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                  QStringLiteral("sink_name=test_null"),
                  QStringLiteral("sink_properties=device.description=TestNull")}),
             0);
    QCOMPARE(Run(QStringLiteral("pactl"),
                 {QStringLiteral("set-default-sink"), QStringLiteral("test_null")}),
             0);
    QVERIFY(!QMediaDevices::audioOutputs().isEmpty());
  }

  void cleanupTestCase() {
    if (daemonPid_ <= 0) return;
    ::kill(static_cast<pid_t>(daemonPid_), SIGTERM);
    for (int i = 0; i < 50 && ::kill(static_cast<pid_t>(daemonPid_), 0) == 0; ++i)
      QTest::qSleep(100);
    if (::kill(static_cast<pid_t>(daemonPid_), 0) == 0)
      ::kill(static_cast<pid_t>(daemonPid_), SIGKILL);
  }

  void deviceState() {
    TForm1 form;
    auto* sound = form.findChild<QCheckBox*>(QStringLiteral("CheckBox2"));
    QVERIFY(sound->isEnabled());
    QVERIFY(sound->isChecked());
    auto* bar = form.findChild<TMediaPlayer*>(QStringLiteral("MediaPlayer1"));
    QVERIFY(bar->isOpen());
    QCOMPARE(bar->fileName(), QCoreApplication::applicationDirPath() + QStringLiteral("/Sok.wav"));
    QCOMPARE(bar->player()->mediaStatus(), QMediaPlayer::LoadedMedia);
    QVERIFY(bar->player()->duration() > 0);
    const QStringList enabled = {"btPlay", "btPause", "btStop"};
    for (int i = 0; i < TMediaPlayer::kButtonCount; ++i)
      QCOMPARE(bar->button(i)->isEnabled(), enabled.contains(bar->button(i)->objectName()));
    QVERIFY(form.clickSound());
    QCOMPARE(form.clickSound()->source(), QUrl(QStringLiteral("qrc:/WAVE1")));
    QTRY_COMPARE(form.clickSound()->status(), QSoundEffect::Ready);
  }

  // What comes out of the sink: the click while "sound" is checked,
  // nothing while it isn't, and the player bar's file either way.
  void soundOnTheSink_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("soundChecked");
    QTest::addColumn<bool>("heard");
    QTest::newRow("click with sound on") << "click" << true << true;
    QTest::newRow("click with sound off") << "click" << false << false;
    QTest::newRow("two clicks, the second restarts") << "click twice" << true << true;
    QTest::newRow("player bar with sound off") << "play" << false << true;
  }
  void soundOnTheSink() {
    QFETCH(QString, action);
    QFETCH(bool, soundChecked);
    QFETCH(bool, heard);
    TForm1 form;
    QTRY_COMPARE(form.clickSound()->status(), QSoundEffect::Ready);
    // On PulseAudio a click played within about a second of the effect's
    // creation can come out silent; a user can't place a disc that soon
    // after start-up.
    QTest::qWait(1500);
    form.findChild<QCheckBox*>(QStringLiteral("CheckBox2"))->setChecked(soundChecked);
    auto* play = form.findChild<QToolButton*>(QStringLiteral("btPlay"));
    auto* bar = form.findChild<TMediaPlayer*>(QStringLiteral("MediaPlayer1"));
    const double peak = RecordWhile([&] {
      if (action == QLatin1String("play")) {
        play->click();
        QTRY_COMPARE_WITH_TIMEOUT(bar->player()->mediaStatus(), QMediaPlayer::EndOfMedia, 5000);
        return;
      }
      form.PlayClick();
      if (action == QLatin1String("click twice")) {
        QTest::qWait(50);
        form.PlayClick();
      }
    });
    QVERIFY2(peak >= 0, "parec didn't start");
    if (heard)
      QVERIFY2(peak > 0.02, qPrintable(QString::number(peak)));
    else
      QVERIFY2(peak < 0.01, qPrintable(QString::number(peak)));
  }

  // A file the media system can't open gives its own error text.
  void openFailure_data() {
    QTest::addColumn<QByteArray>("contents");  // empty: no file at all
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a sound") << QByteArray("this is not a wave file\n").repeated(20);
  }
  void openFailure() {
    QFETCH(QByteArray, contents);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Sok.wav");
    if (!contents.isEmpty()) {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(contents);
    }
    QMediaPlayer player;
    QAudioOutput output;
    player.setAudioOutput(&output);
    const QString text = OpenMediaFile(player, path, 10000);
    QVERIFY(!text.isEmpty());

    TMediaPlayer bar;
    bar.setFileName(path);
    QString thrown;
    try {
      bar.Open();
    } catch (const std::runtime_error& e) {
      thrown = QString::fromUtf8(e.what());
    }
    QVERIFY(!thrown.isEmpty());
    QVERIFY(!bar.isOpen());
    for (int i = 0; i < TMediaPlayer::kButtonCount; ++i) QVERIFY(!bar.button(i)->isEnabled());
  }

  void errorTextWhenTheSystemHasNone() {
    QCOMPARE(MediaErrorText(QString()), QStringLiteral("原因不明のエラー"));
    QCOMPARE(MediaErrorText(QStringLiteral("Resource not found.")),
             QStringLiteral("Resource not found."));
  }

  // The real program from a folder with or without "Sok.wav": the main
  // window and status 0 after "終了", or the error box and a non-zero status
  // after it is closed, with no main window.
  void programStartUp_data() {
    QTest::addColumn<bool>("withSoundFile");
    QTest::newRow("with Sok.wav") << true;
    QTest::newRow("without Sok.wav") << false;
  }
  void programStartUp() {
#ifndef RANVEL_EXECUTABLE
    QSKIP("the ranvel program isn't built in this tree");
#else
    QFETCH(bool, withSoundFile);
    QTemporaryDir dir;
    const QString exe = dir.path() + QStringLiteral("/ranvel");
    QVERIFY(QFile::copy(QStringLiteral(RANVEL_EXECUTABLE), exe));
    if (withSoundFile)
      QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Sok.wav"),
                          dir.path() + QStringLiteral("/Sok.wav")));
    XSession x;
    QVERIFY(x.Start());
    QProcess ranvel;
    ranvel.setProcessEnvironment(x.Environment());
    ranvel.start(exe, {});
    QVERIFY(ranvel.waitForStarted());
    const QStringList windows = x.WaitForWindows(QStringLiteral("Ranvel"), 20000);
    QCOMPARE(windows.size(), 1);
    const QString size = x.WindowSize(windows.first());
    if (withSoundFile) {
      QCOMPARE(size, QStringLiteral("387x378"));
      x.XDoTool({"mousemove", "--sync", "403", "359", "click", "1"});  // "終了"
    } else {
      QVERIFY2(size != QStringLiteral("387x378"), "the main window appeared");
      QVERIFY(ranvel.state() == QProcess::Running);  // waiting in the error box
      x.XDoTool({"windowfocus", "--sync", windows.first()});
      x.XDoTool({"key", "Return"});
    }
    QVERIFY(ranvel.waitForFinished(10000));
    QCOMPARE(ranvel.exitStatus(), QProcess::NormalExit);
    QCOMPARE(ranvel.exitCode(), withSoundFile ? 0 : 1);
#endif
  }
};

QTEST_MAIN(TestSound)
#include "tst_sound.moc"
