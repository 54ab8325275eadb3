// The weight table editor on a real window (offscreen), driving the game
// through a recording view.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <memory>
#include <vector>

#include "ai/choose.h"
#include "ai/weights.h"
#include "game/game.h"
#include "recordingview.h"
#include "tests/support/windowtest.h"
#include "ui/Unit3.h"

namespace {

// The editor with its two file dialogs answered from the test, unless
// realDialogs asks for the window's own dialogs.
class ScriptedForm3 : public TForm3 {
 public:
  using TForm3::TForm3;
  bool realDialogs = false;
  QString openPath, savePath;  // empty: the user cancels

 protected:
  QString AskOpenPath() override { return realDialogs ? TForm3::AskOpenPath() : openPath; }
  QString AskSavePath() override { return realDialogs ? TForm3::AskSavePath() : savePath; }
};

struct BoxSeen {
  bool seen = false;
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Answers the next modal message box with OK and notes what it showed.
void AnswerNextBox(BoxSeen* box) {
  AnswerNext<QMessageBox>([box](QMessageBox* b) {
    box->seen = true;
    box->title = b->windowTitle();
    box->text = b->text();
    box->icon = b->icon();
    b->accept();
  });
}

// The opening moves of Black, one symmetry class: D3, C4, F5, E6.
constexpr int kOpeningMoves[] = {19, 26, 37, 44};

QString CellName(int c, int r) { return QString(QChar('A' + c)) + QString::number(r + 1); }

std::pair<int, int> ParseCell(const QString& name) {
  return {name.at(0).unicode() - 'A', name.mid(1).toInt() - 1};
}

// What the save icon asks before saving, and what the file holds after it.
enum class BoxAsked { None, SetAndSave, NotANumber };
enum class FileHolds { Stored, Shown, OldContent };

}  // namespace

Q_DECLARE_METATYPE(BoxAsked)
Q_DECLARE_METATYPE(FileHolds)

class TestWeightEditor : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void keyPressKeepsOnlyDigitsBackspaceAndDel();
  void typedCharacters_data();
  void typedCharacters();
  void typedNegativeWeightIsStored();
  void inputMethodCommitIsFiltered();
  void mirrorRule_data();
  void mirrorRule();
  void fillDoesNotMirror();
  void cellColoursAndText();
  void currentCellAndGaps();
  void storeStopsAtFirstBadCell_data();
  void storeStopsAtFirstBadCell();
  void storeAcceptsFull32BitRange();
  void resetAndInitialValues();
  void loadNegativeValues();
  void loadCancelledOrUnreadable();
  void loadRefusesPartialTables_data();
  void loadRefusesPartialTables();
  void saveWritesWhatTheGridShows_data();
  void saveWritesWhatTheGridShows();
  void saveFailureIsReported();
  void ownDialogs();
  void hintsFollowStoreDuringUsersTurn();
  void nothingStartsWhileIdle_data();
  void nothingStartsWhileIdle();
  void keepsStateWhenClosedAndReopened();
  void escapeCloses();

 private:
  QLineEdit* Editor(int c, int r) const {
    return qobject_cast<QLineEdit*>(
        form->StringGrid1->indexWidget(form->StringGrid1->model()->index(r, c)));
  }
  // Starts editing cell (c, r) by typing the first character on the grid,
  // then types the rest into the in-place editor.
  QLineEdit* TypeIntoCell(int c, int r, const QString& text);
  QStringList GridTexts() const {
    QStringList texts;
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) texts << form->Cell(c, r);
    return texts;
  }
  // Sets one entry of the game's live table, as storing it would.
  void SetWeight(int square, int value) {
    int weights[64];
    std::copy(game->Weights(), game->Weights() + 64, weights);
    weights[square] = value;
    game->SetWeights(weights);
  }
  static QStringList TextsOf(const int weights[64]) {
    QStringList texts;
    for (int i = 0; i < 64; ++i) texts << QString::number(weights[i]);
    return texts;
  }
  QString WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = dir->filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(bytes);
    return path;
  }
  void StartUsersTurnAtLevel2() {
    game->SetHints(true);
    game->SetLevel(2);
    game->Start();  // the view answers Yes: the user plays Black
    QCOMPARE(game->State().ActiveColor, game->State().HumanColor);
  }

  RecordingView view;
  FixedRandom rnd;  // always the first of the equally good squares
  std::unique_ptr<Game> game;
  std::unique_ptr<ScriptedForm3> form;
  std::unique_ptr<QTemporaryDir> dir;
};

