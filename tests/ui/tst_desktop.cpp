// The real program on a desktop: a private Xvfb with openbox, which gives
// every window a frame and a caption, driven from outside with xdotool as
// a user would, and checked on the screen's pixels. No sound server.
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "play/gamelog.h"
#include "play/notation.h"
#include "play/playthrough.h"
#include "rules/board.h"
#include "rules/moves.h"
#include "tests/support/games.h"
#include "xsession.h"

namespace {

// The columns of a title bar row band that show text: pixels far from the
// bar's own colour at the same height, the bar being shaded top to bottom
// only. Returns the span of such columns inside [left, right).
QPair<int, int> TextSpan(const QImage& shot, int top, int bottom, int left, int right) {
  int first = -1, last = -1;
  for (int x = left; x < right; ++x)
    for (int y = top; y < bottom; ++y) {
      const QColor bar = shot.pixelColor(left, y), here = shot.pixelColor(x, y);
      if (qAbs(here.lightness() - bar.lightness()) > 45) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  return {first, last};
}

}  // namespace

class TestDesktop : public QObject {
  Q_OBJECT

 private:
  XSession x_;
  QProcess ranvel_;
  QString main_;  // the main window's id
  QRect client_;  // the main window's inside on the screen

  QPoint At(int x, int y) const { return client_.topLeft() + QPoint(x, y); }
  QRect Board() const { return QRect(At(16, 48), QSize(200, 200)); }

  // The one visible window captioned title, waiting for it to show.
  QString WaitForBox(const QString& title) {
    const QStringList ids = x_.WaitForWindows(title, 10000);
    return ids.size() == 1 ? ids.first() : QString();
  }

  // The program's visible windows.
  QStringList ShownWindows() const {
    return x_
        .XDoTool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--pid"), QString::number(ranvel_.processId())})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

  // Waits until the window id is no longer shown; false after timeoutMs.
  bool WaitUntilGone(const QString& id, int timeoutMs) const {
    QElapsedTimer waited;
    waited.start();
    while (ShownWindows().contains(id)) {
      if (waited.elapsed() > timeoutMs) return false;
      QTest::qWait(20);
    }
    return true;
  }

  // Presses Return in a message box and waits until it has closed: a click
  // sent while it is still up would go to a window that it blocks.
  void AnswerBox(const QString& id) {
    x_.PressReturnIn(id);
    QVERIFY2(WaitUntilGone(id, 10000), "the box stays up");
  }

  // The lower part of the main window (the pictures, the animation box and
  // the player bar) on the screen.
  QImage LowerPart() const { return x_.Screenshot().copy(QRect(At(0, 256), QSize(387, 122))); }

  // A message box's frame covers no square of the board, lies on the
  // screen, and its caption shows whole: the title bar's text is as wide
  // as the caption drawn in the window manager's title font.
  void CheckBox(const QString& id, const QString& caption) {
    // openbox's title font: "sans", 8 points, bold (at 96 dots per inch).
    QFont titleFont(QStringLiteral("Sans"));
    titleFont.setPixelSize(11);
    titleFont.setBold(true);
    const int captionWidth = QFontMetrics(titleFont).horizontalAdvance(caption);
    // Once the box is framed (the frame known and no longer moving), until
    // its caption is drawn, for at most 5 s.
    QRect frame, client, previous;
    QImage shot;
    QPair<int, int> span(-1, -1);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
      frame = x_.FrameRect(id);
      client = x_.ClientRect(id);
      if (frame != client && frame == previous) {
        shot = x_.Screenshot();
        // Between the window icon on the left and the three buttons on the right.
        span = TextSpan(shot, frame.top() + 4, client.top() - 4, frame.left() + 24,
                        frame.right() - 60);
        if (span.first >= 0 && span.second - span.first + 1 >= captionWidth * 85 / 100) break;
      }
      if (waited.elapsed() > 5000) break;
      previous = frame;
      QTest::qWait(50);
    }
    QVERIFY2(!frame.intersects(Board()), qPrintable(QStringLiteral("box %1,%2 %3x%4 over the board")
                                                        .arg(frame.x())
                                                        .arg(frame.y())
                                                        .arg(frame.width())
                                                        .arg(frame.height())));
    QVERIFY(QRect(0, 0, 800, 600).contains(frame));
    QVERIFY(!shot.isNull());
    QVERIFY2(span.first >= 0, "no caption drawn");
    const int shown = span.second - span.first + 1;
    QVERIFY2(shown >= captionWidth * 85 / 100,
             qPrintable(QStringLiteral("caption drawn %1 px wide, needs about %2")
                            .arg(shown)
                            .arg(captionWidth)));
  }

