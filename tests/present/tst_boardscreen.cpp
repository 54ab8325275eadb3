// The board screen as data: a square's words for screen readers and the
// steps of the board's animations, checked without a window or a browser.
#include <QTest>
#include <string>

#include "present/animation.h"
#include "present/boardscreen.h"
#include "rules/board.h"

namespace {

using present::Piece;
using present::Step;
using present::StepKind;
using present::Steps;

// One step as a short line: "Picture 9 bw frame", "Hold 50", "Slide 18 130,10
// frame lasting", "Click".
QString Line(const Step& s) {
  QString line;
  switch (s.kind) {
    case StepKind::Picture:
      line = QStringLiteral("Picture %1 %2").arg(s.square).arg(present::PieceName(s.piece));
      break;
    case StepKind::DemoPicture:
      line = QStringLiteral("Demo %1").arg(present::PieceName(s.piece));
      break;
    case StepKind::Slide:
      line = QStringLiteral("Slide %1 %2,%3").arg(s.square).arg(s.x).arg(s.y);
      break;
    case StepKind::Click:
      line = QStringLiteral("Click");
      break;
    case StepKind::Hold:
      line = QStringLiteral("Hold %1").arg(s.ms);
      break;
    case StepKind::HoldInterval:
      line = QStringLiteral("HoldInterval");
      break;
  }
  if (s.frame) line += QStringLiteral(" frame");
  if (s.lasting) line += QStringLiteral(" lasting");
  return line;
}

QStringList Lines(const Steps& steps) {
  QStringList lines;
  for (const Step& s : steps) lines << Line(s);
  return lines;
}

// The steps a hurried replay plays: the lasting ones.
QStringList Hurried(const Steps& steps) {
  QStringList lines;
  for (const Step& s : steps)
    if (s.lasting) lines << Line(s);
  return lines;
}

const QStringList kTurnToWhite9 = {"Picture 9 bw frame", "Hold 50", "Picture 9 wb frame", "Hold 50",
                                   "Picture 9 white frame lasting"};

}  // namespace

class TestBoardScreen : public QObject {
  Q_OBJECT

 private slots:
  // A square's words: its disc (a turning one by the face it shows), or
  // empty with whether the user may place a disc there and the value drawn
  // on it.
  void describeSquare_data() {
    QTest::addColumn<int>("square");
    QTest::addColumn<Piece>("picture");
    QTest::addColumn<bool>("mayPlace");
    QTest::addColumn<long long>("value");  // -1: none drawn
    QTest::addColumn<QString>("words");
    QTest::newRow("white") << 27 << Piece::white << false << -1LL << "4 の D: 白";
    QTest::newRow("black") << 28 << Piece::black << false << -1LL << "4 の E: 黒";
    QTest::newRow("turning, white face up") << 28 << Piece::wb << false << -1LL << "4 の E: 白";
    QTest::newRow("turning, black face up") << 28 << Piece::bw << false << -1LL << "4 の E: 黒";
    QTest::newRow("empty") << 0 << Piece::green << false << -1LL << "1 の A: 空き";
    QTest::newRow("may place") << 18 << Piece::green << true << -1LL << "3 の C: 空き: 置けます";
    QTest::newRow("hint ring and value")
        << 26 << Piece::h << true << 18LL << "4 の C: 空き: 置けます, 評価値 18";
    QTest::newRow("value, may not place")
        << 63 << Piece::green << false << -2147483647LL << "8 の H: 空き, 評価値 -2147483647";
  }
  void describeSquare() {
    QFETCH(int, square);
    QFETCH(Piece, picture);
    QFETCH(bool, mayPlace);
    QFETCH(long long, value);
    QFETCH(QString, words);
    present::BoardScreen screen;
    screen.ShowValue(square, 5);
    screen.ShowChoice(square);
    screen.Put(square, picture);  // covers what was drawn over the old picture
    if (value != -1) screen.ShowValue(square, value);
    QCOMPARE(
        QString::fromStdString(present::DescribeSquare(square, screen.square(square), mayPlace)),
        words);
  }

  // The keyboard's frame: solid where a disc may go, dashed elsewhere,
  // none while the board hasn't the focus.
  void focusFrame() {
    QCOMPARE(present::FocusFrameOf(true, true), present::FocusFrame::Solid);
    QCOMPARE(present::FocusFrameOf(true, false), present::FocusFrame::Dashed);
    QCOMPARE(present::FocusFrameOf(false, true), present::FocusFrame::None);
    present::BoardScreen screen;
    QCOMPARE(screen.focusSquare(), 27);
    QVERIFY(!screen.setFocusSquare(64));
    QVERIFY(screen.setFocusSquare(63));
    QCOMPARE(screen.focusSquare(), 63);
  }