QLineEdit* TestWeightEditor::TypeIntoCell(int c, int r, const QString& text) {
  form->StringGrid1->setCurrentCell(r, c);
  form->StringGrid1->setFocus();
  QTest::keyClicks(form->StringGrid1, text.left(1));
  QLineEdit* editor = Editor(c, r);
  if (editor) QTest::keyClicks(editor, text.mid(1));
  return editor;
}

void TestWeightEditor::init() {
  view = RecordingView();
  game = std::make_unique<Game>(view, rnd);
  game->UseDefaultWeights();
  game->NewGame();
  form = std::make_unique<ScriptedForm3>(*game);
  form->show();
  QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  dir = std::make_unique<QTemporaryDir>();
  QVERIFY(dir->isValid());
}

void TestWeightEditor::cleanup() {
  form.reset();
  game.reset();
  dir.reset();
}

void TestWeightEditor::keyPressKeepsOnlyDigitsBackspaceAndDel() {
  for (bool atStart : {false, true})
    for (int u = 0; u <= 0xFFFF; ++u) {
      QChar key(static_cast<char16_t>(u));
      TForm3::StringGrid1KeyPress(key, atStart);
      const bool kept = (u >= '0' && u <= '9') || u == 8 || u == 127 || (atStart && u == '-');
      if (kept)
        QCOMPARE(key.unicode(), static_cast<char16_t>(u));
      else
        QVERIFY2(key.isNull(), qPrintable(QString::number(u)));
    }
}

void TestWeightEditor::typedCharacters_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("cursor");        // editor cursor position before the key
  QTest::addColumn<QString>("inEditor");  // editor text after the key, from "200"
  QTest::addColumn<QString>("onGrid");    // cell text after the key typed on the idle grid

  QTest::newRow("digit") << int(Qt::Key_7) << "7" << 3 << "2007"
                         << "7";
  QTest::newRow("zero") << int(Qt::Key_0) << "0" << 0 << "0200"
                        << "0";
  // A minus sign only where it begins the number.
  QTest::newRow("minus") << int(Qt::Key_Minus) << "-" << 0 << "-200"
                         << "-";
  QTest::newRow("minus after a digit") << int(Qt::Key_Minus) << "-" << 1 << "200"
                                       << "-";
  QTest::newRow("plus") << int(Qt::Key_Plus) << "+" << 0 << "200"
                        << "200";
  QTest::newRow("space") << int(Qt::Key_Space) << " " << 3 << "200"
                         << "200";
  QTest::newRow("letter") << int(Qt::Key_A) << "a" << 3 << "200"
                          << "200";
  QTest::newRow("full-width digit") << int(Qt::Key_unknown) << "１" << 3 << "200"
                                    << "200";
  QTest::newRow("half-width katakana") << int(Qt::Key_unknown) << "ｱ" << 3 << "200"
                                       << "200";
  QTest::newRow("enter") << int(Qt::Key_Return) << "\r" << 3 << "200"
                         << "200";
  QTest::newRow("tab") << int(Qt::Key_Tab) << "\t" << 3 << "200"
                       << "200";
  QTest::newRow("escape") << int(Qt::Key_Escape) << "\x1b" << 3 << "200"
                          << "200";
  QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << 3 << "20"
                             << "200";
  QTest::newRow("del") << int(Qt::Key_Delete) << "\x7f" << 0 << "00"
                       << "200";
}

// Each key typed into A1 ("200"), first on the idle grid, then into the open
// in-place editor. A1 mirrors to H1, A8 and H8.
void TestWeightEditor::typedCharacters() {
  QFETCH(int, key);
  QFETCH(QString, text);
  QFETCH(int, cursor);
  QFETCH(QString, inEditor);
  QFETCH(QString, onGrid);

  // Typed on the grid while no cell is being edited.
  form->StringGrid1->setCurrentCell(0, 0);
  form->StringGrid1->setFocus();
  QTest::sendKeyEvent(QTest::Click, form->StringGrid1, Qt::Key(key), text, Qt::NoModifier);
  QCoreApplication::processEvents();
  // Only a character that passes the filter starts editing.
  QCOMPARE(Editor(0, 0) != nullptr, onGrid != QStringLiteral("200"));
  if (QLineEdit* editor = Editor(0, 0)) {
    QCOMPARE(editor->text(), onGrid);
    QTest::keyClick(editor, Qt::Key_Down);  // leave the cell: editing ends
  }
  QCOMPARE(form->Cell(0, 0), onGrid);
  QCOMPARE(form->Cell(7, 7), onGrid);

  // Typed into the open in-place editor.
  form->Button2Click();
  form->StringGrid1->setCurrentCell(0, 0);
  form->StringGrid1->edit(form->StringGrid1->currentIndex());
  QLineEdit* editor = Editor(0, 0);
  QVERIFY(editor);
  editor->deselect();
  editor->setCursorPosition(cursor);
  QTest::sendKeyEvent(QTest::Click, editor, Qt::Key(key), text, Qt::NoModifier);
  QCoreApplication::processEvents();  // a view closes its editors from the event loop
  QCOMPARE(Editor(0, 0), editor);     // Enter, Tab and Escape don't end the editing
  QCOMPARE(editor->text(), inEditor);
  QCOMPARE(form->Cell(0, 0), inEditor);
  QCOMPARE(form->Cell(7, 0), inEditor);
  QCOMPARE(game->Weights()[0], 200);
}

