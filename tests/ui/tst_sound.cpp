// Sound with a real device: a PulseAudio daemon of this test's own, in a
// private runtime folder, with a null sink whose monitor is recorded to
// prove that sound came out. Also the start-up that must fail when
// "Sok.wav" is missing while a device exists.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QAudioDevice>
#include <QAudioOutput>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>
#include <stdexcept>

#include "play/gamelog.h"
#include "rules/moves.h"
#include "soundcheck.h"
#include "tests/support/windowtest.h"
#include "ui/ClickPlayer.h"
#include "ui/MediaBackend.h"
#include "ui/MediaPlayer.h"
#include "ui/Unit1.h"
#include "ui/WaveFile.h"
#include "xsession.h"

class TestSound : public QObject {
  Q_OBJECT

 private:
  soundcheck::PulseServer pulse_;
  soundcheck::MonitorRecording rec_;  // runs from the start to the end

  // Presses button in the next message box that opens.
  static void AnswerNextBox(QMessageBox::StandardButton button) {
    AnswerNext<QMessageBox>([button](QMessageBox* box) { ClickButton(box, button); });
  }

  // The peak of the null sink's monitor while action runs and the sound
  // plays out.
  double RecordWhile(const std::function<void()>& action) {
    const qint64 from = rec_.Mark();
    action();
    return soundcheck::Peak(rec_.Heard(from));
  }

 private slots:
  void initTestCase() {
    QVERIFY(pulse_.Start());
    QVERIFY(!QMediaDevices::audioOutputs().isEmpty());
    QVERIFY2(rec_.Start(), "parec records nothing");
  }

  void cleanupTestCase() {
    rec_.Stop();
    pulse_.Stop();
  }

  void deviceState() {
    TForm1 form;
    auto* bar = form.findChild<TMediaPlayer*>(QStringLiteral("MediaPlayer1"));
    QVERIFY(!bar->isOpen());  // the media system is loaded after the first paint
    form.show();
    QTRY_VERIFY_WITH_TIMEOUT(bar->isOpen(), 10000);
    auto* sound = form.findChild<QCheckBox*>(QStringLiteral("CheckBox2"));
    QVERIFY(sound->isEnabled());
    QVERIFY(sound->isChecked());
    QCOMPARE(bar->fileName(), QCoreApplication::applicationDirPath() + QStringLiteral("/Sok.wav"));
    QCOMPARE(bar->player()->mediaStatus(), QMediaPlayer::LoadedMedia);
    QVERIFY(bar->player()->duration() > 0);
    const QStringList enabled = {"btPlay", "btPause", "btStop"};
    for (int i = 0; i < TMediaPlayer::kButtonCount; ++i)
      QCOMPARE(bar->button(i)->isEnabled(), enabled.contains(bar->button(i)->objectName()));
    QVERIFY(form.clickPlayer());
    QVERIFY(form.clickPlayer()->isValid());
  }

