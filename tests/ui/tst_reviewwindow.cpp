// The review window "対局の振り返り" on the real main window: a finished game
// loaded from its log, the review opened from the main window's icon, the
// judged game stepped through, the pupil's mistakes found and tried, and the
// review printed to a PDF read back with poppler.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <optional>

#include "mainwindowtest.h"
#include "play/gamelog.h"
#include "play/notation.h"
#include "play/playthrough.h"
#include "tests/support/games.h"
#include "ui/ReviewWindow.h"

namespace {

// The .log text of a transcript played with the user as Black.
std::string LogOf(const char* transcript) {
  Playthrough game;
  if (!PlayTranscript(transcript, game).empty()) qFatal("bad transcript");
  return FormatGameLog(Black, game.State().History, game.Records());
}

// Square of a name like "h4".
int SquareOf(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }

}  // namespace

class TestReviewWindow : public QObject, MainWindowTest {
  Q_OBJECT

 private:
  QTemporaryDir dir;
  QString logPath;

  // Loads the finished game of logPath into the main window through its
  // load icon, answering the file dialog and the result box.
  void LoadFinishedGame() {
    answerer.Start([this](QWidget* modal) {
      if (auto* dialog = qobject_cast<QFileDialog*>(modal))
        ChooseFile(dialog, logPath);
      else if (auto* box = qobject_cast<QMessageBox*>(modal))
        QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::mouseClick(child<QToolButton>("SpeedButton1"), Qt::LeftButton);
    answerer.Stop();
  }
  // Clicks the review icon and returns the review window it opened or
  // brought forward (null when there is none).
  ReviewWindow* ClickReviewIcon() {
    QTest::mouseClick(child<QToolButton>("SpeedButton3"), Qt::LeftButton);
    if (auto* review = form->findChild<ReviewWindow*>()) return review;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* r = qobject_cast<ReviewWindow*>(w)) return r;
    return nullptr;
  }
  // The first judgement of the game made by a window in this run: the cases
  // that don't test judging itself are handed it instead of judging again.
  std::optional<GameReview> judgedOnce;

  // Opens the review from the main window and waits for its judgement (a
  // loaded machine and the sanitizers' build may take minutes). With
  // Judge::Once, a judgement made earlier in the run replaces the window's.
  enum class Judge { Once, Anew };
  ReviewWindow* OpenReview(Judge judge = Judge::Once) {
    ReviewWindow* review = ClickReviewIcon();
    if (!review) return nullptr;
    if (judge == Judge::Once && judgedOnce && review->Judging()) {
      const GameLogResult parsed = ParseGameLog(LogOf(kBlunders));
      if (!parsed.ok()) return nullptr;
      review->OpenJudged(parsed.log, *judgedOnce);
    }
    if (!QTest::qWaitFor([review] { return review->review().has_value(); }, 180000)) return nullptr;
    if (!judgedOnce) judgedOnce = review->review();
    return review;
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir.isValid());
    logPath = dir.filePath(QStringLiteral("blunders.log"));
    QFile file(logPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(LogOf(kBlunders)));
  }
  void init() { OpenWindow(); }
  void cleanup() { CloseWindow(); }

  // The icon sits right of the save icon, says its key, and is enabled only
  // while idle after a finished game.
  void iconOnlyWithAFinishedGame() {
    auto* icon = child<QToolButton>("SpeedButton3");
    QCOMPARE(icon->geometry(), QRect(323, 31, 18, 18));
    QVERIFY(icon->toolTip().startsWith(QStringLiteral("対局の振り返り (")));
    QCOMPARE(icon->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    QVERIFY(!icon->isEnabled());
    LoadFinishedGame();
    QVERIFY(icon->isEnabled());
    // A new game started: nothing to review until it ends.
    answerer.Start([](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) ClickButton(box, QMessageBox::Yes);
    });
    QTest::mouseClick(child<QPushButton>("Button5"), Qt::LeftButton);
    answerer.Stop();
    QVERIFY(!icon->isEnabled());
  }