// A negative weight is typed as it reads ("-40", "--4" keeps one sign) and
// stored with "ｾｯﾄ" into the cell and its mirrors.
void TestWeightEditor::typedNegativeWeightIsStored() {
  QLineEdit* editor = TypeIntoCell(1, 0, QStringLiteral("-4-0"));
  QVERIFY(editor);
  QCOMPARE(editor->text(), QStringLiteral("-40"));
  editor->home(false);
  QTest::keyClicks(editor, QStringLiteral("-"));
  QCOMPARE(editor->text(), QStringLiteral("-40"));
  QTest::keyClick(editor, Qt::Key_Down);
  QTest::mouseClick(form->Button1, Qt::LeftButton);  // "ｾｯﾄ"
  for (int s : {1, 6, 8, 15, 48, 55, 57, 62}) QCOMPARE(game->Weights()[s], -40);
}

void TestWeightEditor::inputMethodCommitIsFiltered() {
  form->StringGrid1->setCurrentCell(0, 0);
  form->StringGrid1->edit(form->StringGrid1->currentIndex());
  QLineEdit* editor = Editor(0, 0);
  QVERIFY(editor);
  editor->deselect();
  editor->end(false);
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("１2ｱ-3ー"));
  QApplication::sendEvent(editor, &commit);
  QCOMPARE(editor->text(), QStringLiteral("20023"));
  QCOMPARE(form->Cell(7, 7), QStringLiteral("20023"));
}

void TestWeightEditor::mirrorRule_data() {
  QTest::addColumn<QString>("cell");
  // The cell itself, then its images in the order the rule writes them.
  QTest::addColumn<QStringList>("images");

  QTest::newRow("B1") << "B1" << QStringList{"B1", "A2", "H2", "A7", "H7", "G1", "B8", "G8"};
  QTest::newRow("B2 (diagonal)") << "B2" << QStringList{"B2", "G2", "B7", "G7"};
  QTest::newRow("D5 (anti-diagonal)") << "D5" << QStringList{"D5", "E5", "D4", "E4"};
  QTest::newRow("A1 (both diagonals)") << "A1" << QStringList{"A1", "H1", "A8", "H8"};
  QTest::newRow("C2") << "C2" << QStringList{"C2", "B3", "G3", "B6", "G6", "F2", "C7", "F7"};
}

void TestWeightEditor::mirrorRule() {
  QFETCH(QString, cell);
  QFETCH(QStringList, images);
  const auto [c, r] = ParseCell(cell);
  const QStringList before = GridTexts();

  auto expectImagesHold = [&](const QString& value) {
    for (int rr = 0; rr < 8; ++rr)
      for (int cc = 0; cc < 8; ++cc) {
        const QString want = images.contains(CellName(cc, rr)) ? value : before[rr * 8 + cc];
        QVERIFY2(form->Cell(cc, rr) == want,
                 qPrintable(CellName(cc, rr) + ": " + form->Cell(cc, rr) + " != " + want));
      }
  };

  QSignalSpy changed(form->StringGrid1->model(), &QAbstractItemModel::dataChanged);
  QLineEdit* editor = TypeIntoCell(c, r, QStringLiteral("7"));
  QVERIFY(editor);
  expectImagesHold(QStringLiteral("7"));  // while the editor is still open
  QStringList written;
  for (const QList<QVariant>& args : changed) {
    const QModelIndex index = args.at(0).toModelIndex();
    written << CellName(index.column(), index.row());
  }
  QCOMPARE(written, images);
  QTest::keyClicks(editor, QStringLiteral("12"));
  expectImagesHold(QStringLiteral("712"));  // every keystroke, not only at the end
  editor->setCursorPosition(3);
  QTest::keyClick(editor, Qt::Key_Backspace);
  QTest::keyClick(editor, Qt::Key_Backspace);
  QTest::keyClick(editor, Qt::Key_Backspace);
  expectImagesHold(QString());  // all digits deleted: every image empty
  QTest::keyClicks(editor, QStringLiteral("9"));
  form->StringGrid1->setCurrentCell((r + 1) % 8, c);  // leave the cell
  QVERIFY(!Editor(c, r));
  expectImagesHold(QStringLiteral("9"));
  QCOMPARE(TextsOf(game->Weights()), before);  // edits are not stored
}