 private slots:
  void initTestCase() {
#ifndef RANVEL_EXECUTABLE
    QSKIP("the ranvel program isn't built in this tree");
#else
    QVERIFY(x_.Start());
    QVERIFY(x_.StartWindowManager());
    QProcessEnvironment env = x_.Environment();
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent/ranvel-desktop"));
    ranvel_.setProcessEnvironment(env);
    ranvel_.start(QStringLiteral(RANVEL_EXECUTABLE), {});
    QVERIFY(ranvel_.waitForStarted());
    const QStringList windows = x_.WaitForWindows(QStringLiteral("Ranvel"), 20000);
    QCOMPARE(windows.size(), 1);
    main_ = windows.first();
    client_ = x_.ClientRect(main_);
    QCOMPARE(client_.size(), QSize(387, 378));
#endif
  }

  void cleanupTestCase() {
    if (ranvel_.state() == QProcess::NotRunning) return;
    ranvel_.terminate();
    if (!ranvel_.waitForFinished(5000)) ranvel_.kill();
  }

  // The start question, the hint pause (whose values and red circle must
  // stay in view) and the refused pass.
  void messageBoxesBesideTheBoard() {
    x_.ClickAt(At(355, 74));   // "ヒント"
    x_.ClickAt(At(360, 100));  // "開始"
    QString box = WaitForBox(QStringLiteral("始めましょう"));
    QVERIFY(!box.isEmpty());
    CheckBox(box, QStringLiteral("始めましょう"));
    if (QTest::currentTestFailed()) return;
    AnswerBox(box);  // yes: the user plays Black
    if (QTest::currentTestFailed()) return;
    x_.ClickAt(At(16 + 3 * 25 + 12, 48 + 2 * 25 + 12));  // D3
    box = WaitForBox(QStringLiteral("得点を表示します"));
    QVERIFY(!box.isEmpty());
    CheckBox(box, QStringLiteral("得点を表示します"));
    if (QTest::currentTestFailed()) return;
    AnswerBox(box);  // the computer's move plays; a click waits for its end
    if (QTest::currentTestFailed()) return;
    x_.ClickAt(At(360, 140));  // "パス" while moves remain
    box = WaitForBox(QStringLiteral("パスできません"));
    QVERIFY(!box.isEmpty());
    CheckBox(box, QStringLiteral("パスできません"));
    AnswerBox(box);
  }

