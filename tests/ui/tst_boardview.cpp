// The board view: the piece pictures, the flip frames and their waits, the
// sliding disc, the hint numbers and the choice circle, and the animation
// demo. A recording pacer keeps every frame and wait instead of sleeping.
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <memory>

#include "mainwindowtest.h"
#include "present/numbertext.h"
#include "ui/Controls.h"
#include "ui/Unit1.h"
#include "widgets/FitNumber.h"
#include "widgets/Fonts.h"

namespace {

const QColor kGreen(0, 255, 0), kDarkGrey(128, 128, 128), kLightGrey(192, 192, 192),
    kWhite(255, 255, 255), kBlack(0, 0, 0), kBlue(0, 0, 255), kRed(255, 0, 0);
const QColor kClear(0, 0, 0, 0);

QImage Cell(const QImage& image, int x, int y) {
  return image.copy(x, y, 25, 25).convertToFormat(QImage::Format_ARGB32);
}

// The bounding box of the pixels of colour c inside rect.
QRect InkBox(const QImage& image, const QRect& rect, const QColor& c) {
  QRect box;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (image.pixelColor(x, y) == c) box |= QRect(x, y, 1, 1);
  return box;
}

}  // namespace

class TestBoardView : public QObject, MainWindowTest {
  Q_OBJECT

 private:
  QImage board() { return child<TImage>("Image1")->picture(); }

 private slots:
  void init() { OpenWindow(); }
  void cleanup() { CloseWindow(); }