// Texts set by the program don't mirror: a loaded table that is not
// symmetric stays as loaded.
void TestWeightEditor::fillDoesNotMirror() {
  form->StringGrid1->setCurrentCell(4, 4);
  SetWeight(1, 99);
  form->FillWeightGrid();
  QCOMPARE(form->Cell(1, 0), QStringLiteral("99"));
  QCOMPARE(form->Cell(6, 0), QStringLiteral("5"));
}

// White for the ten cells r <= c <= 3, lime for the rest; the text is drawn
// right-aligned and vertically centred in its cell.
void TestWeightEditor::cellColoursAndText() {
  form->StringGrid1->setCurrentCell(7, 7);
  const QImage image = form->StringGrid1->viewport()->grab().toImage();
  const int pitch = form->StringGrid1->columnWidth(0);
  QCOMPARE(pitch, 25);
  int white = 0;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      // The current cell's corner is its frame's (see currentCellAndGaps).
      const QColor corner = image.pixelColor(c * pitch + 3, r * pitch + 3);
      const bool isWhite = r <= c && c <= 3;
      QCOMPARE(corner, isWhite ? QColor(Qt::white) : QColor(0, 255, 0));
      white += isWhite;
    }
  QCOMPARE(white, 10);

  // "1" in B2: ink at the right of the cell only, vertically centred.
  const QRect b2(pitch, pitch, pitch - 1, pitch - 1);
  QRect ink;
  for (int y = b2.top(); y <= b2.bottom(); ++y)
    for (int x = b2.left(); x <= b2.right(); ++x)
      if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
  QVERIFY(!ink.isEmpty());
  QVERIFY2(ink.left() > b2.center().x() && ink.right() <= b2.right() - 1,
           qPrintable(QStringLiteral("ink %1..%2").arg(ink.left()).arg(ink.right())));
  QVERIFY(qAbs(ink.center().y() - b2.center().y()) <= 2);
}

// The current cell shows a dark frame, which follows the current cell;
// the widest numbers (four characters) keep a gap to their neighbours: no
// ink in the two pixel columns at either side of any other cell.
void TestWeightEditor::currentCellAndGaps() {
  int low[64];
  std::fill(low, low + 64, -200);
  game->SetWeights(low);
  QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Button2")), Qt::LeftButton);
  for (const auto& [cc, cr] : {std::pair{2, 5}, std::pair{6, 1}}) {
    form->StringGrid1->setCurrentCell(cr, cc);
    const QImage image = form->StringGrid1->viewport()->grab().toImage();
    const int pitch = form->StringGrid1->columnWidth(0);
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        const int x0 = c * pitch, y0 = r * pitch;
        bool inkAtSides = false, framed = true;
        for (int y = y0 + 2; y < y0 + pitch - 3; ++y)
          for (int dx : {0, 1, pitch - 3, pitch - 2}) {
            const QColor p = image.pixelColor(x0 + dx, y);
            inkAtSides |= p.lightness() < 100;
            framed &= p == QColor(0, 0, 128);
          }
        const bool current = c == cc && r == cr;
        QVERIFY2(framed == current, qPrintable(CellName(c, r)));
        if (!current) QVERIFY2(!inkAtSides, qPrintable(CellName(c, r)));
      }
  }
}

void TestWeightEditor::storeStopsAtFirstBadCell_data() {
  QTest::addColumn<int>("badIndex");
  QTest::addColumn<QString>("badText");

  QTest::newRow("empty cell") << 19 << "";
  QTest::newRow("beyond 32 bits") << 19 << "2147483648";
  QTest::newRow("below 32 bits") << 40 << "-2147483649";
  QTest::newRow("first cell, pasted text") << 0 << "12a";
}

void TestWeightEditor::storeStopsAtFirstBadCell() {
  QFETCH(int, badIndex);
  QFETCH(QString, badText);
  StartUsersTurnAtLevel2();
  const int drawsBefore = view.hintDraws;
  const std::vector<int> old(game->Weights(), game->Weights() + 64);

  for (int i = 0; i < 64; ++i) form->SetCell(i % 8, i / 8, QString::number(1000 + i));
  form->SetCell(badIndex % 8, badIndex / 8, badText);
  BoxSeen box;
  AnswerNextBox(&box);
  QTest::mouseClick(form->Button1, Qt::LeftButton);

  QVERIFY(box.seen);
  QCOMPARE(box.title, QStringLiteral("Ranvel"));
  QCOMPARE(box.text, QStringLiteral("'%1' は整数ではありません.").arg(badText));
  QCOMPARE(box.icon, QMessageBox::Critical);
  for (int i = 0; i < 64; ++i) QCOMPARE(game->Weights()[i], i < badIndex ? 1000 + i : old[i]);
  QCOMPARE(view.hintDraws, drawsBefore);  // no hint refresh
  QCOMPARE(form->Cell(badIndex % 8, badIndex / 8), badText);
  QVERIFY(form->isVisible());  // the program goes on
}