  // The graph fills in while the game is judged, not only at the end.
  void graphFillsInWhileJudging() {
    LoadFinishedGame();
    ReviewWindow* review = ClickReviewIcon();
    QVERIFY(review);
    auto* graph = review->findChild<ScoreGraph*>();
    size_t most = 0;
    bool partial = false;
    QElapsedTimer waited;
    waited.start();
    while (review->Judging() && waited.elapsed() < 180000) {
      QTest::qWait(10);
      const size_t n = graph->points().size();
      QVERIFY(n >= most);  // points are only ever added
      most = n;
      if (review->Judging() && n > 0 && n < 61) partial = true;
    }
    QVERIFY(partial);
    QTRY_COMPARE(graph->points().size(), size_t(61));
    QVERIFY(review->review());
    if (!judgedOnce) judgedOnce = review->review();
  }

  // The whole game judged: the graph has a point for every judged position
  // up to the end, keys and the graph step through it, and the main window's
  // game stays as it was.
  void stepsThroughTheJudgedGame() {
    LoadFinishedGame();
    const QStringList mainLog = logLines();
    ReviewWindow* review = OpenReview();
    QVERIFY(review);
    QCOMPARE(review->Turns(), 60);
    const GameReview& judged = *review->review();
    auto* graph = review->findChild<ScoreGraph*>();
    QVERIFY(graph);
    // A point for every position, exact from the judge's horizon on and
    // estimated before it.
    QCOMPARE(graph->points().size(), size_t(61));
    for (int t = 0; t <= 60; ++t) {
      const ScorePoint& p = graph->points()[t];
      QCOMPARE(p.turn, t);
      QCOMPARE(p.exact, t >= judged.firstExact);
    }
    QVERIFY(judged.firstExact > 0 && judged.firstExact < 60);
    // The last point is the final score from the pupil's side (Black, 12-52).
    QCOMPARE(graph->points().back().score, 12 - 52);
    // h4 gave away 30 discs: the graph falls by 30 across turn 47.
    QCOMPARE(review->PointAt(46)->score - review->PointAt(47)->score, 30);

    review->activateWindow();
    QApplication::setActiveWindow(review);
    review->findChild<QPushButton*>("Close")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QCOMPARE(review->selected(), 60);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(review->selected(), 59);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    QCOMPARE(review->selected(), 0);
    QCOMPARE(review->findChild<QSlider*>("TurnSlider")->value(), 0);
    QTest::mouseClick(graph, Qt::LeftButton, {}, graph->PointPosition(50));
    QCOMPARE(review->selected(), 50);
    QCOMPARE(review->findChild<QListWidget*>("MoveList")->currentRow(), 50);
    // The board shows the position before turn 51 with its move ringed.
    auto* board = review->findChild<ReviewBoard*>();
    QCOMPARE(board->look().played, judged.turns[50].square);
    QVERIFY(std::equal(board->look().board, board->look().board + 64, judged.turns[50].before));

    QCOMPARE(logLines(), mainLog);
  }

  // "次の悪手" visits the pupil's mistakes in order; the worst three come
  // first in their list.
  void findsTheMistakes() {
    LoadFinishedGame();
    ReviewWindow* review = OpenReview();
    QVERIFY(review);
    const GameReview& judged = *review->review();
    const std::vector<int> mistakes = review->Mistakes();
    // Black's losing moves from turn 41 on, where the judge is exact: b7 20,
    // turn 45 4, h4 30, c6 8, g1 6, h7 4 (g3 and g6 lost 2, within the
    // tolerance).
    std::vector<int> exact;
    for (int k : mistakes)
      if (k >= judged.firstExact) exact.push_back(k);
    QCOMPARE(judged.firstExact, 40);
    QCOMPARE(exact, std::vector<int>({40, 44, 46, 48, 52, 56}));
    // Estimated ones before: the pupil's own moves, each losing 3 discs or more.
    for (int k : mistakes) {
      QCOMPARE(judged.turns[k].mover, Black);
      QVERIFY(judged.turns[k].loss >= ReviewWindow::kMistake);
      QVERIFY(judged.turns[k].exact || judged.turns[k].estimated);
    }
    // The worst three: the largest losses of all, largest first.
    const std::vector<int> worst = review->WorstMoves();
    QCOMPARE(worst.size(), size_t(3));
    int largest = 0;
    for (int k : mistakes) largest = std::max(largest, judged.turns[k].loss);
    QCOMPARE(judged.turns[worst[0]].loss, largest);
    QVERIFY(judged.turns[worst[1]].loss <= largest);
    QVERIFY(judged.turns[worst[2]].loss <= judged.turns[worst[1]].loss);
    auto* list = review->findChild<QListWidget*>("WorstMoves");
    QCOMPARE(list->count(), 3);
    QVERIFY(list->item(0)->text().startsWith(QStringLiteral("第%1手 ●").arg(worst[0] + 1)));
    QVERIFY(list->item(0)->text().contains(QStringLiteral("（%1 石損）").arg(largest)));
    // "次の悪手" goes through them in game order and starts again.
    auto* next = review->findChild<QPushButton*>("NextMistake");
    std::vector<int> visits = mistakes;
    visits.push_back(mistakes.front());
    for (int expected : visits) {
      QTest::mouseClick(next, Qt::LeftButton);
      QCOMPARE(review->selected(), expected);
    }
  }

