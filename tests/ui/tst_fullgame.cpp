// Whole games on the real main window, played only through its controls:
// "開始" with either answer, clicks on legal squares of the board, "パス" when
// there is none, "待った" in the middle, hints on or off, and every level.
// Every modal box is answered by a poller that records it first. After each
// turn the test checks the log list, the score labels, the board's pixels
// and the game's board against its own replay of the moves, and at the end
// the result box and the idle state that follows it.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <memory>

#include "mainwindowtest.h"
#include "play/gamelog.h"
#include "rules/moves.h"
#include "ui/Controls.h"

namespace {

using Position = std::array<int, 64>;

// A modal box as it was shown, with the window's state at that moment (the
// result box is followed by the reset to the opening position, so what the
// game ended with can only be seen while the box is up).
struct SeenBox {
  QString caption;
  QString text;
  int icon = -1;
  QList<int> buttons;  // standard buttons
  QStringList log;
  QString label1, label2;
  Position board{};
  QImage picture;  // Image1
};

enum Strategy { FirstLegal, MostFlips };

QString Mark(int colour) { return colour == White ? QStringLiteral("○") : QStringLiteral("●"); }

QString Line(int number, int colour, const QString& text) {
  return QStringLiteral("%1 : %2 %3").arg(number).arg(Mark(colour), text);
}

QString Placement(int square) {
  return QStringLiteral("%1 の %2").arg(Row(square) + 1).arg(QChar(u'A' + Column(square)));
}

int Count(const Position& board, int colour) {
  return int(std::count(board.begin(), board.end(), colour));
}

Position Played(const Position& board, int colour, int square) {
  Position out{};
  PlayOnCopy(board.data(), colour, square, out.data());
  return out;
}

Position Opening() {
  Position p{};
  p[27] = p[36] = White;
  p[28] = p[35] = Black;
  return p;
}

// Two positions side by side, for failure messages.
QString Describe(const Position& a, const Position& b) {
  QString text;
  for (int r = 0; r < 8; ++r) {
    text += QLatin1Char('\n');
    for (int c = 0; c < 8; ++c) text += QLatin1Char(".OX"[a[r * 8 + c]]);
    text += QStringLiteral("   ");
    for (int c = 0; c < 8; ++c) text += QLatin1Char(".OX"[b[r * 8 + c]]);
  }
  return text;
}

// What identifies a cell's picture: its middle columns. A value of three
// digits, centred on its own cell, reaches a pixel or two into the cells
// beside it, so the outer columns are left out.
constexpr int Margin = 4;

QImage Cell(const QImage& picture, int square) {
  return picture.copy(Column(square) * 25 + Margin, Row(square) * 25, 25 - 2 * Margin, 25)
      .convertToFormat(QImage::Format_ARGB32);
}

// Pure red in the cell's rows 1..3: only the choice circle reaches up there
// (the values are written lower down).
bool HasCircle(const QImage& picture, int square) {
  const QImage cell = Cell(picture, square);
  for (int y = 1; y <= 3; ++y)
    for (int x = 0; x < cell.width(); ++x)
      if (cell.pixelColor(x, y) == QColor(255, 0, 0)) return true;
  return false;
}

}  // namespace

class TestFullGame : public QObject, MainWindowTest {
  Q_OBJECT

 private:
  Position board() {
    Position p;
    std::copy(game().State().Board, game().State().Board + 64, p.begin());
    return p;
  }
  QImage cellPicture(Piece role) { return Cell(form->PiecePicture(role), 0); }

