// The review window "対局の振り返り" on the real main window: a finished game
// loaded from its log, the review opened from the main window's icon, the
// judged game stepped through, the pupil's mistakes found and tried, the
// review printed to a PDF read back with poppler (and refused or failing
// without harm to the file it would replace), and judging without the
// evaluation file.
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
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
#include <csignal>
#include <memory>
#include <optional>

#include "game/evaluationfile.h"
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

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A small file system of its own mounted on a folder while it lives (root
// only: mounted() tells whether it could be).
class SmallDisk {
 public:
  explicit SmallDisk(const QString& folder) : at_(QFile::encodeName(folder)) {
    mounted_ = ::getuid() == 0 && ::mount("ranvel", at_.constData(), "tmpfs", 0, "size=256k") == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(at_.constData(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  bool MakeReadOnly() {
    return ::mount("ranvel", at_.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=256k") == 0;
  }
  // Fills the disk to its last byte with a file named name.
  bool Fill(const QString& name) {
    QFile filler(QFile::decodeName(at_) + QLatin1Char('/') + name);
    if (!filler.open(QIODevice::WriteOnly)) return false;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    for (int i = 0; i < 4096 && filler.write("x", 1) == 1 && filler.flush(); ++i) {
    }
    return true;
  }

 private:
  QByteArray at_;
  bool mounted_ = false;
};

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

  // A print is saved as every file of the game is: the PDF replaces a file
  // only once it is whole on the disk. A folder, a named pipe (at once,
  // never waiting for a reader), a full disk, a read-only disk and the
  // file-size limit each leave what was there as it was, with no temporary
  // file beside it, and the window says that it failed and why.
  void printKeepsTheOldFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("cause");  // empty: the PDF is written
    QTest::newRow("a file, replaced") << "file" << QString();
    QTest::newRow("full disk") << "full" << QStringLiteral("ディスクの空きが足りません。");
    QTest::newRow("named pipe") << "fifo" << QStringLiteral("普通のファイルではありません");
    QTest::newRow("folder") << "folder" << QStringLiteral("普通のファイルではありません");
    QTest::newRow("read-only disk")
        << "readonly" << QStringLiteral("ファイルまたはフォルダを使う権限がありません。");
    QTest::newRow("file-size limit") << "limit" << QStringLiteral("ファイルが大きすぎます。");
  }
  void printKeepsTheOldFile() {
    QFETCH(QString, kind);
    QFETCH(QString, cause);
    LoadFinishedGame();
    ReviewWindow* review = OpenReview();
    QVERIFY(review);
    QTemporaryDir place;
    QVERIFY(place.isValid());
    std::unique_ptr<SmallDisk> disk;
    if (kind == "full" || kind == "readonly") {
      disk = std::make_unique<SmallDisk>(place.path());
      if (!disk->mounted()) QSKIP("only root can mount a small file system here");
    }
    const QString target = place.filePath(QStringLiteral("old.pdf"));
    const QByteArray old = "%PDF-1.4 an older review\n" + QByteArray(2048, '%');
    if (kind == "fifo")
      QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    else if (kind == "folder")
      QVERIFY(QDir(place.path()).mkdir(QStringLiteral("old.pdf")));
    else
      QVERIFY(WriteAll(target, old));
    if (kind == "full") QVERIFY(disk->Fill(QStringLiteral("filler")));
    if (kind == "readonly") QVERIFY(disk->MakeReadOnly());
    const QStringList before =
        QDir(place.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);

    rlimit saved{};
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // as the program does
    if (kind == "limit") {
      QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
      rlimit small = saved;
      small.rlim_cur = 8192;
      QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    const bool written = review->PrintTo(target);
    if (kind == "limit") ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(QDir(place.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
    const QString message = review->message();
    if (cause.isEmpty()) {
      QVERIFY(written);
      QVERIFY2(message.startsWith(QStringLiteral("PDF に書き出しました")), qPrintable(message));
      const QByteArray pdf = ReadAll(target);
      QVERIFY(pdf.startsWith("%PDF-") && pdf != old && pdf.trimmed().endsWith("%%EOF"));
      return;
    }
    struct stat st {};
    QCOMPARE(::lstat(QFile::encodeName(target).constData(), &st), 0);
    if (kind == "fifo")
      QVERIFY(S_ISFIFO(st.st_mode));
    else if (kind == "folder")
      QVERIFY(S_ISDIR(st.st_mode));
    else
      QCOMPARE(ReadAll(target), old);
    QVERIFY(!written);
    QVERIFY2(
        message.startsWith(QStringLiteral("PDF に書き出せませんでした")) && message.contains(cause),
        qPrintable(message));
  }

  // Without the evaluation file, or with a damaged one, only the exact part
  // (the last turns) is judged, and the window says so with the reason,
  // instead of passing the game as judged whole.
  void saysWhenTheEvaluationIsMissing_data() {
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << false << QStringLiteral("cannot be opened");
    QTest::newRow("damaged") << true << QStringLiteral("bad checksum");
  }
  void saysWhenTheEvaluationIsMissing() {
    QFETCH(bool, damaged);
    QFETCH(QString, reason);
    const std::string path =
        QFile::encodeName(dir.filePath(QStringLiteral("evaluation.bin"))).toStdString();
    QFile::remove(QString::fromStdString(path));
    if (damaged) {
      QByteArray bytes =
          ReadAll(QCoreApplication::applicationDirPath() + QStringLiteral("/evaluation.bin"));
      QVERIFY(bytes.size() > 1000);
      bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x10);
      QVERIFY(WriteAll(QString::fromStdString(path), bytes));
    }
    const QImage* pieces[8];
    for (int role = 0; role < 8; ++role)
      pieces[role] = &form->PiecePicture(static_cast<Piece>(role));
    ReviewWindow review(pieces);
    auto held = std::make_shared<std::unique_ptr<PatternEvaluation>>();
    review.SetEvaluationSource([path, held](std::string& error) -> const Evaluator* {
      *held = LoadEvaluationFile(path, error);
      return held->get();
    });
    const GameLogResult parsed = ParseGameLog(LogOf(kBlunders));
    QVERIFY(parsed.ok());
    review.Open(parsed.log);
    QVERIFY(QTest::qWaitFor([&review] { return review.review().has_value(); }, 180000));
    const int exact = review.Turns() - review.review()->firstExact;
    QCOMPARE(exact, 20);
    const QString message = review.message();
    for (const QString& expected :
         {QStringLiteral("評価ファイル"), QStringLiteral("最後の 20 手だけ"),
          QStringLiteral("（詳細: "), reason})
      QVERIFY2(message.contains(expected), qPrintable(expected + QStringLiteral(" in ") + message));
    const QString summary = review.findChild<QLabel*>("Summary")->text();
    QVERIFY2(summary.contains(QStringLiteral("最後の 20 手で、悪手は 6 回。")) &&
                 summary.contains(QStringLiteral("それより前の手は判定していません")),
             qPrintable(summary));
    // The turns before are not judged: no point of the graph, no mistake.
    QCOMPARE(review.findChild<ScoreGraph*>()->points().size(), size_t(exact + 1));
    QCOMPARE(review.Mistakes().front(), 40);
  }

  // The turn numbers under the graph keep apart at every length of game and
  // size of graph, the window's smallest and the printed page's alike: every
  // 10 turns while there is room, then every 20, 50 or 100.
  void turnLabelsKeepApart_data() {
    QTest::addColumn<int>("turns");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<int>("step");  // 0: any step that fits
    QTest::newRow("60 turns, smallest graph") << 60 << QSizeF(300, 170) << 10;
    QTest::newRow("255 turns, smallest graph") << 255 << QSizeF(300, 170) << 0;
    QTest::newRow("255 turns, window's graph") << 255 << QSizeF(460, 240) << 0;
    QTest::newRow("255 turns, wide and low") << 255 << QSizeF(1200, 170) << 0;
    QTest::newRow("120 turns, narrow and high") << 120 << QSizeF(300, 600) << 0;
    QTest::newRow("255 turns, printed") << 255 << QSizeF(2126, 1063) << 0;
    QTest::newRow("61 turns, printed") << 61 << QSizeF(2126, 1063) << 10;
  }
  void turnLabelsKeepApart() {
    QFETCH(int, turns);
    QFETCH(QSizeF, size);
    QFETCH(int, step);
    const QRectF area(QPointF(5, 7), size);
    const std::vector<ScoreGraph::TurnLabel> labels = ScoreGraph::TurnLabels(area, turns);
    QVERIFY(labels.size() >= 2);
    const int k = labels.front().turn;
    if (step) QCOMPARE(k, step);
    for (size_t i = 0; i < labels.size(); ++i) {
      QCOMPARE(labels[i].turn, k * int(i + 1));
      QVERIFY(labels[i].box.left() >= area.left() && labels[i].box.right() <= area.right());
      if (i == 0) continue;
      const QRectF& a = labels[i - 1].box;
      const QRectF& b = labels[i].box;
      // A gap of at least a third of a number's width between neighbours.
      QVERIFY2(b.left() - a.right() >= b.width() / 3,
               qPrintable(QStringLiteral("%1 ends at %2, %3 starts at %4")
                              .arg(labels[i - 1].turn)
                              .arg(a.right())
                              .arg(labels[i].turn)
                              .arg(b.left())));
    }
    QVERIFY(labels.back().turn + k > turns);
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
