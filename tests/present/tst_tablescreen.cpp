// The weight-table screen's rules and words, checked on a game with no
// window: its dialogs are answered from the test.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ai/random.h"
#include "ai/weights.h"
#include "game/game.h"
#include "present/tablescreen.h"

namespace {

// Counts the values the game shows on the board: a hint refresh.
class CountingView : public NullGameView {
 public:
  // Runs on from init() without a reset, so a test takes a reading first and compares against it.
  int hintDraws = 0;
  void MoveValueShown(int, long long) override { ++hintDraws; }
};

// Dialogs answered by the test; every box shown is kept.
class ScriptedDialogs : public present::TableDialogs {
 public:
  // told collects the boxes from Tell, asked those from Ask, in the order shown.
  std::vector<PromptWords> told, asked;
  // The answer Ask gives to each question until a test changes it.
  bool yes = true;
  std::string openPath, savePath;  // empty: the user cancels
  // Counts the requests for a save path, so a test can show that a save was refused before the
  // user had to choose a file.
  int saveChoices = 0;

  void Tell(const PromptWords& words) override { told.push_back(words); }
  bool Ask(const PromptWords& words) override {
    asked.push_back(words);
    return yes;
  }
  std::string ChooseTableToOpen() override { return openPath; }
  std::string ChooseTableToSave() override {
    ++saveChoices;
    return savePath;
  }
};

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Drives a real Game through TableScreen, with the view and the dialogs replaced by recorders.
// Tests edit the grid, call Set, Load or Save, and then compare three things: the cell texts, the
// weights the game holds, and the boxes shown. Grid and weights are separate state, so an edit
// shows in the first and reaches the second only by a set, a load or a save.
class TestTableScreen : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test function and again before each data row, so edits and
  // stored weights do not leak from one row to the next. The default weights go in before Fill,
  // which gives the tests a grid that agrees with DefaultWeights.
  void init() {
    view = CountingView();
    dialogs = ScriptedDialogs();
    game = std::make_unique<Game>(view, rnd);
    game->UseDefaultWeights();
    game->NewGame();
    screen = std::make_unique<present::TableScreen>(*game, dialogs);
    screen->Fill();
  }