void TestWeightEditor::storeAcceptsFull32BitRange() {
  form->SetCell(0, 0, QStringLiteral("-2147483648"));
  form->SetCell(7, 7, QStringLiteral("2147483647"));
  form->SetCell(3, 3, QStringLiteral("-5"));
  form->SetCell(4, 4, QStringLiteral("+6"));
  BoxSeen box;
  AnswerNextBox(&box);
  form->Button1Click();
  QVERIFY(!box.seen);
  QCOMPARE(game->Weights()[0], INT_MIN);
  QCOMPARE(game->Weights()[63], INT_MAX);
  QCOMPARE(game->Weights()[27], -5);
  QCOMPARE(game->Weights()[36], 6);
  QCOMPARE(game->Weights()[1], DefaultWeights[1]);
}

void TestWeightEditor::resetAndInitialValues() {
  int weights[64];
  for (int i = 0; i < 64; ++i) weights[i] = i - 10;  // live, not the defaults
  game->SetWeights(weights);
  form->FillWeightGrid();
  const QStringList live = TextsOf(game->Weights());
  TypeIntoCell(1, 0, QStringLiteral("77"));
  form->StringGrid1->setCurrentCell(5, 5);
  QVERIFY(GridTexts() != live);

  QTest::mouseClick(form->Button2, Qt::LeftButton);  // "ﾘｾｯﾄ"
  QCOMPARE(GridTexts(), live);
  QCOMPARE(TextsOf(game->Weights()), live);

  TypeIntoCell(2, 2, QStringLiteral("5"));
  QTest::mouseClick(form->Button3, Qt::LeftButton);  // "初期値"
  QCOMPARE(TextsOf(game->Weights()), TextsOf(DefaultWeights));
  QCOMPARE(GridTexts(), TextsOf(DefaultWeights));
}

void TestWeightEditor::loadNegativeValues() {
  StartUsersTurnAtLevel2();
  QCOMPARE(view.numbers.at(19), DefaultWeights[19] + 3);
  // 64 values of -5, spread unevenly over lines and spaces.
  QByteArray bytes;
  for (int i = 0; i < 64; ++i) bytes += (i % 13 == 0 ? "\n  -5" : " -5");
  form->openPath = WriteFile(QStringLiteral("negative.tbl"), bytes);
  TypeIntoCell(1, 0, QStringLiteral("3"));  // an unstored edit, overwritten by the load
  form->StringGrid1->setCurrentCell(5, 5);
  const int drawsBefore = view.hintDraws;

  QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
  QCOMPARE(GridTexts(), QStringList(64, QStringLiteral("-5")));
  for (int i = 0; i < 64; ++i) QCOMPARE(game->Weights()[i], -5);
  QCOMPARE(view.hintDraws, drawsBefore);  // load does not redraw the hints

  // Live at once at "初段": every opening move now scores -5 + 3 = -2, so the
  // hints show -2, and the level still moves: the four tie.
  game->ShowHints();
  for (int s : kOpeningMoves) QCOMPARE(view.numbers.at(s), -2);
  QCOMPARE(ChooseMove(game->State().Board, Black, 2, game->Weights(), nullptr, rnd), 19);

  // "ｾｯﾄ" stores them unchanged.
  form->Button1Click();
  for (int i = 0; i < 64; ++i) QCOMPARE(game->Weights()[i], -5);
}

void TestWeightEditor::loadCancelledOrUnreadable() {
  TypeIntoCell(1, 0, QStringLiteral("3"));
  form->StringGrid1->setCurrentCell(5, 5);
  const QStringList grid = GridTexts();
  BoxSeen box;
  AnswerNextBox(&box);
  form->openPath.clear();  // cancelled
  form->SpeedButton1Click();
  form->openPath = dir->filePath(QStringLiteral("missing.tbl"));
  form->SpeedButton1Click();
  QVERIFY(!box.seen);
  QCOMPARE(GridTexts(), grid);
  QCOMPARE(TextsOf(game->Weights()), TextsOf(DefaultWeights));
}