  // Key pixels of the small pictures; outside their top-left 25 x 25 all
  // of them are transparent.
  void smallPictures_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour");
    const struct {
      const char* role;
      QPoint at;
      QColor colour;
    } rows[] = {
        {"green", {0, 0}, kGreen},      {"green", {23, 23}, kGreen},
        {"green", {24, 0}, kDarkGrey},  {"green", {0, 24}, kDarkGrey},
        {"green", {24, 24}, kDarkGrey}, {"white", {11, 11}, kWhite},
        {"white", {1, 11}, kWhite},     {"white", {0, 11}, kGreen},
        {"white", {21, 14}, kDarkGrey}, {"white", {11, 22}, kDarkGrey},
        {"white", {24, 10}, kDarkGrey}, {"black", {11, 11}, kBlack},
        {"black", {21, 14}, kDarkGrey}, {"black", {1, 11}, kBlack},
        {"wb", {12, 11}, kWhite},       {"wb", {6, 11}, kWhite},
        {"wb", {18, 11}, kWhite},       {"wb", {19, 11}, kGreen},
        {"wb", {4, 11}, kLightGrey},    {"wb", {3, 11}, kDarkGrey},
        {"wb", {2, 11}, kGreen},        {"bw", {11, 11}, kBlack},
        {"bw", {5, 11}, kBlack},        {"bw", {4, 11}, kGreen},
        {"bw", {19, 11}, kLightGrey},   {"bw", {20, 11}, kDarkGrey},
        {"h", {0, 11}, kBlue},          {"h", {23, 12}, kBlue},
        {"h", {11, 0}, kBlue},          {"h", {12, 23}, kBlue},
        {"h", {11, 11}, kGreen},        {"h", {1, 11}, kGreen},
        {"w", {11, 11}, kWhite},        {"w", {0, 0}, kClear},
        {"w", {21, 14}, kDarkGrey},     {"w", {24, 24}, kClear},
        {"b", {11, 11}, kBlack},        {"b", {23, 11}, kClear},
    };
    for (const auto& r : rows)
      QTest::addRow("%s %d,%d", r.role, r.at.x(), r.at.y()) << r.at << r.colour;
  }
  void smallPictures() {
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    const QByteArray role = tag.section(QLatin1Char(' '), 0, 0).toLatin1();
    const QImage picture = child<TImage>(role.constData())->picture();
    QCOMPARE(picture.size(), QSize(32, 32));
    QColor actual = picture.pixelColor(at);
    if (actual.alpha() == 0) actual = kClear;
    QCOMPARE(actual, colour);
  }

  void opaqueParts_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("filled");  // the whole square opaque, not only a disc
    for (const char* role : {"green", "white", "black", "wb", "bw", "h"})
      QTest::newRow(role) << 25 << true;
    for (const char* role : {"w", "b"}) QTest::newRow(role) << 25 << false;
    for (const char* role : {"green1", "white1", "black1", "wb1", "bw1", "h1"})
      QTest::newRow(role) << 31 << true;
    for (const char* role : {"w1", "b1"}) QTest::newRow(role) << 31 << false;
  }
  void opaqueParts() {
    QFETCH(int, side);
    QFETCH(bool, filled);
    const QImage picture = child<TImage>(QTest::currentDataTag())->picture();
    QCOMPARE(picture.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const bool opaque = picture.pixelColor(x, y).alpha() == 255;
        if (x >= side || y >= side)
          QVERIFY2(picture.pixelColor(x, y).alpha() == 0, "outside");
        else if (filled)
          QVERIFY2(opaque, "inside");
      }
    }
  }

  // Each frame is repainted at once, with a 50 ms wait between frames and
  // none after the last.
  void drawCellFrames_data() {
    QTest::addColumn<int>("square");
    QTest::addColumn<int>("colour");
    QTest::addColumn<QList<Piece>>("frames");
    QTest::newRow("white") << 9 << int(White) << QList<Piece>{Piece::bw, Piece::wb, Piece::white};
    QTest::newRow("black") << 54 << int(Black) << QList<Piece>{Piece::wb, Piece::bw, Piece::black};
    QTest::newRow("empty") << 27 << int(Empty) << QList<Piece>{};
    QTest::newRow("other value") << 27 << 3 << QList<Piece>{};
  }
  void drawCellFrames() {
    QFETCH(int, square);
    QFETCH(int, colour);
    QFETCH(QList<Piece>, frames);
    auto* image1 = child<TImage>("Image1");
    const QImage before = board();
    form->DrawCell(square, colour);
    QCOMPARE(pacer.frames.size(), frames.size());
    QCOMPARE(pacer.waits, (frames.isEmpty() ? QList<int>{} : QList<int>{50, 50}));
    const int x = Column(square) * 25, y = Row(square) * 25;
    for (int i = 0; i < frames.size(); ++i) {
      QCOMPARE(pacer.frames[i].widget, image1);
      QCOMPARE(Cell(pacer.frames[i].pixels, x, y), Cell(form->PiecePicture(frames[i]), 0, 0));
    }
    if (colour == Empty) {
      QCOMPARE(Cell(board(), x, y), Cell(form->PiecePicture(Piece::green), 0, 0));
      form->DrawCell(square, colour);  // again: the same picture, nothing new shown
      QVERIFY(pacer.frames.isEmpty());
    }
    if (colour == 3) QCOMPARE(board(), before);
  }

  // The slide goes in 20 whole steps of 10 ms and ends short of the cell by
  // the remainder of the division, then jumps home.
  void slidePiece_data() {
    QTest::addColumn<int>("square");
    QTest::addColumn<QPoint>("step");
    QTest::addColumn<QPoint>("last");
    QTest::newRow("0 ends on the cell") << 0 << QPoint(-6, 2) << QPoint(16, 48);
    QTest::newRow("36 ends on the cell") << 36 << QPoint(-1, 7) << QPoint(116, 148);
    QTest::newRow("63 ends short") << 63 << QPoint(2, 10) << QPoint(176, 208);
  }
  void slidePiece() {
    QFETCH(int, square);
    QFETCH(QPoint, step);
    QFETCH(QPoint, last);
    auto* image3 = child<TImage>("Image3");
    const QPoint home(136, 8);
    form->SlidePiece(square);
    QCOMPARE(pacer.frames.size(), 21);
    QCOMPARE(pacer.waits, QList<int>(20, 10));
    for (int i = 0; i < 20; ++i) {
      QCOMPARE(pacer.frames[i].widget, image3);
      QCOMPARE(pacer.frames[i].pos, home + step * (i + 1));
    }
    QCOMPARE(pacer.frames[19].pos, last);
    QCOMPARE(pacer.frames[20].pos, home);
    QCOMPARE(image3->pos(), home);
  }

  // The sliding disc passes over the board.
  void slidingDiscIsAboveTheBoard() {
    form->SetColourPictures(Piece::b, Piece::w);
    form->PutPicture(36, Piece::green);
    auto* image3 = child<TImage>("Image3");
    image3->move(116, 148);  // over square 36's cell
    QCOMPARE(form->grab().toImage().pixelColor(116 + 11, 148 + 11), kWhite);
    image3->move(136, 8);
    QCOMPARE(form->grab().toImage().pixelColor(116 + 11, 148 + 11), kGreen);
  }

  // Red text centred on column x + 11, 6 pixels below the cell's top, over
  // what the cell shows, with no repaint.
  void hintNumber_data() {
    QTest::addColumn<int>("square");
    QTest::addColumn<int>("value");
    QTest::newRow("5") << 0 << 5;
    QTest::newRow("200") << 19 << 200;
    QTest::newRow("-5") << 45 << -5;
  }
  void hintNumber() {
    QFETCH(int, square);
    QFETCH(int, value);
    const int x = Column(square) * 25, y = Row(square) * 25;
    form->PutPicture(square, Piece::h);
    form->DrawHintNumber(square, value);
    QVERIFY(pacer.frames.isEmpty());
    const QImage image = board();
    const QRect ink = InkBox(image, QRect(x - 12, y, 50, 25).intersected(image.rect()), kRed);
    QVERIFY(!ink.isEmpty());
    const double centre = (ink.left() + ink.right() + 1) / 2.0;
    QVERIFY2(qAbs(centre - (x + 11.5)) <= 1.0, qPrintable(QString::number(centre)));
    QVERIFY2(ink.top() >= y + 6 && ink.top() <= y + 10, qPrintable(QString::number(ink.top())));
    QVERIFY(ink.bottom() < y + 25);
    // The text is drawn over the marker without a background: the ring
    // stays, and the cell shows between the strokes.
    QCOMPARE(image.pixelColor(x, y + 11), kBlue);
    QVERIFY(InkBox(image, ink, kGreen).isValid());

    const QRect five = [&] {
      form->PutPicture(63, Piece::green);
      form->DrawHintNumber(63, 5);
      return InkBox(board(), QRect(175, 175, 25, 25), kRed);
    }();
    if (value == -5) {
      // The minus sign stands left of the digit, in the middle of its height.
      QVERIFY(ink.width() >= five.width() + 3);
      QVERIFY(image.pixelColor(ink.left(), ink.top()) != kRed);
    }
    if (value == 200) QVERIFY(ink.width() > 2 * five.width());
  }

  // Values longer than four characters (huge weights) are drawn smaller,
  // counted in 万 or 億 when need be, and never reach past their square.
  void longHintNumbers_data() {
    QTest::addColumn<int>("square");
    QTest::addColumn<long long>("value");
    QTest::newRow("12345") << 0 << 12345LL;
    QTest::newRow("the largest weight") << 19 << 2147483647LL;
    QTest::newRow("the smallest weight") << 45 << -2147483647LL;
    QTest::newRow("64 largest weights") << 63 << 64 * 2147483647LL;
  }
  void longHintNumbers() {
    QFETCH(int, square);
    QFETCH(long long, value);
    const int x = Column(square) * 25, y = Row(square) * 25;
    form->PutPicture(square, Piece::green);
    const QImage before = board();
    form->DrawHintNumber(square, value);
    const QImage image = board();
    const QRect cell(x, y, 25, 25);
    QVERIFY(!InkBox(image, cell, kRed).isEmpty());
    for (int py = 0; py < image.height(); ++py)
      for (int px = 0; px < image.width(); ++px)
        if (!cell.adjusted(1, 1, -1, -1).contains(px, py) &&
            image.pixel(px, py) != before.pixel(px, py))
          QFAIL(qPrintable(QStringLiteral("changed at %1, %2").arg(px).arg(py)));
  }

  // The text a long number is shown by: in full while it fits, else in the
  // finest of 万, 億 and 兆 that fits; never its last digits alone.
  void fittedNumbers_data() {
    QTest::addColumn<long long>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::newRow("fits") << 200LL << 18 << "200";
    QTest::newRow("fits smaller") << 12345LL << 30 << "12345";
    QTest::newRow("in 万") << 12345678LL << 30 << "1234万";
    QTest::newRow("editor cell, largest") << 2147483647LL << 18 << "21億";
    QTest::newRow("editor cell, smallest") << -2147483647LL << 18 << "-21億";
    QTest::newRow("square, 64 largest") << 64 * 2147483647LL << 23 << "1374億";
  }
  void fittedNumbers() {
    QFETCH(long long, value);
    QFETCH(int, width);
    QFETCH(QString, text);
    const FittedNumber fitted = FitNumber(present::NumberTexts(value), JapaneseFont(12), width, 7);
    QCOMPARE(fitted.text, text);
    QVERIFY(fitted.font.pixelSize() >= 7);
  }

  void choiceCircle() {
    const int square = 42, x = Column(square) * 25, y = Row(square) * 25;
    form->PutPicture(square, Piece::green);
    form->DrawChoiceCircle(square);
    QVERIFY(pacer.frames.isEmpty());
    const QImage image = board();
    QCOMPARE(InkBox(image, QRect(x, y, 25, 25), kRed), QRect(x + 1, y + 1, 23, 23));
    QCOMPARE(image.pixelColor(x + 12, y + 12), kGreen);  // hollow
    // Redrawing the empty cell removes it.
    form->DrawCell(square, Empty);
    QVERIFY(InkBox(board(), QRect(x, y, 25, 25), kRed).isEmpty());
  }

  // Nine waits of AnimInterval, read afresh before each, and the black disc
  // at the end; games keep their 50 ms flips whatever the track bar says.
  void demo_data() {
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("changedAfterWait");  // 0: not changed
    QTest::addColumn<QList<int>>("waits");
    QTest::newRow("50") << 50 << 0 << QList<int>(9, 50);
    QTest::newRow("500") << 500 << 0 << QList<int>(9, 500);
    QTest::newRow("250 then 500 after three")
        << 250 << 3 << QList<int>{250, 250, 250, 500, 500, 500, 500, 500, 500};
  }
  void demo() {
    QFETCH(int, interval);
    QFETCH(int, changedAfterWait);
    QFETCH(QList<int>, waits);
    auto* bar = child<QSlider>("TrackBar1");
    auto* image4 = child<TImage>("Image4");
    bar->setValue(interval);
    QCOMPARE(form->animInterval(), interval);
    pacer.onWait = [&](int count) {
      if (count == changedAfterWait) bar->setValue(500);
    };
    QTest::mouseClick(child("StartB"), Qt::LeftButton);
    pacer.onWait = nullptr;
    QCOMPARE(pacer.waits, waits);
    const QList<Piece> frames = {Piece::bw,    Piece::wb, Piece::white, Piece::bw,    Piece::wb,
                                 Piece::white, Piece::bw, Piece::wb,    Piece::white, Piece::black};
    QCOMPARE(pacer.frames.size(), frames.size());
    for (int i = 0; i < frames.size(); ++i) {
      QCOMPARE(pacer.frames[i].widget, image4);
      QCOMPARE(Cell(pacer.frames[i].pixels, 0, 0), Cell(form->PiecePicture(frames[i]), 0, 0));
    }
    QCOMPARE(image4->picture().size(), QSize(25, 25));

    pacer.Clear();
    form->DrawCell(20, White);
    QCOMPARE(pacer.waits, (QList<int>{50, 50}));
  }
};

QTEST_MAIN(TestBoardView)
#include "tst_boardview.moc"