  // A value up to four characters is drawn plainly; a longer one fitted in
  // the square, in full or counted in 万, 億 or 兆.
  void valueText() {
    QCOMPARE(present::ValueTextOf(-999).plain, true);
    QVERIFY(present::ValueTextOf(-999).fits.empty());
    const present::ValueText text = present::ValueTextOf(12345);
    QCOMPARE(text.full, std::string("12345"));
    QCOMPARE(text.plain, false);
    QCOMPARE(text.fits.size(), size_t(2));
    QCOMPARE(text.fits[1], std::string("1万"));
  }

  // One disc turned, and a move that turns several: each disc turns in the
  // two faces with 50 ms between frames, and clicks once.
  void flips() {
    QCOMPARE(Lines(present::DiscTurnedSteps(9, White)), kTurnToWhite9 + QStringList{"Click"});
    QCOMPARE(Lines(present::DiscTurnedBackSteps(54, Black)),
             (QStringList{"Picture 54 wb frame", "Hold 50", "Picture 54 bw frame", "Hold 50",
                          "Picture 54 black frame lasting"}));
    QCOMPARE(Lines(present::DiscTakenBackSteps(9)), QStringList{"Picture 9 green lasting"});
    QVERIFY(present::CellSteps(9, 3).empty());  // not a colour: nothing shown

    Steps move = present::DiscPlacedSteps(9, White, Mover::User);
    for (int square : {10, 11}) {
      const Steps turned = present::DiscTurnedSteps(square, White);
      move.insert(move.end(), turned.begin(), turned.end());
    }
    const QStringList lines = Lines(move);
    QCOMPARE(lines.count(QStringLiteral("Click")), 3);
    QCOMPARE(lines.count(QStringLiteral("Hold 50")), 6);
    QCOMPARE(lines.mid(0, 6), kTurnToWhite9 + QStringList{"Click"});
  }

  // The computer's disc slides from its colour picture's home in 20 whole
  // steps of 10 ms, back home, then turns over four times where it lands.
  void computersMove_data() {
    QTest::addColumn<int>("square");
    QTest::addColumn<QString>("step1");  // where the first step stands
    QTest::addColumn<QString>("step20");
    QTest::newRow("0, on the cell") << 0 << "130,10"
                                    << "16,48";
    QTest::newRow("63, short by the remainder") << 63 << "138,18"
                                                << "176,208";
  }
  void computersMove() {
    QFETCH(int, square);
    QFETCH(QString, step1);
    QFETCH(QString, step20);
    const QStringList lines = Lines(present::DiscPlacedSteps(square, Black, Mover::Computer));
    const QString slide = QStringLiteral("Slide %1 ").arg(square);
    QCOMPARE(lines[0], slide + step1 + " frame");
    QCOMPARE(lines[1], QStringLiteral("Hold 10"));
    QCOMPARE(lines[38], slide + step20 + " frame");
    QCOMPARE(lines[39], QStringLiteral("Hold 10"));
    QCOMPARE(lines[40], slide + "136,8 frame lasting");
    const QString black = QStringLiteral("Picture %1 black frame lasting").arg(square);
    QCOMPARE(lines.size(), 41 + 4 * 5 + 1);
    for (int turn = 0; turn < 4; ++turn) QCOMPARE(lines[41 + 5 * turn + 4], black);
    QCOMPARE(lines.back(), QStringLiteral("Click"));
  }

  // A hurried replay keeps where each animation ends: the disc, the colour
  // picture back home, the plain cell; no frame between, no hold, no click.
  void hurriedReplay() {
    QCOMPARE(Hurried(present::DiscPlacedSteps(18, White, Mover::Computer)),
             (QStringList{"Slide 18 136,8 frame lasting", "Picture 18 white frame lasting",
                          "Picture 18 white frame lasting", "Picture 18 white frame lasting",
                          "Picture 18 white frame lasting"}));
    QCOMPARE(Hurried(present::DiscTurnedSteps(9, White)),
             QStringList{"Picture 9 white frame lasting"});
    QCOMPARE(Hurried(present::DiscTakenBackSteps(9)), QStringList{"Picture 9 green lasting"});
  }

  // The animation panel: three turns, each frame held for the panel's
  // interval, then black, every picture a frame.
  void demo() {
    QStringList expected;
    for (int i = 0; i < 3; ++i)
      expected << "Demo bw frame"
               << "HoldInterval"
               << "Demo wb frame"
               << "HoldInterval"
               << "Demo white frame"
               << "HoldInterval";
    expected << "Demo black frame lasting";
    QCOMPARE(Lines(present::DemoSteps()), expected);
    QCOMPARE(Lines(present::GameClearedSteps()), QStringList{"Demo black lasting"});
  }
};

QTEST_GUILESS_MAIN(TestBoardScreen)
#include "tst_boardscreen.moc"