  // At a mistake the pupil tries squares and reads the verdict at once;
  // after three tries that miss, the best move is shown.
  void triesAtAMistake() {
    LoadFinishedGame();
    ReviewWindow* review = OpenReview();
    QVERIFY(review);
    review->Select(46);
    const TurnReview& t = review->review()->turns[46];
    auto* board = review->findChild<ReviewBoard*>();
    auto click = [board](int square) {
      QTest::mouseClick(board, Qt::LeftButton, {}, board->SquareCentre(square));
    };
    // Before "やってみよう" a click does nothing.
    click(SquareOf("h8"));
    QVERIFY(!review->message().contains(QStringLiteral("すばらしい")));
    QTest::mouseClick(review->findChild<QPushButton*>("TryButton"), Qt::LeftButton);
    click(SquareOf("a1"));  // taken
    QVERIFY(review->message().contains(QStringLiteral("置けません")));
    click(SquareOf("h4"));  // the move played: said so, with no verdict
    QVERIFY(review->message().contains(QStringLiteral("それは、あなたが打った手です")));
    QCOMPARE(board->look().tried[SquareOf("h4")], 0);
    // A square better than the move played, not as good as the best.
    const int played = t.moveValue[t.square], best = t.moveValue[SquareOf("h8")];
    int better = -1;
    for (int s = 0; s < 64; ++s)
      if (((t.moves >> s) & 1) && t.moveValue[s] > played && t.moveValue[s] < best - 2) better = s;
    QVERIFY(better >= 0);
    click(better);
    QVERIFY(review->message().contains(QStringLiteral("打った手よりは良い手です")));
    QCOMPARE(board->look().tried[better], static_cast<int>(Verdict::BetterThanPlayed) + 1);
    QCOMPARE(board->look().bestShown, 0u);
    click(SquareOf("h8"));  // the best
    QVERIFY(review->message().contains(QStringLiteral("いちばん良い手と同じくらい")));
    QVERIFY((t.best >> SquareOf("h8")) & 1);
    // h4 was the worst square there: "no better" at a mistake with a square
    // no better than the one played.
    int at = -1, worse = -1;
    for (int k : review->Mistakes()) {
      const TurnReview& u = review->review()->turns[k];
      for (int s = 0; s < 64 && u.exact && worse < 0; ++s)
        if (((u.moves >> s) & 1) && s != u.square && u.moveValue[s] <= u.moveValue[u.square])
          worse = s;
      if (worse >= 0) {
        at = k;
        break;
      }
    }
    QVERIFY(at >= 0);
    review->Select(at);
    QTest::mouseClick(review->findChild<QPushButton*>("TryButton"), Qt::LeftButton);
    click(worse);
    QVERIFY(review->message().contains(QStringLiteral("打った手より良くはなりません")));
    QCOMPARE(board->look().tried[worse], static_cast<int>(Verdict::NotBetter) + 1);

    // Three misses show the answer.
    review->Select(0);
    review->Select(46);
    QTest::mouseClick(review->findChild<QPushButton*>("TryButton"), Qt::LeftButton);
    int misses = 0;
    for (int s = 0; s < 64 && misses < 3; ++s)
      if (((t.moves >> s) & 1) && t.moveValue[s] < t.moveValue[SquareOf("h8")] - 2) {
        click(s);
        ++misses;
      }
    QCOMPARE(misses, 3);
    QCOMPARE(board->look().bestShown, t.best);
    QVERIFY(review->message().contains(QStringLiteral("いちばん良い手は 8 の H")));
  }

