// The windows at a whole-number scale: the same capture (scale_capture) at
// scale 1 and at QT_SCALE_FACTOR=k must agree, the larger being the smaller
// enlarged k times by nearest neighbour on every picture area (the board
// with its hint rings, numbers, red circle and focus frame, the colour pictures, the
// piece pictures, the animation demo and the editor's cells) and on the
// buttons' pixel glyphs. Text outside those areas is drawn anew at the
// larger size and not compared.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Capture {
  QString folder;
  QMap<QString, QImage> windows;  // form1, form3, form3cells
  QMap<QString, QRect> pictures;  // "<window> <name>" -> rect at scale 1
  QMap<QString, QRect> glyphs;    // "<window> <name>" -> the button's rect at scale 1
};

// Runs the capture at scale into a folder of dir.
bool RunCapture(const QTemporaryDir& dir, int scale, Capture* capture) {
  capture->folder = dir.filePath(QStringLiteral("scale%1").arg(scale));
  QDir().mkpath(capture->folder);
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(QStringLiteral(SCALE_CAPTURE), {capture->folder});
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return false;
  for (const char* name : {"form1", "form3", "form3cells"})
    capture->windows[QLatin1String(name)] =
        QImage(capture->folder + QStringLiteral("/%1.png").arg(QLatin1String(name)))
            .convertToFormat(QImage::Format_RGB32);
  QFile list(capture->folder + QStringLiteral("/areas.txt"));
  if (!list.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : list.readAll().split('\n')) {
    const QList<QByteArray> f = line.split(' ');
    if (f.size() != 7) continue;
    const QRect r(f[3].toInt(), f[4].toInt(), f[5].toInt(), f[6].toInt());
    const QString key = QString::fromLatin1(f[1] + ' ' + f[2]);
    (f[0] == "glyph" ? capture->glyphs : capture->pictures)[key] = r;
  }
  return !capture->pictures.isEmpty() && !capture->glyphs.isEmpty();
}

// Compares big, a capture at scale k, with small at scale 1 enlarged k times
// by nearest neighbour, over area (in scale 1 coordinates), on the pixels
// that mask (of area's size) has opaque, on all when it is null. Returns the
// number of differing device pixels and the first of them in *first.
int Differences(const QImage& small, const QImage& big, const QRect& area, int k,
                const QImage& mask, QPoint* first) {
  int count = 0;
  for (int y = 0; y < area.height() * k; ++y)
    for (int x = 0; x < area.width() * k; ++x) {
      if (!mask.isNull() && qAlpha(mask.pixel(x / k, y / k)) != 255) continue;
      const QRgb want = small.pixel(area.x() + x / k, area.y() + y / k);
      const QRgb got = big.pixel(area.x() * k + x, area.y() * k + y);
      if (want != got && count++ == 0) *first = QPoint(x / k, y / k);
    }
  return count;
}

// Whether window shows glyph's opaque pixels with its top-left corner at.
bool Shows(const QImage& window, QPoint at, const QImage& glyph) {
  for (int y = 0; y < glyph.height(); ++y)
    for (int x = 0; x < glyph.width(); ++x) {
      const QRgb g = glyph.pixel(x, y);
      if (qAlpha(g) == 255 && window.pixel(at + QPoint(x, y)) != g) return false;
    }
  return true;
}

QString Report(const QString& what, int n, QPoint first) {
  return QStringLiteral("%1: %2 pixels differ, first at (%3, %4)")
      .arg(what)
      .arg(n)
      .arg(first.x())
      .arg(first.y());
}

}  // namespace

class TestScaling : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir;
  Capture one;

 private slots:
  void initTestCase() {
    QVERIFY(dir.isValid());
    QVERIFY(RunCapture(dir, 1, &one));
  }

  void enlargedByNearestNeighbour_data() {
    QTest::addColumn<int>("scale");
    QTest::newRow("2x") << 2;
    QTest::newRow("3x") << 3;
  }
  void enlargedByNearestNeighbour() {
    QFETCH(int, scale);
    Capture big;
    QVERIFY(RunCapture(dir, scale, &big));
    // Every position and size is the layout at scale 1 multiplied.
    QCOMPARE(big.pictures, one.pictures);
    QCOMPARE(big.glyphs, one.glyphs);
    for (const QString& name : one.windows.keys())
      QCOMPARE(big.windows[name].size(), one.windows[name].size() * scale);

    for (auto it = one.pictures.cbegin(); it != one.pictures.cend(); ++it) {
      const QString window = it.key().section(QLatin1Char(' '), 0, 0);
      // The editor's cells are compared without their numbers.
      const QString shot = window == QLatin1String("form3") ? QStringLiteral("form3cells") : window;
      QPoint first;
      const int n =
          Differences(one.windows[shot], big.windows[shot], it.value(), scale, QImage(), &first);
      QVERIFY2(n == 0, qPrintable(Report(it.key(), n, first)));
    }

    // A glyph lies where it lies at scale 1, its opaque pixels enlarged.
    for (auto it = one.glyphs.cbegin(); it != one.glyphs.cend(); ++it) {
      const QString window = it.key().section(QLatin1Char(' '), 0, 0);
      const QImage glyph(one.folder + QLatin1Char('/') + QString(it.key()).replace(' ', '-') +
                         QStringLiteral(".png"));
      QVERIFY2(!glyph.isNull(), qPrintable(it.key()));
      const QImage& small = one.windows[window];
      // Where the glyph is at scale 1: the place in the button where the
      // window shows its opaque pixels.
      QRect at;
      for (int y = 0; at.isNull() && y + glyph.height() <= it.value().height(); ++y)
        for (int x = 0; at.isNull() && x + glyph.width() <= it.value().width(); ++x)
          if (Shows(small, it.value().topLeft() + QPoint(x, y), glyph))
            at = QRect(it.value().topLeft() + QPoint(x, y), glyph.size());
      QVERIFY2(!at.isNull(), qPrintable(it.key() + QStringLiteral(": glyph not found")));
      QPoint first;
      const int n = Differences(small, big.windows[window], at, scale, glyph, &first);
      QVERIFY2(n == 0, qPrintable(Report(it.key(), n, first)));
    }
  }
};

QTEST_GUILESS_MAIN(TestScaling)
#include "tst_scaling.moc"