// A file that is not a whole table changes nothing, neither the weights nor
// the grid with its unstored edits, and a box says which value on which line
// is wrong; a table behind a UTF-8 byte order mark loads.
void TestWeightEditor::loadRefusesPartialTables_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("message");
  QTest::newRow("letter in the first line")
      << QByteArray("1 2 3 x 9")
      << QStringLiteral("1 行目の 4 個目の値「x」が整数ではありません。");
  QTest::newRow("commas") << QByteArray("1,2,3")
                          << QStringLiteral("1 行目の 2 個目の値「,2,3」が整数ではありません。");
  QTest::newRow("empty file") << QByteArray()
                              << QStringLiteral(
                                     "値が 0 個しかありません。評価表には整数が 64 個必要です。");
  QTest::newRow("20 digits on line 2")
      << QByteArray("1 2 3 4 5 6 7 8\r\n 99999999999999999999")
      << QStringLiteral(
             "2 行目の 9 個目の値「9999999999999999...」が大きすぎます（-2147483648 から "
             "2147483647 まで）。");
  QTest::newRow("UTF-16") << QByteArray("\xFF\xFE 1\0 2\0", 8)
                          << QStringLiteral(
                                 "UTF-16 のテキストです。UTF-8 か ASCII で保存してください。");
}

void TestWeightEditor::loadRefusesPartialTables() {
  QFETCH(QByteArray, file);
  QFETCH(QString, message);
  SetWeight(20, 444);
  form->FillWeightGrid();
  TypeIntoCell(1, 0, QStringLiteral("3"));  // an unstored edit
  form->StringGrid1->setCurrentCell(5, 5);
  const QStringList grid = GridTexts();
  const QStringList live = TextsOf(game->Weights());
  BoxSeen box;
  AnswerNextBox(&box);
  form->openPath = WriteFile(QStringLiteral("bad.tbl"), file);
  form->SpeedButton1Click();
  QVERIFY(box.seen);
  QCOMPARE(box.icon, QMessageBox::Critical);
  QCOMPARE(box.text, QStringLiteral("評価表を読み込めませんでした。\n") + message);
  QCOMPARE(TextsOf(game->Weights()), live);
  QCOMPARE(GridTexts(), grid);

  QByteArray table("\xEF\xBB\xBF");
  for (int i = 0; i < 64; ++i)
    table += " " + QByteArray::number(i - 32) + (i % 8 == 7 ? "\r\n" : "");
  form->openPath = WriteFile(QStringLiteral("bom.tbl"), table);
  form->SpeedButton1Click();
  for (int i = 0; i < 64; ++i) QCOMPARE(game->Weights()[i], i - 32);
  QCOMPARE(form->Cell(0, 0), QStringLiteral("-32"));
}

// What the save icon does with the grid: the stored table as it is, or,
// while the grid shows other numbers, what is shown once the pupil agrees
// to set it; never a file without the edits on screen.
void TestWeightEditor::saveWritesWhatTheGridShows_data() {
  QTest::addColumn<QString>("typedIntoB1");  // empty: nothing typed
  QTest::addColumn<BoxAsked>("box");
  QTest::addColumn<bool>("yes");         // the answer to the question
  QTest::addColumn<bool>("chooseFile");  // the save dialog: a file, or cancelled
  QTest::addColumn<FileHolds>("file");

  QTest::newRow("grid as stored") << "" << BoxAsked::None << false << true << FileHolds::Stored;
  QTest::newRow("stored value typed again")
      << "5" << BoxAsked::None << false << true << FileHolds::Stored;
  QTest::newRow("edited, set and save")
      << "50" << BoxAsked::SetAndSave << true << true << FileHolds::Shown;
  QTest::newRow("edited, no") << "50" << BoxAsked::SetAndSave << false << true
                              << FileHolds::OldContent;
  QTest::newRow("edited, yes, then the dialog cancelled")
      << "50" << BoxAsked::SetAndSave << true << false << FileHolds::OldContent;
  QTest::newRow("a cell that is not a number")
      << "-" << BoxAsked::NotANumber << true << true << FileHolds::OldContent;
}