  // The values toggle puts the judge's or a level's value on each legal
  // square of the selected turn.
  void showsValues() {
    LoadFinishedGame();
    ReviewWindow* review = OpenReview();
    QVERIFY(review);
    review->Select(46);
    const TurnReview& t = review->review()->turns[46];
    auto* board = review->findChild<ReviewBoard*>();
    QCOMPARE(board->look().numbered, 0u);
    review->findChild<QCheckBox*>("ShowValues")->setChecked(true);
    QCOMPARE(board->look().numbered, t.moves);
    QCOMPARE(board->look().number[SquareOf("h8")], t.moveValue[SquareOf("h8")]);
    review->findChild<QComboBox*>("ValueSource")->setCurrentIndex(2);  // 一級
    QCOMPARE(board->look().numbered, t.levels[1].shown);
    QCOMPARE(board->look().number[SquareOf("h8")], t.levels[1].value[SquareOf("h8")]);
  }

  // The PDF holds the summary and the boards of the worst moves on A4.
  void printsToPdf() {
    LoadFinishedGame();
    ReviewWindow* review = OpenReview();
    QVERIFY(review);
    const QString pdf = dir.filePath(QStringLiteral("review.pdf"));
    QVERIFY(review->PrintTo(pdf));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    QStringList expectedWords{QStringLiteral("対局の振り返り"),
                              QStringLiteral("12 対 52 であなたの負け")};
    for (int k : review->WorstMoves()) expectedWords << QStringLiteral("第%1手").arg(k + 1);
    for (const QString& expected : expectedWords)
      QVERIFY2(words.contains(expected), qPrintable(expected + QStringLiteral(" in ") + words));
    QProcess raster;
    raster.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-gray"), pdf,
                  dir.filePath(QStringLiteral("page"))});
    QVERIFY(raster.waitForFinished(30000));
    const QImage page(dir.filePath(QStringLiteral("page-1.pgm")));
    QVERIFY(!page.isNull());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("page-2.pgm"))));
    // A4 portrait at 30 dpi.
    QVERIFY(qAbs(page.width() - 248) <= 1 && qAbs(page.height() - 351) <= 1);
    // The boards in the lower part: black discs, white discs on grey cells.
    int black = 0;
    for (int y = page.height() * 2 / 3; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) black += qGray(page.pixel(x, y)) < 40;
    QVERIFY2(black > 200, qPrintable(QString::number(black)));
  }

  // Tab goes round every enabled control, each with a Japanese accessible
  // name.
  void tabReachesEveryControl() {
    LoadFinishedGame();
    ReviewWindow* review = OpenReview();
    QVERIFY(review);
    review->Select(46);  // a mistake: every button is enabled
    review->activateWindow();
    QApplication::setActiveWindow(review);
    QVERIFY(QTest::qWaitForWindowActive(review));
    auto* board = review->findChild<ReviewBoard*>();
    board->setFocus(Qt::TabFocusReason);
    QSet<QWidget*> reached;
    for (int i = 0; i < 40 && !reached.contains(QApplication::focusWidget()); ++i) {
      reached << QApplication::focusWidget();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QSet<QWidget*> expected;
    for (QWidget* w : review->findChildren<QWidget*>())
      if (w->focusPolicy() & Qt::TabFocus && w->isEnabled() && w->isVisible() && !w->focusProxy() &&
          w->window() == review)
        expected << w;
    QCOMPARE(reached, expected);
    for (QWidget* w : reached) {
      const QString name = w->accessibleName();
      QVERIFY2(!name.isEmpty(), qPrintable(w->objectName()));
      QVERIFY2(name.toUcs4().front() >= 0x3000, qPrintable(w->objectName() + ": " + name));
    }
  }

  // Closing the window while it judges stops the judging.
  void closeCancelsJudging() {
    LoadFinishedGame();
    ReviewWindow* review = ClickReviewIcon();
    QVERIFY(review);
    QVERIFY(review->Judging());
    review->close();
    QVERIFY(!review->Judging());
    QTest::qWait(50);
    QVERIFY(!review->review().has_value());
    // Opened again, it judges the game anew, and a third time it keeps the
    // judgement it has.
    QCOMPARE(OpenReview(Judge::Anew), review);
    review->Select(30);
    QTest::mouseClick(child<QToolButton>("SpeedButton3"), Qt::LeftButton);
    QVERIFY(!review->Judging());
    QCOMPARE(review->selected(), 30);
  }
};

QTEST_MAIN(TestReviewWindow)
#include "tst_reviewwindow.moc"