  // Loading a log: once the file dialog has closed, the replay shows on a
  // window with nothing of the dialog left on it, and the first click after
  // it reaches the control under the pointer.
  void loadingALogLeavesNoTraces() {
    // A game of the first legal moves, long enough to be caught replaying.
    Playthrough game;
    int colour = Black;
    for (int k = 1; k <= 16; ++k) {
      int square = 0;
      while (square < 64 && !IsLegalMove(game.State().Board, colour, square)) ++square;
      QVERIFY(square < 64);
      game.Move(colour, square);
      colour = Opponent(colour);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("replay.log"));
    QFile log(path);
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write(FormatGameLog(Black, game.State().History, game.Records()).c_str());
    log.close();

    // The game the test before left in progress ends first, so that the load
    // has no game to ask about.
    x_.ClickAt(At(360, 204));  // "リセット"
    // The lower part as it stands once it no longer changes (two screenshots
    // in a row agree).
    QImage before = LowerPart();
    QElapsedTimer waited;
    waited.start();
    for (QImage again = LowerPart(); again != before && waited.elapsed() < 5000;
         again = LowerPart())
      before = again;
    x_.ClickAt(At(294, 40));  // the log's load button
    // The dialog: the program's other shown window, once it has the focus.
    QString dialog;
    waited.restart();
    while (waited.elapsed() < 10000) {
      const QStringList shown = ShownWindows();
      if (shown.size() == 2) {
        dialog = shown.value(shown.indexOf(main_) == 0 ? 1 : 0);
        if (x_.XDoTool({QStringLiteral("getactivewindow")}) == dialog) break;
      }
      QTest::qWait(20);
    }
    QVERIFY2(ShownWindows().size() == 2, "no file dialog");
    QVERIFY2(x_.XDoTool({QStringLiteral("getactivewindow")}) == dialog, "the dialog has no focus");
    // Typing the name as a user does opens the name completer's list (a
    // window of its own) before Return.
    x_.XDoTool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), path});
    waited.restart();
    while (ShownWindows().size() < 3 && waited.elapsed() < 5000) QTest::qWait(20);
    QVERIFY2(ShownWindows().size() == 3, "the name completer's list didn't show");
    x_.XDoTool({QStringLiteral("key"), QStringLiteral("Return")});
    // The replay runs for several seconds once the dialog has closed. The
    // lower part of the window (the pictures, the animation box and the
    // player bar) doesn't change during a replay: within a moment of the
    // dialog's closing it shows as before the dialog opened, with nothing
    // of the dialog over it.
    QVERIFY2(WaitUntilGone(dialog, 10000), "the dialog stays up");
    int changed = -1;
    waited.restart();
    while (changed != 0 && waited.elapsed() < 1500) {
      const QImage during = LowerPart();
      changed = 0;
      for (int y = 0; y < during.height(); ++y)
        for (int x = 0; x < during.width(); ++x)
          if (during.pixel(x, y) != before.pixel(x, y)) ++changed;
    }
    QVERIFY2(changed == 0, qPrintable(QStringLiteral("%1 pixels changed").arg(changed)));
    // Once the dialog has gone, no window of the program but the main one
    // is shown.
    waited.restart();
    while (ShownWindows().size() != 1 && waited.elapsed() < 30000) QTest::qWait(100);
    QCOMPARE(ShownWindows().size(), 1);
    // The replay has ended when the turn marker, a red disc, stands behind
    // "YOU": the loaded game goes on with the user's move.
    auto usersTurn = [&] {
      const QImage shot = x_.Screenshot();
      int red = 0;  // the disc's lower part, below the caption "YOU"
      for (int y = 24; y < 30; ++y)
        for (int x = 8; x < 25; ++x) {
          const QColor c(shot.pixel(At(x, y)));
          if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++red;
        }
      return red >= 90;
    };
    // The tick inside the check box's white square (334..344, 69..79).
    auto ticked = [&] {
      const QImage shot = x_.Screenshot();
      int dark = 0;
      for (int y = 70; y < 79; ++y)
        for (int x = 335; x < 344; ++x)
          if (QColor(shot.pixel(At(x, y))).lightness() < 110) ++dark;
      return dark >= 6;
    };
    // A click on the window's background finishes a replay still running at
    // once.
    x_.ClickAt(At(250, 30));
    waited.restart();
    while (!usersTurn() && waited.elapsed() < 3000) QTest::qWait(50);
    QVERIFY2(usersTurn(), "the replay goes on after a click");
    // The first click after the replay turns "ヒント" over.
    const bool wasTicked = ticked();
    x_.ClickAt(At(355, 74));
    waited.restart();
    while (ticked() == wasTicked && waited.elapsed() < 3000) QTest::qWait(50);
    QVERIFY2(ticked() != wasTicked, "the click after loading didn't reach ヒント");
  }

  // The review of a finished game, loaded from its log: "対局の振り返り"
  // opens with Ctrl+R framed on the screen, fills its graph once the game
  // is judged, and steps through the game with End, Home and a click on the
  // graph.
  void reviewOfAFinishedGame() {
    Playthrough game;
    QCOMPARE(PlayTranscript(kBlunders, game), std::string());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("finished.log"));
    QFile log(path);
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write(FormatGameLog(Black, game.State().History, game.Records()).c_str());
    log.close();

    x_.ClickAt(At(360, 204));  // "リセット" of the game the tests before left
    x_.XDoTool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), main_});
    x_.XDoTool({QStringLiteral("key"), QStringLiteral("ctrl+o")});
    QElapsedTimer waited;
    waited.start();
    while (ShownWindows().size() < 2 && waited.elapsed() < 10000) QTest::qWait(20);
    QCOMPARE(ShownWindows().size(), 2);
    x_.XDoTool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), path});
    QTest::qWait(300);
    x_.XDoTool({QStringLiteral("key"), QStringLiteral("Return")});
    QTest::qWait(1000);
    x_.ClickAt(At(250, 30));  // hurries the replay
    const QString result = WaitForBox(QStringLiteral("まいったか"));
    QVERIFY2(!result.isEmpty(), "no result box");
    AnswerBox(result);

    x_.XDoTool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), main_});
    x_.XDoTool({QStringLiteral("key"), QStringLiteral("ctrl+r")});
    const QString review = WaitForBox(QStringLiteral("対局の振り返り"));
    QVERIFY2(!review.isEmpty(), "no review window");
    QRect frame;
    waited.restart();
    do {
      QTest::qWait(50);
      frame = x_.FrameRect(review);
    } while (frame == x_.ClientRect(review) && waited.elapsed() < 5000);
    QVERIFY(QRect(0, 0, 800, 600).contains(frame));
    const QRect client = x_.ClientRect(review);
    auto shot = [&] { return x_.Screenshot().copy(client); };
    // The exact points of the graph are drawn in one blue.
    auto exactPoints = [](const QImage& image) {
      QList<QPoint> found;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if (image.pixel(x, y) == qRgb(0, 0, 192)) found << QPoint(x, y);
      return found;
    };
    QList<QPoint> blue;
    waited.restart();
    while ((blue = exactPoints(shot())).size() < 100 && waited.elapsed() < 120000)
      QTest::qWait(500);
    QVERIFY2(blue.size() >= 100, "the graph shows no exact results");
    // The board of the selected turn, with the slider and the turn's name
    // under it (the left part of the window): what stepping changes, while
    // the graph and the progress bar may still change as judging goes on.
    auto boardShot = [&] {
      return x_.Screenshot().copy(client.x(), client.y(), client.width() * 3 / 10,
                                  client.height() * 2 / 3);
    };

    x_.XDoTool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), review});
    x_.XDoTool({QStringLiteral("key"), QStringLiteral("End")});
    QTest::qWait(300);
    const QImage atEnd = boardShot();
    x_.XDoTool({QStringLiteral("key"), QStringLiteral("Home")});
    QTest::qWait(300);
    const QImage atStart = boardShot();
    QVERIFY(atStart != atEnd);
    x_.XDoTool({QStringLiteral("key"), QStringLiteral("End")});
    QTest::qWait(300);
    QCOMPARE(boardShot(), atEnd);
    // The leftmost exact point, where the judge's horizon starts.
    const QPoint first = *std::min_element(blue.begin(), blue.end(),
                                           [](QPoint a, QPoint b) { return a.x() < b.x(); });
    x_.ClickAt(client.topLeft() + first);
    QTest::qWait(300);
    const QImage clicked = boardShot();
    QVERIFY(clicked != atEnd && clicked != atStart);
  }

  // On a dense desktop (its density in the X resource Xft.dpi, 96 being
  // 100 %) the program starts enlarged by the desktop's scale rounded to a
  // whole number, unless the window would then run off the screen: then at
  // the largest whole scale at which it fits, else 1. The whole window,
  // frame included, is on the screen.
  void followsTheDesktopScale_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("scale");
    QTest::newRow("100 %") << 96 << QSize(800, 600) << 1;
    QTest::newRow("125 %: rounded down") << 120 << QSize(1280, 1024) << 1;
    QTest::newRow("150 %: rounded up") << 144 << QSize(1920, 1080) << 2;
    QTest::newRow("150 % on 1366 x 768: no room at 2") << 144 << QSize(1366, 768) << 1;
    QTest::newRow("200 %") << 192 << QSize(1920, 1080) << 2;
    QTest::newRow("200 % on 1024 x 768: no room at 2") << 192 << QSize(1024, 768) << 1;
    QTest::newRow("300 % on 1920 x 1080: room at 2") << 288 << QSize(1920, 1080) << 2;
  }
  void followsTheDesktopScale() {
#ifdef RANVEL_EXECUTABLE
    QFETCH(int, dpi);
    QFETCH(QSize, screen);
    QFETCH(int, scale);
    XSession x;
    QVERIFY(x.Start(screen));
    QTemporaryDir dir;
    const QString resources = dir.filePath(QStringLiteral("resources"));
    QFile file(resources);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("Xft.dpi: %1\n").arg(dpi).toLatin1());
    file.close();
    x.Run(QStringLiteral("xrdb"), {QStringLiteral("-nocpp"), QStringLiteral("-merge"), resources});
    QVERIFY(x.StartWindowManager());
    QProcess ranvel;
    QProcessEnvironment env = x.Environment();
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent/ranvel-desktop"));
    ranvel.setProcessEnvironment(env);
    ranvel.start(QStringLiteral(RANVEL_EXECUTABLE), {});
    QVERIFY(ranvel.waitForStarted());
    const QStringList ids = x.WaitForWindows(QStringLiteral("Ranvel"), 20000);
    QCOMPARE(ids.size(), 1);
    // The window is moved inside the screen once the window manager has
    // placed it and framed it.
    const QRect inside(QPoint(0, 0), screen);
    QRect client, frame;
    QElapsedTimer waited;
    waited.start();
    do {
      QTest::qWait(50);
      client = x.ClientRect(ids.first());
      frame = x.FrameRect(ids.first());
    } while ((frame == client || !inside.contains(frame)) && waited.elapsed() < 5000);
    ranvel.terminate();
    if (!ranvel.waitForFinished(5000)) ranvel.kill();
    QCOMPARE(client.size(), QSize(387, 378) * scale);
    QVERIFY2(inside.contains(frame), qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                                    .arg(frame.x())
                                                    .arg(frame.y())
                                                    .arg(frame.width())
                                                    .arg(frame.height())));
#endif
  }
};

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