  // A cell's text as a 32-bit integer, as "ｾｯﾄ" and a save read it.
  void readCellValue_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("negative") << "-40" << true << -40;
    // A plus sign is readable here although KeepTyped drops one that is typed.
    QTest::newRow("plus sign") << "+6" << true << 6;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("minus zero") << "-0" << true << 0;
    QTest::newRow("ASCII space around") << " \t12\r\n" << true << 12;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    // Written as a subtraction because 2147483648 does not fit in an int, so its negation would
    // have a wider type than the int column.
    QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
    // In the refused rows the 0 is only a filler: the test expects the output to stay untouched.
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("spaces only") << "   " << false << 0;
    QTest::newRow("lone minus") << "-" << false << 0;
    QTest::newRow("lone plus") << "+" << false << 0;
    QTest::newRow("one beyond") << "2147483648" << false << 0;
    QTest::newRow("one below") << "-2147483649" << false << 0;
    // Too large for 64 bits as well, so reading into a wider integer and checking the range
    // afterwards is not enough.
    QTest::newRow("twenty digits") << "99999999999999999999" << false << 0;
    QTest::newRow("letter after digits") << "12a" << false << 0;
    QTest::newRow("thousands comma") << "1,000" << false << 0;
    QTest::newRow("hexadecimal") << "0x10" << false << 0;
    QTest::newRow("exponent") << "1e3" << false << 0;
    QTest::newRow("two signs") << "--5" << false << 0;
    QTest::newRow("space after sign") << "- 5" << false << 0;
    QTest::newRow("space inside") << "1 2" << false << 0;
    QTest::newRow("full-width digits") << "１２" << false << 0;
    // The escape takes exactly four hex digits, so this is U+3000 followed by the digit 5.
    QTest::newRow("ideographic space") << "\u30005" << false << 0;
  }
  void readCellValue() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    // A start value that no row reads, so a refused text that still wrote to the output would show
    // up.
    int read = 12345;
    QCOMPARE(present::ReadCellValue(text.toStdString(), &read), ok);
    QCOMPARE(read, ok ? value : 12345);
  }

  // What typing keeps, where it goes into a cell's text.
  void keepTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("kept");
    QTest::newRow("digits") << "50"
                            << ""
                            << ""
                            << "50";
    // The x goes for not being a digit, the minus because the kept 5 already stands before it.
    QTest::newRow("letter and inner minus") << "5x-0"
                                            << ""
                                            << ""
                                            << "50";
    QTest::newRow("minus begins") << "-4-0"
                                  << ""
                                  << ""
                                  << "-40";
    QTest::newRow("minus in front of digits") << "-"
                                              << ""
                                              << "40"
                                              << "-";
    // The cell already begins with a minus after the insertion point, so a second one is dropped.
    QTest::newRow("minus in front of a minus") << "-"
                                               << ""
                                               << "-40"
                                               << "";
    QTest::newRow("minus after a digit") << "-"
                                         << "2"
                                         << "00"
                                         << "";
    QTest::newRow("plus, space, tab") << "+ \t"
                                      << ""
                                      << ""
                                      << "";
    // Only the ASCII 2 and 3 stay: the full-width digit and the kana are dropped, and the minus
    // would land behind 200.
    QTest::newRow("beyond ASCII") << "１2ｱ-3ー"
                                  << "200"
                                  << ""
                                  << "23";
    // These two control characters pass through, unlike the tab in the row above.
    QTest::newRow("backspace and DEL") << "\b\x7f"
                                       << "1"
                                       << ""
                                       << "\b\x7f";
  }
  void keepTyped() {
    QFETCH(QString, typed);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, kept);
    QCOMPARE(Q(present::KeepTyped(typed.toStdString(), before.toStdString(), after.toStdString())),
             kept);
  }

  // An edit goes into the cell and its images under the eight symmetries,
  // in the order the front end is told; other cells keep their texts.
  void mirror_data() {
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("r");
    QTest::addColumn<QList<int>>("written");  // r * 8 + c
    // B1 is column 1, row 0, so index 1. Its mirror across the main diagonal is column 0, row 1,
    // index 8; the other six follow from flipping columns and rows.
    QTest::newRow("B1") << 1 << 0 << QList<int>{1, 8, 15, 48, 55, 6, 57, 62};
    // On a diagonal the eight images fall together in pairs, so four cells remain and each is
    // reported once.
    QTest::newRow("B2, diagonal") << 1 << 1 << QList<int>{9, 14, 49, 54};
    QTest::newRow("D5, anti-diagonal") << 3 << 4 << QList<int>{35, 36, 27, 28};
    QTest::newRow("A1, both diagonals") << 0 << 0 << QList<int>{0, 7, 56, 63};
    QTest::newRow("C2") << 2 << 1 << QList<int>{10, 17, 22, 41, 46, 13, 50, 53};
  }
  void mirror() {
    QFETCH(int, c);
    QFETCH(int, r);
    QFETCH(QList<int>, written);
    std::vector<std::string> before;
    for (int i = 0; i < 64; ++i) before.push_back(screen->Cell(i % 8, i / 8));
    const std::vector<int> changed = screen->Edit(c, r, "-7");
    QCOMPARE(QList<int>(changed.begin(), changed.end()), written);
    // An image shows the new text; a cell outside the set must still show what it had before the
    // edit.
    for (int i = 0; i < 64; ++i)
      QCOMPARE(Q(screen->Cell(i % 8, i / 8)), Q(written.contains(i) ? "-7" : before[i]));
    QCOMPARE(game->Weights()[written[0]], DefaultWeights[written[0]]);  // not stored
    // The same text again changes nothing; an image edited back writes all.
    QVERIFY(screen->Edit(c, r, "-7").empty());
    // The images of an image are the same set, so editing the last one must write as many cells.
    // Only the number is compared, since the order depends on the cell edited. The empty text also
    // shows that Edit takes what is not a number.
    const int last = written.back();
    QCOMPARE(int(screen->Edit(last % 8, last / 8, "").size()), int(written.size()));
  }

  // "ｾｯﾄ" with a bad cell stores the cells before it, keeps the rest, tells
  // the user and leaves the hints alone; a good grid refreshes them.
  void setStopsAtBadCell_data() {
    // Index of the bad cell as r * 8 + c, or -1 for a grid without one; 19 is column 3, row 2,
    // which is D3.
    QTest::addColumn<int>("bad");
    QTest::addColumn<QString>("text");
    QTest::newRow("blank in the middle") << 19 << "";
    QTest::newRow("beyond 32 bits") << 33 << "2147483648";
    QTest::newRow("junk in the first") << 0 << "12a";
    QTest::newRow("none") << -1 << "";
  }
  void setStopsAtBadCell() {
    QFETCH(int, bad);
    QFETCH(QString, text);
    // Hints have to be on and the user to move, or the good grid would have nothing to redraw and
    // the last check could not hold.
    game->SetHints(true);
    game->SetLevel(2);
    game->Start();  // the view answers Yes: the user's turn
    const int draws = view.hintDraws;
    // SetCell writes one cell alone. Edit would spread each text to the images, and the 64
    // different values would overwrite one another.
    for (int i = 0; i < 64; ++i) screen->SetCell(i % 8, i / 8, std::to_string(1000 + i));
    if (bad >= 0) screen->SetCell(bad % 8, bad / 8, text.toStdString());

    screen->Set();
    // With bad = 19, cells 0 to 18 take 1000 to 1018, and cells 19 to 63 keep their default
    // weights.
    const int stored = bad >= 0 ? bad : 64;
    for (int i = 0; i < 64; ++i)
      QCOMPARE(game->Weights()[i], i < stored ? 1000 + i : DefaultWeights[i]);
    if (bad >= 0) {
      QCOMPARE(int(dialogs.told.size()), 1);
      QCOMPARE(Q(dialogs.told[0].text), QStringLiteral("'%1' は整数ではありません.").arg(text));
      QCOMPARE(Q(dialogs.told[0].caption), QStringLiteral("Ranvel"));
      QCOMPARE(dialogs.told[0].kind, MessageKind::Error);
      QCOMPARE(view.hintDraws, draws);
    } else {
      QVERIFY(dialogs.told.empty());
      QVERIFY(view.hintDraws > draws);
    }
    // Set leaves the texts as they are, so the user still sees the bad entry and can correct it.
    QCOMPARE(Q(screen->Cell(19 % 8, 19 / 8)), bad == 19 ? text : QStringLiteral("1019"));
  }

  // A file that is not a whole table changes neither the weights nor the
  // grid, unset edits included, and says why; a good one replaces both; a
  // cancelled choice or a missing file says nothing.
  void loadWholeOrNothing_data() {
    QTest::addColumn<QByteArray>("file");  // "cancel": no file chosen; "missing": none there
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QString>("told");  // empty: nothing said
    QByteArray short63, whole;
    // The values run from -32 to 31, all different, so a value stored in the wrong cell is
    // noticed.
    for (int i = 0; i < 64; ++i) whole += " " + QByteArray::number(i - 32);
    for (int i = 0; i < 63; ++i) short63 += " 7";
    // The 63 numbers before the x are good, which shows that nothing is stored until the whole
    // file has been read.
    QTest::newRow("junk at the end")
        << short63 + " x" << false << "1 行目の 64 個目の値「x」が整数ではありません。";
    QTest::newRow("63 values") << short63 << false
                               << "値が 63 個しかありません。評価表には整数が 64 個必要です。";
    QTest::newRow("whole") << whole << true << "";
    QTest::newRow("cancelled") << QByteArray("cancel") << false << "";
    QTest::newRow("missing") << QByteArray("missing") << false << "";
  }
  void loadWholeOrNothing() {
    QFETCH(QByteArray, file);
    QFETCH(bool, loads);
    QFETCH(QString, told);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("t.tbl"));
    if (file == "cancel") {
      dialogs.openPath.clear();
    } else {
      dialogs.openPath = QFile::encodeName(path).toStdString();
      // For "missing" the dialog still returns a path, but no file is created there.
      if (file != "missing") {
        // The file object ends with this block, which closes it and flushes the bytes before Load
        // reads them.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
      }
    }
    // Makes the grid differ from the weights, so a failed load that refilled the grid from the
    // game would be caught.
    screen->Edit(1, 0, "3");  // an unset edit
    std::vector<std::string> grid;
    for (int i = 0; i < 64; ++i) grid.push_back(screen->Cell(i % 8, i / 8));

    screen->Load();
    for (int i = 0; i < 64; ++i) {
      QCOMPARE(game->Weights()[i], loads ? i - 32 : DefaultWeights[i]);
      QCOMPARE(Q(screen->Cell(i % 8, i / 8)), loads ? QString::number(i - 32) : Q(grid[i]));
    }
    if (told.isEmpty()) {
      QVERIFY(dialogs.told.empty());
    } else {
      QCOMPARE(int(dialogs.told.size()), 1);
      // The first line is common to the failures; a row holds only the reason that follows it.
      QCOMPARE(Q(dialogs.told[0].text), QStringLiteral("評価表を読み込めませんでした。\n") + told);
      QCOMPARE(dialogs.told[0].kind, MessageKind::Error);
    }
  }

  // A save writes what the grid shows: a bad cell is refused before
  // anything is asked; unset numbers are set, once the user agrees, only
  // together with the save.
  void save_data() {
    QTest::addColumn<QString>("b1");  // typed into B1; empty: nothing typed
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("written");
    // Nothing is unset, so no question comes up and the No waiting in the dialogs has no effect.
    QTest::newRow("as stored") << "" << false << false << true;
    QTest::newRow("edited, yes") << "50" << true << true << true;
    QTest::newRow("edited, no") << "50" << false << true << false;
    // A lone minus can be typed, since a number may follow it, but it cannot be read as a number.
    QTest::newRow("not a number") << "-" << true << false << false;
  }
  void save() {
    QFETCH(QString, b1);
    QFETCH(bool, yes);
    QFETCH(bool, asked);
    QFETCH(bool, written);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("t.tbl"));
    // A path is ready in each row, so a file that is not written comes from the screen's own
    // decision and not from a cancelled choice.
    dialogs.savePath = QFile::encodeName(path).toStdString();
    dialogs.yes = yes;
    // The edit also reaches B1's seven images. B1 has the lowest index of them, so it is the cell
    // named when the text is bad.
    if (!b1.isEmpty()) screen->Edit(1, 0, b1.toStdString());

    screen->Save();
    QCOMPARE(int(dialogs.asked.size()), asked ? 1 : 0);
    if (asked) {
      QCOMPARE(Q(dialogs.asked[0].caption), QStringLiteral("評価表のセーブ"));
      QCOMPARE(Q(dialogs.asked[0].text),
               QStringLiteral("表の数字はまだｾｯﾄされていません。\n"
                              "表示されている数字をｾｯﾄして保存しますか？"));
      QCOMPARE(dialogs.asked[0].kind, MessageKind::Question);
    }
    if (b1 == "-") {
      QCOMPARE(dialogs.saveChoices, 0);
      QCOMPARE(int(dialogs.told.size()), 1);
      QCOMPARE(Q(dialogs.told[0].text),
               QStringLiteral("B1 の '-' は整数ではありません。\n評価表は保存していません。"));
    }
    QCOMPARE(QFile::exists(path), written);
    // The weights change only when something was typed and the file was written: answering No
    // leaves the default in B1.
    const bool set = written && !b1.isEmpty();
    QCOMPARE(game->Weights()[1], set ? 50 : DefaultWeights[1]);
    if (written) {
      QFile f(path);
      QVERIFY(f.open(QIODevice::ReadOnly));
      // Compared with the weights held after the save, so the file and the game must agree,
      // including the numbers set on the way.
      QCOMPARE(f.readAll(), QByteArray::fromStdString(FormatWeights(game->Weights())));
    }
  }

 private:
  // The order matters: members are destroyed from the last to the first, so the screen goes before
  // the game and the dialogs it was built on, and the game before its view.
  CountingView view;
  FixedRandom rnd;
  ScriptedDialogs dialogs;
  std::unique_ptr<Game> game;
  std::unique_ptr<present::TableScreen> screen;
};

QTEST_GUILESS_MAIN(TestTableScreen)
#include "tst_tablescreen.moc"