  // Answers whatever modal box is up: the start question as the row says,
  // every other box with its only button.
  void answerBox(QWidget* modal) {
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      // A log dialog: record where it opened, then choose dialogFile.
      dialogs << dialog->objectName() + QLatin1Char(' ') + dialog->directory().absolutePath();
      ChooseFile(dialog, dialogFile);
      return;
    }
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) {  // not expected: record it and get it out of the way
      SeenBox other;
      other.caption = modal->windowTitle();
      other.text = QStringLiteral("<not a message box>");
      boxes.append(other);
      modal->close();
      return;
    }
    SeenBox seen;
    seen.caption = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    for (QAbstractButton* b : box->buttons()) seen.buttons << box->standardButton(b);
    std::sort(seen.buttons.begin(), seen.buttons.end());
    seen.log = logLines();
    seen.label1 = child<QLabel>("Label1")->text();
    seen.label2 = child<QLabel>("Label2")->text();
    seen.board = board();
    seen.picture = child<TImage>("Image1")->picture().copy();
    boxes.append(seen);
    QAbstractButton* answer = box->button(QMessageBox::Ok);
    if (box->button(QMessageBox::Yes))
      answer = box->button(firstMove ? QMessageBox::Yes : QMessageBox::No);
    // The question before a loaded log replaces the game in progress: load.
    if (box->button(QMessageBox::Yes) && box->icon() == QMessageBox::Warning)
      answer = box->button(QMessageBox::Yes);
    if (!answer) answer = box->defaultButton();
    QTest::mouseClick(answer, Qt::LeftButton);
  }

  // The board image shows the position; on the user's turn with hints on
  // every legal square carries the marker with a value over it.
  void checkPicture(const Position& position, bool userHints, const char* where) {
    const QImage picture = child<TImage>("Image1")->picture();
    const QImage green = cellPicture(Piece::green), marker = cellPicture(Piece::h);
    for (int s = 0; s < 64; ++s) {
      const QImage cell = Cell(picture, s);
      const QString at = QStringLiteral("%1, square %2").arg(QLatin1String(where)).arg(s);
      if (position[s] != Empty) {
        QVERIFY2(cell == cellPicture(position[s] == White ? Piece::white : Piece::black),
                 qPrintable(at));
      } else if (userHints && IsLegalMove(position.data(), game().State().HumanColor, s)) {
        QVERIFY2(cell != green && cell != marker, qPrintable(at + QStringLiteral(": no value")));
      } else {
        QVERIFY2(cell == green, qPrintable(at + QStringLiteral(": not a plain cell")));
      }
    }
  }

  void checkBox(const SeenBox& box, const QString& caption, const QString& text, int icon,
                QList<int> buttons) {
    QCOMPARE(box.caption, caption);
    QCOMPARE(box.text, text);
    QCOMPARE(box.icon, icon);
    std::sort(buttons.begin(), buttons.end());
    QCOMPARE(box.buttons, buttons);
  }

  // The hint pause: the computer's values on its legal squares, its choice
  // circled, everything else plain, and nothing played yet.
  void checkHintPause(const SeenBox& box, const Position& before, int computer, int choice) {
    checkBox(box, QStringLiteral("得点を表示します"), QStringLiteral("わかりましたか？"),
             QMessageBox::NoIcon, {QMessageBox::Ok});
    QVERIFY(box.board == before);
    const QImage green = cellPicture(Piece::green);
    for (int s = 0; s < 64; ++s) {
      if (before[s] != Empty) continue;
      const QString at = QStringLiteral("pause, square %1").arg(s);
      if (IsLegalMove(before.data(), computer, s))
        QVERIFY2(Cell(box.picture, s) != green, qPrintable(at + QStringLiteral(": no value")));
      else
        QVERIFY2(Cell(box.picture, s) == green, qPrintable(at + QStringLiteral(": not plain")));
      QVERIFY2(HasCircle(box.picture, s) == (s == choice),
               qPrintable(at + QStringLiteral(": circle")));
    }
  }

  // The result box against the final position, and the window as it was
  // while the box was up.
  void checkResult(const SeenBox& box, const Position& final, const QStringList& log) {
    const int you = Count(final, game().State().HumanColor);
    const int computer = Count(final, game().State().ComputerColor);
    if (you > computer)
      checkBox(box, QStringLiteral("まいった"), QStringLiteral("あなたの勝ち"),
               QMessageBox::Information, {QMessageBox::Ok});
    else if (you == computer)
      checkBox(box, QStringLiteral("なかなかやるな"), QStringLiteral("引き分け"),
               QMessageBox::Warning, {QMessageBox::Ok});
    else
      checkBox(box, QStringLiteral("まいったか"), QStringLiteral("コンピュータの勝ち"),
               QMessageBox::Critical, {QMessageBox::Ok});
    QVERIFY(box.board == final);
    QCOMPARE(box.label1, QString::number(you));
    QCOMPARE(box.label2, QString::number(computer));
    QCOMPARE(box.log, log);
  }

  // The computer's turn that followed a user's action (or the start): finds
  // its move from the board, checks it, the boxes it showed from firstBox on
  // and its log line. after is the position it left, over whether the game
  // ended with it.
  void checkComputerTurn(const Position& before, bool userPassed, bool hints, int firstBox,
                         QStringList& log, Position& after, bool& over) {
    const int computer = game().State().ComputerColor;
    const bool resultShown =
        std::any_of(boxes.begin() + firstBox, boxes.end(), [](const SeenBox& b) {
          return b.text == QStringLiteral("あなたの勝ち") || b.text == QStringLiteral("引き分け") ||
                 b.text == QStringLiteral("コンピュータの勝ち");
        });
    after = resultShown ? boxes.last().board : board();
    int choice = -1;
    for (int s = 0; s < 64; ++s) {
      if (before[s] != Empty || after[s] == Empty) continue;
      QVERIFY2(choice == -1, "more than one new disc");
      choice = s;
    }
    if (choice == -1) {
      // A pass, only when the computer really had no move.
      QVERIFY2(!HasLegalMove(before.data(), computer), qPrintable(Describe(before, after)));
      QVERIFY(after == before);
      log << Line(++records, computer, QStringLiteral("パス"));
    } else {
      QVERIFY(IsLegalMove(before.data(), computer, choice));
      QVERIFY(after == Played(before, computer, choice));
      log << Line(++records, computer, Placement(choice));
    }
    int next = firstBox;
    if (hints) {
      QVERIFY(boxes.size() > next);
      checkHintPause(boxes[next], before, computer, choice);
      ++next;
    }
    over = Count(after, White) + Count(after, Black) == 64 || Count(after, White) == 0 ||
           Count(after, Black) == 0 || (userPassed && choice == -1);
    QCOMPARE(resultShown, over);
    QCOMPARE(boxes.size(), next + (over ? 1 : 0));
    if (over) checkResult(boxes[next], after, log);
  }

  // The idle state that the reset after the result box leaves.
  void checkIdle(int humanColour) {
    QVERIFY(board() == Opening());
    checkPicture(Opening(), false, "idle");
    QCOMPARE(child<QListWidget>("LogBox")->count(), 0);
    QCOMPARE(child<QLabel>("Label1")->text(), QStringLiteral("2"));
    QCOMPARE(child<QLabel>("Label2")->text(), QStringLiteral("2"));
    QVERIFY(child("Button5")->isEnabled());
    QVERIFY(!child("Button3")->isEnabled());
    QVERIFY(!child("Button1")->isEnabled());
    QVERIFY(!child("Button4")->isEnabled());
    QVERIFY(child("Button2")->isEnabled());
    QCOMPARE(game().State().ActiveColor, 0);
    QCOMPARE(game().State().MoveNumber, 0);
    QCOMPARE(game().State().HumanColor, humanColour);  // kept for the next game
    QVERIFY(child<TImage>("Image2")->picture().isNull());
    QVERIFY(child<TImage>("Image3")->picture().isNull());
    QCOMPARE(child("Shape2")->x(), 90);
  }

  void checkUserTurn(const Position& position, const QStringList& log, bool hints) {
    QCOMPARE(game().State().ActiveColor, game().State().HumanColor);
    QCOMPARE(game().State().MoveNumber, records);
    QVERIFY(board() == position);
    QCOMPARE(logLines(), log);
    QCOMPARE(child<QLabel>("Label1")->text(),
             QString::number(Count(position, game().State().HumanColor)));
    QCOMPARE(child<QLabel>("Label2")->text(),
             QString::number(Count(position, game().State().ComputerColor)));
    QCOMPARE(child("Shape2")->x(), 4);
    QVERIFY(!child("Button5")->isEnabled());
    checkPicture(position, hints, "user's turn");
  }

  int pick(const Position& position, Strategy strategy) {
    int best = -1, bestFlips = 0;
    for (int s = 0; s < 64; ++s) {
      const int flips = CountFlips(s, position.data(), game().State().HumanColor);
      if (flips == 0) continue;
      if (best == -1 || (strategy == MostFlips && flips > bestFlips)) {
        best = s;
        bestFlips = flips;
      }
      if (strategy == FirstLegal) break;
    }
    return best;
  }

  // "待った" on the user's turn: the computer's record and the user's one
  // before it are reverted, each with a "戻す" line under its own number.
  // With fewer than two records (the user's first turn, or the computer's
  // opening move alone) nothing changes.
  void takeBack(QList<Position>& turns, QStringList& log, bool hints) {
    const int user = game().State().HumanColor, computer = game().State().ComputerColor;
    const bool pair = records >= 2;
    if (pair) {
      log << Line(records, computer, QStringLiteral("戻す"));
      log << Line(records - 1, user, QStringLiteral("戻す"));
      records -= 2;
    }
    boxes.clear();
    QTest::mouseClick(child("Button1"), Qt::LeftButton);
    QVERIFY(boxes.isEmpty());
    // Back to the user's turn before the last one.
    if (pair) turns.removeLast();
    if (turns.isEmpty()) turns << Opening();
    checkUserTurn(turns.last(), log, hints);
  }

  // The log lines that a replay of the game's records shows: the game's
  // lines without those that a take-back reverted and its "戻す" lines.
  static QStringList Replayed(const QStringList& log) {
    QStringList lines;
    for (const QString& line : log) {
      if (line.endsWith(QStringLiteral(" 戻す")))
        lines.removeLast();
      else
        lines << line;
    }
    return lines;
  }

  static QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Clicks a log button whose dialog chooses file; the dialogs seen.
  QStringList useLogButton(const char* button, const QString& file) {
    dialogs.clear();
    dialogFile = file;
    QTest::mouseClick(child(button), Qt::LeftButton);
    return dialogs;
  }

  // After a game has ended and its result box has been closed: the save icon
  // saves the whole finished game while idle, and loading that file replays
  // every record and ends the game again with the same result box; the
  // loaded game is kept in turn, and ranvel-cli reads the file as a game
  // that is over. result is the box the game ended with, log its log lines.
  void finishedGameSavedAndLoaded(const SeenBox& result, const QStringList& log) {
    const int user = game().State().HumanColor;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("finished.log"));
    boxes.clear();
    QCOMPARE(useLogButton("SpeedButton2", path).size(), 1);
    QVERIFY(boxes.isEmpty());
    checkIdle(user);  // saving changed nothing
    const QByteArray saved = Bytes(path);
    const GameLogResult parsed = ParseGameLog(saved.toStdString());
    QVERIFY2(parsed.ok(), parsed.error.c_str());
    QCOMPARE(int(parsed.log.Records.size()), records);  // every record, the last one included
    QCOMPARE(parsed.log.HumanColor, user);

    pacer.Clear();
    const QStringList opened = useLogButton("SpeedButton1", path);
    // The log dialogs remember the folder of the last log.
    QCOMPARE(opened, QStringList{QStringLiteral("OpenDialog1 ") + dir.path()});
    QCOMPARE(boxes.size(), 1);  // the result, and no other box
    QCOMPARE(boxes[0].caption, result.caption);
    QCOMPARE(boxes[0].text, result.text);
    QCOMPARE(boxes[0].icon, result.icon);
    checkResult(boxes[0], result.board, Replayed(log));
    QVERIFY(!pacer.frames.isEmpty());  // replayed with its animations
    checkIdle(user);

    // The loaded game is the last finished game now: saved again, the same file.
    const QString again = dir.filePath(QStringLiteral("again.log"));
    boxes.clear();
    useLogButton("SpeedButton2", again);
    QVERIFY(boxes.isEmpty());
    QCOMPARE(Bytes(again), saved);

    QProcess cli;
    cli.start(QStringLiteral(RANVEL_CLI), {QStringLiteral("show"), path});
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitCode(), 0);
    const QString shown = QString::fromUtf8(cli.readAllStandardOutput());
    const int black = Count(result.board, Black), white = Count(result.board, White);
    QVERIFY2(shown.contains(QStringLiteral("● black %1   ○ white %2").arg(black).arg(white)),
             qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("Game over")), qPrintable(shown));
  }

  QList<SeenBox> boxes;
  QStringList dialogs;  // file dialogs as "<name> <folder>"
  QString dialogFile;   // the file they choose
  bool firstMove = true;
  int records = 0;  // records of the game so far, counted by the test

 private slots:
  void init() {
    pacer.Clear();
    boxes.clear();
    records = 0;
    OpenWindow();
    QVERIFY(ShowActive());
    answerer.Start([this](QWidget* modal) { answerBox(modal); });
  }
  void cleanup() { CloseWindow(); }

  void wholeGame_data() {
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("hints");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("strategy");
    QTest::addColumn<int>("takeBackAt");  // the user's turn of the "待った"; -1: none
    QTest::newRow("first, hints, 初心者") << true << true << 0 << int(FirstLegal) << -1;
    QTest::newRow("first, hints, 名人") << true << true << 3 << int(MostFlips) << -1;
    QTest::newRow("first, no hints, 一級") << true << false << 1 << int(FirstLegal) << -1;
    QTest::newRow("first, no hints, 初段") << true << false << 2 << int(MostFlips) << -1;
    QTest::newRow("second, hints, 一級") << false << true << 1 << int(MostFlips) << -1;
    QTest::newRow("second, hints, 初段") << false << true << 2 << int(FirstLegal) << -1;
    QTest::newRow("second, no hints, 初心者") << false << false << 0 << int(MostFlips) << -1;
    QTest::newRow("second, no hints, 名人") << false << false << 3 << int(FirstLegal) << -1;
    QTest::newRow("take-back mid-game, hints") << true << true << 2 << int(MostFlips) << 5;
    QTest::newRow("take-back mid-game, second") << false << false << 1 << int(FirstLegal) << 4;
    // At the first turn nothing is taken back: there is no record when the
    // user moved first, and the computer's opening move stays when it did.
    QTest::newRow("take-back at once, first") << true << true << 0 << int(FirstLegal) << 0;
    QTest::newRow("take-back at once, second") << false << true << 3 << int(MostFlips) << 0;
  }
  void wholeGame() {
    QFETCH(bool, first);
    QFETCH(bool, hints);
    QFETCH(int, level);
    QFETCH(int, strategy);
    QFETCH(int, takeBackAt);
    firstMove = first;

    if (hints) {
      QTest::mouseClick(child("CheckBox1"), Qt::LeftButton);
      QVERIFY(child<QCheckBox>("CheckBox1")->isChecked());
      checkPicture(Opening(), false, "hints ticked while idle");  // draws nothing
    }
    auto* levels = child<QComboBox>("ComboBox1");
    levels->setCurrentIndex(level);  // what a choice from the list does
    QCOMPARE(game().Level(), level);

    QTest::mouseClick(child("Button5"), Qt::LeftButton);
    QVERIFY(!boxes.isEmpty());
    checkBox(boxes[0], QStringLiteral("始めましょう"), QStringLiteral("先に行きますか？"),
             QMessageBox::NoIcon, {QMessageBox::Yes, QMessageBox::No});
    const int user = first ? Black : White;
    QCOMPARE(game().State().HumanColor, user);
    QCOMPARE(game().State().ComputerColor, 3 - user);
    QVERIFY(!child("Button5")->isEnabled());
    QVERIFY(child("Button1")->isEnabled());
    QVERIFY(child("Button3")->isEnabled());
    QVERIFY(child("Button4")->isEnabled());
    QCOMPARE(child<TImage>("Image2")->picture(), form->PiecePicture(first ? Piece::b : Piece::w));
    QCOMPARE(child<TImage>("Image3")->picture(), form->PiecePicture(first ? Piece::w : Piece::b));

    QStringList log;
    Position position = Opening();
    if (first) {
      QCOMPARE(boxes.size(), 1);
    } else {
      Position after;
      bool over = false;
      checkComputerTurn(Opening(), false, hints, 1, log, after, over);
      if (QTest::currentTestFailed()) return;
      QVERIFY(!over);
      // Black's four openings.
      const QStringList openings = {QStringLiteral("1 : ● 3 の D"), QStringLiteral("1 : ● 4 の C"),
                                    QStringLiteral("1 : ● 5 の F"), QStringLiteral("1 : ● 6 の E")};
      QVERIFY2(openings.contains(log.value(0)), qPrintable(log.value(0)));
      position = after;
    }
    QList<Position> turns = {position};  // the position at each user's turn

    bool over = false, endedByUser = false;
    for (int turn = 0; turn < 100 && !over; ++turn) {
      checkUserTurn(position, log, hints);
      if (QTest::currentTestFailed()) return;
      if (turn == takeBackAt) {
        takeBack(turns, log, hints);
        if (QTest::currentTestFailed()) return;
        position = turns.last();
        if (first && turn == 0) QVERIFY(log.isEmpty());
        if (!first && turn == 0) QCOMPARE(log.size(), 1);  // the computer's opening stays
      }

      const int square = pick(position, Strategy(strategy));
      boxes.clear();
      pacer.Clear();  // the frames of a whole game would fill the memory
      Position afterUser = position;
      if (square >= 0) {
        const QPoint centre(Column(square) * 25 + 12, Row(square) * 25 + 12);
        QTest::mouseClick(child("Image1"), Qt::LeftButton, {}, centre);
        afterUser = Played(position, user, square);
        log << Line(++records, user, Placement(square));
        if (first && records == 1) QCOMPARE(log.last(), QStringLiteral("1 : ● 3 の D"));
      } else {
        QTest::mouseClick(child("Button3"), Qt::LeftButton);
        log << Line(++records, user, QStringLiteral("パス"));
      }
      const int discs = Count(afterUser, White) + Count(afterUser, Black);
      if (square >= 0 &&
          (discs == 64 || Count(afterUser, White) == 0 || Count(afterUser, Black) == 0)) {
        // The user's move ended the game before the computer's turn.
        QCOMPARE(boxes.size(), 1);
        checkResult(boxes[0], afterUser, log);
        over = endedByUser = true;
        break;
      }
      Position after;
      checkComputerTurn(afterUser, square < 0, hints, 0, log, after, over);
      if (QTest::currentTestFailed()) return;
      position = after;
      if (!over) turns << position;
    }
    QVERIFY(over);
    checkIdle(user);
    // The scripted games end differently from run to run (the computer
    // breaks ties at random); say how this one ended.
    const SeenBox result = boxes.last();
    qInfo("%s after %d records, ended by %s", qPrintable(result.text), records,
          endedByUser ? "the user's move" : "the computer's turn");
    finishedGameSavedAndLoaded(result, log);
  }

  // A complete game converted from a transcript: loading it replays every
  // record and then ends the game at once with its result (no "パス" needed
  // to see it), back to the idle state. A game that stopped because neither
  // side can move, with the two passes left out, isn't over by the game's
  // end test: the user (who has no move) presses "パス", the computer passes
  // too, and the game ends.
  void convertedCompleteGameEnds_data() {
    QTest::addColumn<QString>("transcript");
    QTest::addColumn<bool>("pass");       // the user must pass first
    QTest::addColumn<QString>("result");  // the box's text
    // The user is the side that didn't make the last move: White in the
    // first two, Black in the third.
    QTest::newRow("White wiped out") << "e6f6c4c5b6e7e8f5g5" << false << "コンピュータの勝ち";
    QTest::newRow("neither side can move, board not full")
        << "e6f6d3d6f5d2d7d8c2g4g6f4d1h7b1b3" << true << "あなたの勝ち";
    QTest::newRow("full board")
        << "e6d6c3f4d7c5g4g3c4g5b5c7f5a5a6d8a4f7f6d3h4c2e7e3g6f8b4b3e2h5b6f3h6g7c6a7d2d1c1"
           "b1c8b2h7h8h2a3h3h1f2g2f1g1e8g8a2a1b7b8a8e1"
        << false << "コンピュータの勝ち";
  }
  void convertedCompleteGameEnds() {
    QFETCH(QString, transcript);
    QFETCH(bool, pass);
    QFETCH(QString, result);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess cli;
    cli.start(QStringLiteral(RANVEL_CLI), {QStringLiteral("convert"), transcript,
                                           QStringLiteral("--to"), QStringLiteral("log")});
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitCode(), 0);
    const QString path = dir.filePath(QStringLiteral("converted.log"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(cli.readAllStandardOutput());
    file.close();
    const GameLogResult parsed = ParseGameLog(Bytes(path).toStdString());
    QVERIFY2(parsed.ok(), parsed.error.c_str());
    const int n = int(parsed.log.Records.size());

    // Replayed on the board of a game in progress.
    QTest::mouseClick(child("Button5"), Qt::LeftButton);
    const bool inProgress = game().GameInProgress();
    boxes.clear();
    useLogButton("SpeedButton1", path);
    if (inProgress) {  // the question before the game in progress is replaced
      QCOMPARE(boxes.value(0).caption, QStringLiteral("ログのロード"));
      boxes.removeFirst();
    }
    if (pass) {
      QVERIFY(boxes.isEmpty());
      QCOMPARE(game().State().ActiveColor, game().State().HumanColor);
      QCOMPARE(logLines().size(), n);
      QTest::mouseClick(child("Button3"), Qt::LeftButton);
    }
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, result);
    QCOMPARE(boxes[0].log.size(), n + (pass ? 2 : 0));
    const Position final = boxes[0].board;
    QVERIFY(!HasLegalMove(final.data(), White) &&
            !HasLegalMove(final.data(), Black));  // the replay reached the end
    checkResult(boxes[0], final, boxes[0].log);
    checkIdle(parsed.log.HumanColor);
  }
};

QTEST_MAIN(TestFullGame)
#include "tst_fullgame.moc"
