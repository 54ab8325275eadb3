// Playing with the keyboard only, on the real main window: Tab reaches the
// board from the level box, the arrow keys move the focus square, Enter or
// Space plays there, the buttons answer to their shortcut keys, and every
// message box is answered with Enter or Escape. The focus frame shows on the
// board only while the board has the focus, solid on a legal square and
// dashed elsewhere.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "gamefixture.h"
#include "mainwindowtest.h"
#include "rules/moves.h"
#include "ui/Controls.h"
#include "ui/KeyboardPlay.h"

namespace {

QString Placement(int square) {
  return QStringLiteral("%1 の %2").arg(Row(square) + 1).arg(QChar(u'A' + Column(square)));
}

void ReactivateWindow(QWidget* window) {
  if (QApplication::activeWindow() != window) {
    QApplication::setActiveWindow(window);
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == window, 1000);
  }
}

QList<int> LegalSquares(const int board[64], int colour) {
  QList<int> squares;
  for (int s = 0; s < 64; ++s)
    if (IsLegalMove(board, colour, s)) squares << s;
  return squares;
}

}  // namespace

class TestKeyboard : public QObject, MainWindowTest {
  Q_OBJECT

 private:
  BoardFocus* board() { return child<BoardFocus>("BoardFocus"); }
  // Keys go to whatever has the focus, as a real keyboard's do. The
  // offscreen platform gives the window no activation back when a box
  // closes, as a window manager does: the test gives it back.
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (!QApplication::activeModalWidget()) ReactivateWindow(form.get());
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
    QTest::keyClick(target, key, modifiers);
  }
  // Walks the focus square to square with the arrow keys.
  void walkTo(int square) {
    while (board()->square() != square) {
      const int from = board()->square();
      if (Row(from) < Row(square))
        press(Qt::Key_Down);
      else if (Row(from) > Row(square))
        press(Qt::Key_Up);
      else if (Column(from) < Column(square))
        press(Qt::Key_Right);
      else
        press(Qt::Key_Left);
      QVERIFY(board()->square() != from);
    }
  }
  // A button's shortcut shows the button pressed and clicks it a moment
  // later; the click runs the whole handler, boxes included.
  void pressShortcut(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    press(key, modifiers);
    const auto buttons = form->findChildren<QAbstractButton*>();
    QTRY_VERIFY(std::none_of(buttons.begin(), buttons.end(),
                             [](QAbstractButton* b) { return b->isDown(); }));
    QTest::qWait(20);
  }

  // Answers a message box with a key: Escape on the start question when the
  // row says so, Enter otherwise.
  void answerBox(QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) return;
    captions << box->windowTitle();
    const bool question = box->button(QMessageBox::Yes) != nullptr;
    if (question && discard && box->icon() == QMessageBox::Warning) {
      QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
      return;
    }
    QTest::keyClick(box, question && !firstMove ? Qt::Key_Escape : Qt::Key_Return);
  }

  QStringList captions;
  bool firstMove = true;
  bool discard = false;  // answer Yes to the questions before a game is discarded

 private slots:
  void init() {
    captions.clear();
    firstMove = true;
    discard = false;
    OpenWindow();
    QVERIFY(ShowActive());
    answerer.Start([this](QWidget* modal) { answerBox(modal); });
  }
  void cleanup() { CloseWindow(); }

  // Start, moves, a take-back, passes and the result, all from the keyboard,
  // as Black (Enter on the question) and as White (Escape), with and without
  // hints.
  void wholeGameWithKeys_data() {
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("hints");
    QTest::newRow("first, hints off") << true << false;
    QTest::newRow("second, hints on") << false << true;
  }
  void wholeGameWithKeys() {
    QFETCH(bool, first);
    QFETCH(bool, hints);
    firstMove = first;
    // Tab from the level box lands on the board.
    child("ComboBox1")->setFocus();
    QTRY_VERIFY(child("ComboBox1")->hasFocus());
    press(Qt::Key_Tab);
    QVERIFY(board()->hasFocus());

    if (hints) pressShortcut(Qt::Key_H);
    QCOMPARE(form->HintChecked(), hints);
    pressShortcut(Qt::Key_S);  // 開始
    QCOMPARE(captions.value(0), QStringLiteral("始めましょう"));
    QCOMPARE(game().State().HumanColor, first ? Black : White);
    ReactivateWindow(form.get());
    QVERIFY2(board()->hasFocus(), QApplication::focusWidget()
                                      ? qPrintable(QApplication::focusWidget()->objectName())
                                      : "none");

    const int human = game().State().HumanColor;
    bool tookBack = false;
    int userTurns = 0;
    while (game().State().ActiveColor == human) {
      QVERIFY(userTurns++ < 64);
      const QList<int> legal = LegalSquares(game().State().Board, human);
      const int before = game().State().MoveNumber;
      if (legal.isEmpty()) {
        pressShortcut(Qt::Key_P);  // パス
        continue;
      }
      if (userTurns == 4 && !tookBack) {
        // 待った goes back over the computer's move and the user's own.
        pressShortcut(Qt::Key_U);
        QCOMPARE(game().State().MoveNumber, before - 2);
        QCOMPARE(game().State().ActiveColor, human);
        tookBack = true;
        continue;
      }
      // An illegal square first: Enter there changes nothing.
      for (int s = 0; s < 64; ++s)
        if (!legal.contains(s)) {
          walkTo(s);
          break;
        }
      press(Qt::Key_Return);
      QCOMPARE(game().State().MoveNumber, before);
      const int target = legal.last();
      walkTo(target);
      const int lines = logLines().size();
      press(userTurns % 2 ? Qt::Key_Return : Qt::Key_Space);
      // The move is the user's line, unless the game ended with it (the
      // log is empty again then).
      if (game().State().ActiveColor == human) {
        const QStringList log = logLines();
        QVERIFY2(log.size() > lines, qPrintable(log.join(QLatin1Char('|'))));
        QVERIFY2(log.value(lines).endsWith(Placement(target)), qPrintable(log.value(lines)));
      }
    }
    QVERIFY(tookBack);
    // The game has ended with a result box, answered with Enter, and the
    // window is idle again.
    const QStringList results = {QStringLiteral("まいった"), QStringLiteral("なかなかやるな"),
                                 QStringLiteral("まいったか")};
    QVERIFY2(results.contains(captions.last()), qPrintable(captions.join(QLatin1Char('|'))));
    QCOMPARE(game().State().ActiveColor, 0);
    QVERIFY(child("Button5")->isEnabled());
    QVERIFY(logLines().isEmpty());
    if (hints) QVERIFY(captions.contains(QStringLiteral("得点を表示します")));
  }

  // Playing White, 待った straight after the computer's opening move keeps
  // that move: the board, the log and the turn stay as they are.
  void takeBackKeepsTheComputersOpening() {
    firstMove = false;
    pressShortcut(Qt::Key_S);
    QCOMPARE(game().State().HumanColor, White);
    QCOMPARE(game().State().MoveNumber, 1);
    const QStringList log = logLines();
    int board[64];
    std::copy(game().State().Board, game().State().Board + 64, board);
    pressShortcut(Qt::Key_U);
    QCOMPARE(game().State().MoveNumber, 1);
    QCOMPARE(logLines(), log);
    QVERIFY(std::equal(board, board + 64, game().State().Board));
    QCOMPARE(game().State().ActiveColor, White);
  }

  // R and Ctrl+Q during a game ask first, and Enter keeps the game; the
  // buttons themselves act at once.
  void keysAskBeforeEndingAGame() {
    pressShortcut(Qt::Key_S);
    game().Play(19);
    QCOMPARE(game().State().MoveNumber, 2);
    const QStringList log = logLines();
    captions.clear();
    pressShortcut(Qt::Key_R);
    pressShortcut(Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(captions, (QStringList{QStringLiteral("リセット"), QStringLiteral("終了")}));
    QCOMPARE(game().State().MoveNumber, 2);
    QCOMPARE(logLines(), log);
    QVERIFY(form->isVisible());
    discard = true;
    pressShortcut(Qt::Key_R);
    QCOMPARE(captions.size(), 3);
    QCOMPARE(game().State().ActiveColor, 0);
    QVERIFY(logLines().isEmpty());
    QVERIFY(child("Button5")->isEnabled());
    // Idle: Ctrl+Q quits without a question.
    pressShortcut(Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(captions.size(), 3);
    QVERIFY(!form->isVisible());
  }

  // During a game Tab walks the game buttons from the top (パス) to the
  // bottom (終了), and the focused one wears a black ring two pixels wide
  // inside its edge, which leaves with the focus.
  void buttonFocusRingAndOrder() {
    pressShortcut(Qt::Key_S);
    ReactivateWindow(form.get());
    child("CheckBox1")->setFocus();
    QTRY_VERIFY(child("CheckBox1")->hasFocus());
    auto ring = [](QWidget* button) {
      const QImage image = button->grab().toImage();
      const int mid = image.height() / 2;
      const QColor black(Qt::black);
      return image.pixelColor(1, mid) == black && image.pixelColor(2, mid) == black &&
             image.pixelColor(image.width() - 2, mid) == black &&
             image.pixelColor(image.width() / 2, 1) == black;
    };
    QStringList order;
    for (int i = 0; i < 4; ++i) {
      press(Qt::Key_Tab);
      QWidget* focused = QApplication::focusWidget();
      order << focused->objectName();
      QVERIFY2(ring(focused), qPrintable(focused->objectName()));
    }
    QCOMPARE(order, (QStringList{"Button3", "Button1", "Button4", "Button2"}));
    press(Qt::Key_Tab);
    QVERIFY(!ring(child("Button2")));
  }

  // Disabled buttons ignore their keys: nothing but 開始 acts while idle,
  // wherever the focus is, the level box (which drops every key) included.
  void shortcutsWhileIdle_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("log") << "LogBox";
    QTest::newRow("level box") << "ComboBox1";
    QTest::newRow("board") << "BoardFocus";
  }
  void shortcutsWhileIdle() {
    QFETCH(QString, focus);
    FindControl(form.get(), focus.toLatin1().constData())->setFocus();
    for (Qt::Key key : {Qt::Key_P, Qt::Key_U, Qt::Key_R}) pressShortcut(key);
    QVERIFY(captions.isEmpty());
    QCOMPARE(game().State().MoveNumber, 0);
    QVERIFY(logLines().isEmpty());
    pressShortcut(Qt::Key_S);
    QCOMPARE(captions, QStringList{QStringLiteral("始めましょう")});
    QCOMPARE(game().State().ActiveColor, Black);
    QCOMPARE(child<QComboBox>("ComboBox1")->currentIndex(), 0);
  }

  // Without the focus the board shows its picture and nothing else; with it
  // the frame changes the focus square's cell only: solid (black with a
  // white line inside) on a legal square, dashed on an illegal one.
  void focusFrame_data() {
    QTest::addColumn<int>("square");
    QTest::addColumn<bool>("legal");
    QTest::newRow("3 の D, legal for Black") << 19 << true;
    QTest::newRow("1 の A, empty and illegal") << 0 << false;
    QTest::newRow("4 の D, a disc") << 27 << false;
    QTest::newRow("8 の H, the far corner") << 63 << false;
  }
  void focusFrame() {
    auto expected = [](bool legal, int x, int y, QRgb picture) {
      const bool ring = x < 2 || x > 22 || y < 2 || y > 22;
      const bool inner = !ring && (x == 2 || x == 22 || y == 2 || y == 22);
      // Dashes of three pixels from each corner, along each side.
      const bool dash = ((y < 2 || y > 22) && x % 6 < 3) || ((x < 2 || x > 22) && y % 6 < 3);
      if (ring && (legal || dash)) return qRgb(0, 0, 0);
      if (inner && legal) return qRgb(255, 255, 255);
      return picture;
    };
    QFETCH(int, square);
    QFETCH(bool, legal);
    SetSides(game(), Black);  // as after a game as Black
    auto* image = child<TImage>("Image1");
    const QImage picture = image->picture().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image->grab().toImage().convertToFormat(QImage::Format_RGB32), picture);

    board()->setFocus();
    board()->setSquare(square);
    QTRY_VERIFY(board()->hasFocus());
    const QImage shown = image->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect cell(Column(square) * 25, Row(square) * 25, 25, 25);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x)
        if (!cell.contains(x, y)) QCOMPARE(shown.pixel(x, y), picture.pixel(x, y));
    for (int y = 0; y < 25; ++y)
      for (int x = 0; x < 25; ++x) {
        const QPoint p = cell.topLeft() + QPoint(x, y);
        QCOMPARE(shown.pixel(p), expected(legal, x, y, picture.pixel(p)));
      }

    // Tab away: the picture alone again.
    press(Qt::Key_Tab);
    QVERIFY(!board()->hasFocus());
    QCOMPARE(image->grab().toImage().convertToFormat(QImage::Format_RGB32), picture);
  }

  // The focus widget covers the board image whatever its size (a scaled
  // window may give the board another one).
  void followsTheBoardsSize() {
    auto* image = child<TImage>("Image1");
    QCOMPARE(board()->geometry(), image->rect());
    image->resize(400, 400);
    QCOMPARE(board()->geometry(), QRect(0, 0, 400, 400));
  }

  // The arrows stop at the board's edges.
  void arrowsStopAtTheEdges_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("left at 1 の A") << 0 << int(Qt::Key_Left) << 0;
    QTest::newRow("up at 1 の A") << 0 << int(Qt::Key_Up) << 0;
    QTest::newRow("right at 4 の H") << 31 << int(Qt::Key_Right) << 31;
    QTest::newRow("down at 8 の H") << 63 << int(Qt::Key_Down) << 63;
    QTest::newRow("right at 4 の G") << 30 << int(Qt::Key_Right) << 31;
    QTest::newRow("down at 7 の A") << 48 << int(Qt::Key_Down) << 56;
  }
  void arrowsStopAtTheEdges() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    board()->setFocus();
    QTRY_VERIFY(board()->hasFocus());
    board()->setSquare(from);
    press(Qt::Key(key));
    QCOMPARE(board()->square(), to);
  }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