void TestWeightEditor::saveWritesWhatTheGridShows() {
  QFETCH(QString, typedIntoB1);
  QFETCH(BoxAsked, box);
  QFETCH(bool, yes);
  QFETCH(bool, chooseFile);
  QFETCH(FileHolds, file);
  StartUsersTurnAtLevel2();
  SetWeight(63, -7);  // a live table that is not the built-in one
  form->FillWeightGrid();
  const std::vector<int> stored(game->Weights(), game->Weights() + 64);
  std::vector<int> shown = stored;
  for (int s : {1, 6, 8, 15, 48, 55, 57, 62}) shown[s] = typedIntoB1.toInt();  // B1's images
  if (!typedIntoB1.isEmpty()) {
    TypeIntoCell(1, 0, typedIntoB1);
    QCOMPARE(form->Cell(6, 7), typedIntoB1);  // G8 mirrors it
  }
  const QStringList grid = GridTexts();
  const QByteArray oldContent = "older and longer content that must go away entirely";
  const QString path = WriteFile(QStringLiteral("saved.tbl"), oldContent);
  form->savePath = chooseFile ? path : QString();
  const int drawsBefore = view.hintDraws;

  BoxSeen seen;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  AnswerNext<QMessageBox>([&](QMessageBox* b) {
    seen = {true, b->windowTitle(), b->text(), b->icon()};
    if (b->defaultButton()) defaultButton = b->standardButton(b->defaultButton());
    if (b->button(QMessageBox::Yes))
      ClickButton(b, yes ? QMessageBox::Yes : QMessageBox::No);
    else
      b->accept();
  });
  QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);  // the save icon

  switch (box) {
    case BoxAsked::None:
      QVERIFY2(!seen.seen, qPrintable(seen.text));
      break;
    case BoxAsked::SetAndSave:
      QVERIFY(seen.seen);
      QCOMPARE(seen.title, QStringLiteral("評価表のセーブ"));
      QCOMPARE(seen.text, QStringLiteral("表の数字はまだｾｯﾄされていません。\n"
                                         "表示されている数字をｾｯﾄして保存しますか？"));
      QCOMPARE(defaultButton, QMessageBox::Yes);  // Enter keeps the edits
      break;
    case BoxAsked::NotANumber:
      QVERIFY(seen.seen);
      QCOMPARE(seen.title, QStringLiteral("Ranvel"));
      QCOMPARE(seen.icon, QMessageBox::Critical);
      QCOMPARE(seen.text, QStringLiteral("B1 の '-' は整数ではありません。\n"
                                         "評価表は保存していません。"));
      break;
  }

  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  switch (file) {
    case FileHolds::Stored:
      QCOMPARE(bytes, QByteArray::fromStdString(FormatWeights(stored.data())));
      QVERIFY(bytes.startsWith(" 200 5 30 26 26 30 5 200\r\n 5 1 10"));
      QVERIFY(bytes.endsWith(" 200 5 30 26 26 30 5 -7\r\n"));
      break;
    case FileHolds::Shown:
      QCOMPARE(bytes, QByteArray::fromStdString(FormatWeights(shown.data())));
      QVERIFY(bytes.startsWith(" 200 50 30 26 26 30 50 200\r\n 50 1 10"));
      QVERIFY(bytes.endsWith(" 200 50 30 26 26 30 50 -7\r\n"));
      break;
    case FileHolds::OldContent:
      QCOMPARE(bytes, oldContent);
      break;
  }
  // Setting happens only together with the save; the grid never loses what
  // it shows.
  const bool set = file == FileHolds::Shown;
  QCOMPARE(std::vector<int>(game->Weights(), game->Weights() + 64), set ? shown : stored);
  QCOMPARE(GridTexts(), grid);
  if (set) QVERIFY(view.hintDraws > drawsBefore);  // the hints show the new values, as after "ｾｯﾄ"
  if (!set) QCOMPARE(view.hintDraws, drawsBefore);
  QVERIFY(!QApplication::activeModalWidget());
}

void TestWeightEditor::saveFailureIsReported() {
  form->savePath = dir->filePath(QStringLiteral("no/such/folder/t.tbl"));
  BoxSeen box;
  AnswerNextBox(&box);
  form->SpeedButton2Click();
  QVERIFY(box.seen);
  QCOMPARE(box.title, QStringLiteral("Ranvel"));
  QCOMPARE(box.icon, QMessageBox::Critical);
  QVERIFY2(box.text.startsWith(QStringLiteral("評価表を保存できませんでした。\n")),
           qPrintable(box.text));
  QVERIFY(box.text.size() > QStringLiteral("評価表を保存できませんでした。\n").size());
  QCOMPARE(TextsOf(game->Weights()), TextsOf(DefaultWeights));
}