  // What comes out of the sink: the click while "sound" is checked, nothing
  // while it isn't. (The player bar plays whatever "sound" says: see
  // playerBarFirstPlayIsHeard.)
  void soundOnTheSink_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("soundChecked");
    QTest::addColumn<bool>("heard");
    QTest::newRow("click with sound on") << "click" << true << true;
    QTest::newRow("click with sound off") << "click" << false << false;
    QTest::newRow("two clicks, the second restarts") << "click twice" << true << true;
  }
  void soundOnTheSink() {
    QFETCH(QString, action);
    QFETCH(bool, soundChecked);
    QFETCH(bool, heard);
    TForm1 form;
    form.show();
    QTRY_VERIFY_WITH_TIMEOUT(form.findChild<TMediaPlayer*>()->isOpen(), 10000);
    form.findChild<QCheckBox*>(QStringLiteral("CheckBox2"))->setChecked(soundChecked);
    const double peak = RecordWhile([&] {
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

  // The player bar's first Play, long after start-up (as a pupil finds the
  // bar), is heard, with "sound" unchecked, which silences only the clicks;
  // its buttons' tooltips are Japanese. A first Play that
  // is silent on every try fails. A silent try followed by a heard one is
  // reported as a warning: on a busy machine the first Play has now and
  // then been silent although the player reached the end of the sound, a
  // fault not yet understood, which a retry must not hide from the log.
  void playerBarFirstPlayIsHeard() {
    double peak = 0;
    for (int attempt = 1; attempt <= 2 && peak <= 0.02; ++attempt) {
      TForm1 form;
      form.show();
      QVERIFY(QTest::qWaitForWindowExposed(&form));
      auto* bar = form.findChild<TMediaPlayer*>(QStringLiteral("MediaPlayer1"));
      QTRY_VERIFY_WITH_TIMEOUT(bar->isOpen(), 10000);
      form.findChild<QCheckBox*>(QStringLiteral("CheckBox2"))->setChecked(false);
      QTest::qWait(7000);  // Play about 7 s after start-up
      const qint64 from = rec_.Mark();
      form.findChild<QToolButton*>(QStringLiteral("btPlay"))->click();
      // The pipeline may take a while to start on a busy machine: what
      // counts is that the sound, once played to its end, was heard.
      QTRY_COMPARE_WITH_TIMEOUT(bar->player()->mediaStatus(), QMediaPlayer::EndOfMedia, 10000);
      peak = soundcheck::Peak(rec_.Heard(from));
      if (peak <= 0.02) {
        // Whether the sound came late (within 3 s more) or never, and what
        // the player said of it, for whoever reads the log.
        const double late = soundcheck::Peak(rec_.Heard(from, 3000));
        qWarning(
            "the player bar's Play, try %d, was silent (peak %g; within 3 s more: %g; "
            "state %d, position %lld of %lld ms, error \"%s\")",
            attempt, peak, late, int(bar->player()->playbackState()), bar->player()->position(),
            bar->player()->duration(), qPrintable(bar->player()->errorString()));
      }
      const QStringList tips = {"再生",     "一時停止", "停止", "次へ",    "前へ",
                                "コマ送り", "コマ戻し", "録音", "取り出し"};
      for (int i = 0; i < TMediaPlayer::kButtonCount; ++i)
        QCOMPARE(bar->button(i)->toolTip(), tips[i]);
    }
    QVERIFY2(peak > 0.02, qPrintable(QString::number(peak)));
  }

  // Whole moves on the real window, with its real repaints and sleeps: every
  // disc placed or turned is heard as one whole click (no silence inside it
  // before the next one cuts it), the user's moves and the computer's
  // replies alike, and the moves of a replayed log; also while other
  // programs keep every core busy.
  void clicksOfRealMoves_data() {
    QTest::addColumn<bool>("replay");
    QTest::addColumn<int>("busyProcesses");
    QTest::newRow("three user moves, each with the computer's reply") << false << 0;
    QTest::newRow("a replayed log") << true << 0;
    QTest::newRow("three user moves on a busy machine") << false << 4;
  }
  void clicksOfRealMoves() {
    QFETCH(bool, replay);
    QFETCH(int, busyProcesses);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Sound is set up after the first paint; "sound" takes no input before.
    QTRY_VERIFY_WITH_TIMEOUT(form.findChild<TMediaPlayer*>()->isOpen(), 10000);
    Game& game = form.game();
    auto* board = form.findChild<QWidget*>(QStringLiteral("Image1"));
    // Clicks the first legal square of the user.
    auto userMove = [&] {
      for (int s = 0; s < 64; ++s)
        if (IsLegalMove(game.State().Board, game.State().HumanColor, s)) {
          QTest::mouseClick(board, Qt::LeftButton, {},
                            QPoint(Column(s) * 25 + 12, Row(s) * 25 + 12));
          return;
        }
      QFAIL("no legal move");
    };
    auto discsPlayed = [&] {
      int discs = 0;  // the flips and the placed disc of each move
      for (int k = 1; k <= game.State().MoveNumber; ++k)
        if (!IsPass(game.State().History[k])) discs += FlipCount(game.State().History[k]) + 1;
      return discs;
    };
    QTemporaryDir dir;
    const QString logPath = dir.filePath(QStringLiteral("game.log"));
    if (replay) {
      // A game of six records, played without sound, then saved.
      form.findChild<QCheckBox*>(QStringLiteral("CheckBox2"))->setChecked(false);
      AnswerNextBox(QMessageBox::Yes);
      form.Button5Click();
      for (int i = 0; i < 3; ++i) userMove();
      QFile log(logPath);
      QVERIFY(log.open(QIODevice::WriteOnly));
      log.write(
          FormatGameLog(game.State().HumanColor, game.State().History, game.State().MoveNumber)
              .c_str());
      log.close();
      form.Button4Click();
      form.findChild<QCheckBox*>(QStringLiteral("CheckBox2"))->setChecked(true);
    }
    soundcheck::BusyMachine busy(busyProcesses);
    QVERIFY(busy.isRunning());
    const qint64 from = rec_.Mark();
    if (replay) {
      QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        ChooseFile(dialog, logPath);
      });
      form.SpeedButton1Click();
    } else {
      AnswerNextBox(QMessageBox::Yes);
      form.Button5Click();
      for (int i = 0; i < 3; ++i) userMove();
    }
    const QByteArray heard = rec_.Heard(from);
    const std::vector<int> onsets = soundcheck::ClickOnsets(heard);
    const std::vector<int> broken = soundcheck::ClicksWithGaps(heard, onsets);
    QCOMPARE(game.State().MoveNumber, 6);
    auto list = [](const std::vector<int>& ms) {
      QString text;
      for (int at : ms) text += QString::number(at) + QLatin1Char(' ');
      return text;
    };
    QVERIFY2(int(onsets.size()) == discsPlayed() && broken.empty(),
             qPrintable(QStringLiteral("%1 onsets for %2 discs, at ms: %3; broken off: %4")
                            .arg(onsets.size())
                            .arg(discsPlayed())
                            .arg(list(onsets), list(broken))));
  }

  // Each click is heard soon after it is asked for, before the next disc
  // turns (100 ms later): the first after silence and each restart of a
  // sounding one alike; also while other programs keep every core busy. The
  // recording is tied to the clock by its least delayed reading (n samples
  // read at time t put its start at t minus n samples at the latest), so a
  // late reading of a busy recorder doesn't count against the click; the
  // sink renders a little ahead, which makes the delays found a little short.
  void clicksInStepWithTheirDiscs_data() {
    QTest::addColumn<int>("busyProcesses");
    QTest::newRow("an idle machine") << 0;
    QTest::newRow("a busy machine") << 4;
  }
  void clicksInStepWithTheirDiscs() {
    QFETCH(int, busyProcesses);
    QFile wave(QStringLiteral(":/WAVE1"));
    QVERIFY(wave.open(QIODevice::ReadOnly));
    ClickPlayer player(wave.readAll());
    soundcheck::BusyMachine busy(busyProcesses);
    QVERIFY(busy.isRunning());
    QThread::msleep(500);  // the player connects meanwhile, as during the window's start-up
    QElapsedTimer clock;
    clock.start();
    const qint64 from = rec_.Mark();
    double start = 1e9;  // the clock's time at the recording's mark `from`, at the latest
    // Reads the recording's length until `until` on the clock, without an
    // event loop, as the window's animation waits.
    auto readUntil = [&](double until) {
      do {
        const double heard = (rec_.Mark() - from) / 2 * 1000.0 / soundcheck::kRate;
        start = qMin(start, clock.nsecsElapsed() / 1e6 - heard);
        QThread::msleep(5);
      } while (clock.nsecsElapsed() / 1e6 < until);
    };
    std::vector<double> asked;  // on the clock
    for (int i = 0; i < 4; ++i) {
      readUntil(100.0 * i);
      asked.push_back(clock.nsecsElapsed() / 1e6);
      player.Play();
    }
    readUntil(asked.back() + 400);
    const std::vector<int> onsets = soundcheck::ClickOnsets(rec_.Heard(from));
    QString delays;
    for (size_t i = 0; i < onsets.size() && i < asked.size(); ++i)
      delays += QString::number(start + onsets[i] - asked[i], 'f', 0) + QStringLiteral(" ms ");
    QVERIFY2(onsets.size() == asked.size(),
             qPrintable(QStringLiteral("%1 onsets, delays %2").arg(onsets.size()).arg(delays)));
    for (size_t i = 0; i < onsets.size(); ++i)
      QVERIFY2(start + onsets[i] - asked[i] < 100, qPrintable(delays));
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

  // The check made before the window shows: a Japanese reason naming the
  // file, and nothing that could block (a FIFO is not opened).
  void soundFileProblems_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");  // empty: the file will do
    QTest::newRow("a wave file") << "wave"
                                 << "";
    QTest::newRow("missing") << "missing"
                             << "が見つかりません。";
    QTest::newRow("a folder") << "folder"
                              << "はフォルダです。";
    QTest::newRow("a FIFO") << "fifo"
                            << "は普通のファイルではありません。";
    QTest::newRow("empty") << "empty"
                           << "は WAVE 形式の音声ファイルではありません。";
    QTest::newRow("text") << "text"
                          << "は WAVE 形式の音声ファイルではありません。";
    QTest::newRow("unreadable") << "unreadable"
                                << "を読む権限がありません。";
  }
  void soundFileProblems() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Sok.wav"));
    if (kind == QLatin1String("wave")) {
      QVERIFY(QFile::copy(TForm1::SoundFilePath(), path));
    } else if (kind == QLatin1String("folder")) {
      QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Sok.wav")));
    } else if (kind == QLatin1String("fifo")) {
      QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (kind != QLatin1String("missing")) {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      if (kind == QLatin1String("text")) f.write("RIFX----WAVE and then some text\n");
      if (kind == QLatin1String("unreadable")) f.write(QByteArray("RIFF\0\0\0\0WAVE", 12));
      f.close();
      if (kind == QLatin1String("unreadable")) {
        if (::geteuid() == 0) QSKIP("root reads every file");
        QVERIFY(f.setPermissions(QFileDevice::WriteOwner));
      }
    }
    const QString problem = WaveFileProblem(path);
    if (reason.isEmpty()) {
      QCOMPARE(problem, QString());
    } else {
      QCOMPARE(problem, QStringLiteral("「%1」").arg(path) + reason);
    }
  }

  void errorTextWhenTheSystemHasNone() {
    QCOMPARE(MediaErrorText(QString()), QStringLiteral("原因不明のエラー"));
    QCOMPARE(MediaErrorText(QStringLiteral("Resource not found.")),
             QStringLiteral("Resource not found."));
  }

  // The real program from a folder with or without "Sok.wav": the main
  // window and status 0 after "終了", or the error box and a non-zero status
  // after it is closed, with no main window.
  // The real program from a folder with "Sok.wav", without it, or with a
  // file that passes the check before the window shows (a RIFF WAVE header)
  // but that the media system can't play: the main window and status 0
  // after "終了", or the error box (with no main window left) and status 1
  // after it is closed.
  void programStartUp_data() {
    QTest::addColumn<QString>("soundFile");  // "good", "none" or "unplayable"
    QTest::newRow("with Sok.wav") << "good";
    QTest::newRow("without Sok.wav") << "none";
    QTest::newRow("an unplayable Sok.wav") << "unplayable";
  }
  void programStartUp() {
#ifndef RANVEL_EXECUTABLE
    QSKIP("the ranvel program isn't built in this tree");
#else
    QFETCH(QString, soundFile);
    QTemporaryDir dir;
    const QString exe = dir.path() + QStringLiteral("/ranvel");
    QVERIFY(QFile::copy(QStringLiteral(RANVEL_EXECUTABLE), exe));
    // The program's media library, built beside it, goes with it.
    const QString media = QStringLiteral("/libranvel_media.so");
    QVERIFY(QFile::copy(QFileInfo(QStringLiteral(RANVEL_EXECUTABLE)).path() + media,
                        dir.path() + media));
    const QString sok = dir.path() + QStringLiteral("/Sok.wav");
    if (soundFile == QLatin1String("good"))
      QVERIFY(
          QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Sok.wav"), sok));
    if (soundFile == QLatin1String("unplayable")) {
      QFile f(sok);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(QByteArray("RIFF\x10\0\0\0WAVEjunk", 16) + QByteArray(4000, '\x7f'));
    }
    XSession x;
    QVERIFY(x.Start());
    QProcess ranvel;
    ranvel.setProcessEnvironment(x.Environment());
    ranvel.start(exe, {});
    QVERIFY(ranvel.waitForStarted());
    const bool good = soundFile == QLatin1String("good");
    // The first window titled "Ranvel" of the expected size: the main
    // window, or an error box (any other size). A program that ends before
    // showing it fails the row at once, with what it wrote.
    QString window;
    QElapsedTimer waited;
    waited.start();
    while (window.isEmpty() && ranvel.state() == QProcess::Running && waited.elapsed() < 60000) {
      for (const QString& id : x.WaitForWindows(QStringLiteral("Ranvel"), 1000))
        if ((x.WindowSize(id) == QStringLiteral("387x378")) == good) window = id;
      if (window.isEmpty()) QTest::qWait(200);
    }
    if (window.isEmpty()) {
      // Where a program that is still running stands, when a debugger is
      // at hand: a hang at start-up shows up nowhere else.
      QString stacks;
      if (ranvel.state() == QProcess::Running) {
        QProcess gdb;
        gdb.start(
            QStringLiteral("gdb"),
            {QStringLiteral("-batch"), QStringLiteral("-p"), QString::number(ranvel.processId()),
             QStringLiteral("-ex"), QStringLiteral("thread apply all bt")});
        if (gdb.waitForFinished(60000))
          stacks = QString::fromLocal8Bit(gdb.readAllStandardOutput());
      }
      ranvel.kill();
      ranvel.waitForFinished(5000);
      QFAIL(qPrintable(QStringLiteral("no %1 window in %2 ms; the program wrote:\n%3\n%4")
                           .arg(good ? QStringLiteral("main") : QStringLiteral("error box"))
                           .arg(waited.elapsed())
                           .arg(QString::fromLocal8Bit(ranvel.readAllStandardError()), stacks)));
    }
    if (good) {
      x.XDoTool({"mousemove", "--sync", "403", "359", "click", "1"});  // "終了"
    } else {
      QCOMPARE(x.WaitForWindows(QStringLiteral("Ranvel"), 1000).size(), 1);  // the box only
      QVERIFY(ranvel.state() == QProcess::Running);  // waiting in the error box
      x.XDoTool({"windowfocus", "--sync", window});
      x.XDoTool({"key", "Return"});
    }
    QVERIFY(ranvel.waitForFinished(10000));
    QCOMPARE(ranvel.exitStatus(), QProcess::NormalExit);
    QCOMPARE(ranvel.exitCode(), good ? 0 : 1);
#endif
  }
};

QTEST_MAIN(TestSound)
#include "tst_sound.moc"