// The window's own dialogs: the .tbl filter, the default suffix, a save that
// replaces without asking.
void TestWeightEditor::ownDialogs() {
  form->realDialogs = true;
  QStringList filters;
  QString suffix;
  bool confirms = true;
  auto answerDialog = [&](const QString& file) {
    AnswerNext<QFileDialog>([&, file](QFileDialog* d) {
      filters = d->nameFilters();
      suffix = d->defaultSuffix();
      confirms = !d->testOption(QFileDialog::DontConfirmOverwrite);
      ChooseFile(d, file);
    });
  };

  SetWeight(0, 321);
  form->FillWeightGrid();
  answerDialog(dir->filePath(QStringLiteral("mine")));  // no suffix typed
  form->SpeedButton2Click();
  QCOMPARE(filters, QStringList{QStringLiteral("評価表(*.tbl)")});
  QCOMPARE(suffix, QStringLiteral("tbl"));
  QVERIFY(!confirms);
  QVERIFY(QFile::exists(dir->filePath(QStringLiteral("mine.tbl"))));

  SetWeight(0, 321);
  answerDialog(dir->filePath(QStringLiteral("mine.tbl")));  // replaced without a question
  form->SpeedButton2Click();
  QVERIFY(!QApplication::activeModalWidget());

  game->UseDefaultWeights();
  form->FillWeightGrid();
  filters.clear();
  answerDialog(QString());  // cancelled
  form->SpeedButton1Click();
  QCOMPARE(filters, QStringList{QStringLiteral("評価表(*.tbl)")});
  QCOMPARE(game->Weights()[0], 200);

  answerDialog(dir->filePath(QStringLiteral("mine.tbl")));
  form->SpeedButton1Click();
  QCOMPARE(suffix, QStringLiteral("tbl"));
  QCOMPARE(game->Weights()[0], 321);
  QCOMPARE(form->Cell(0, 0), QStringLiteral("321"));
}

void TestWeightEditor::hintsFollowStoreDuringUsersTurn() {
  StartUsersTurnAtLevel2();
  for (int s : kOpeningMoves) QCOMPARE(view.numbers.at(s), DefaultWeights[s] + 3);

  TypeIntoCell(3, 2, QStringLiteral("100"));  // D3 and its images C4, F5, E6, ...
  form->StringGrid1->setCurrentCell(0, 0);
  for (int s : kOpeningMoves) QCOMPARE(view.numbers.at(s), DefaultWeights[s] + 3);  // not yet

  QTest::mouseClick(form->Button1, Qt::LeftButton);  // "ｾｯﾄ"
  for (int s : kOpeningMoves) QCOMPARE(view.numbers.at(s), 103);
  QCOMPARE(game->State().ActiveColor, game->State().HumanColor);

  QTest::mouseClick(form->Button3, Qt::LeftButton);  // "初期値"
  for (int s : kOpeningMoves) QCOMPARE(view.numbers.at(s), DefaultWeights[s] + 3);

  // With the hint box off nothing is drawn.
  game->SetHints(false);
  const int draws = view.hintDraws;
  form->Button1Click();
  form->Button3Click();
  QCOMPARE(view.hintDraws, draws);
}

void TestWeightEditor::nothingStartsWhileIdle_data() {
  QTest::addColumn<bool>("afterAGame");
  QTest::newRow("at start-up") << false;
  QTest::newRow("after a game was reset") << true;
}

void TestWeightEditor::nothingStartsWhileIdle() {
  QFETCH(bool, afterAGame);
  if (afterAGame) {
    StartUsersTurnAtLevel2();
    game->NewGame();  // "リセット": back to the idle state
  }
  game->SetHints(true);
  QCOMPARE(game->State().ActiveColor, 0);
  const int draws = view.hintDraws;

  TypeIntoCell(3, 2, QStringLiteral("100"));
  form->StringGrid1->setCurrentCell(0, 0);
  form->Button1Click();
  form->Button3Click();

  QCOMPARE(game->State().ActiveColor, 0);
  QCOMPARE(view.hintDraws, draws);
}

void TestWeightEditor::keepsStateWhenClosedAndReopened() {
  TypeIntoCell(1, 0, QStringLiteral("42"));
  form->StringGrid1->setCurrentCell(5, 5);
  QVERIFY(form->close());
  QVERIFY(!form->isVisible());

  // Shown again the way the main window does it, twice.
  for (int i = 0; i < 2; ++i) {
    form->show();
    form->raise();
    form->activateWindow();
  }
  QVERIFY(form->isVisible());
  int editors = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) editors += qobject_cast<TForm3*>(w) != nullptr;
  QCOMPARE(editors, 1);
  QCOMPARE(form->Cell(1, 0), QStringLiteral("42"));
  QCOMPARE(form->Cell(6, 7), QStringLiteral("42"));
  QCOMPARE(game->Weights()[1], DefaultWeights[1]);
}

QTEST_MAIN(TestWeightEditor)
// Escape closes the editor, from the grid too, and the grid keeps its text.
void TestWeightEditor::escapeCloses() {
  QApplication::setActiveWindow(form.get());
  QVERIFY(QTest::qWaitForWindowActive(form.get()));
  form->SetCell(1, 0, QStringLiteral("50"));
  form->StringGrid1->setFocus();
  QTest::keyClick(form->StringGrid1, Qt::Key_Escape);
  QVERIFY(!form->isVisible());
  QCOMPARE(form->Cell(1, 0), QStringLiteral("50"));
}

#include "tst_weight_editor.moc"
