// A real browser renders a review report: headless chromium takes a
// screenshot of it, which must show boards, and its network log must show no
// request made by the page.
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "tests/support/games.h"

namespace {

// Runs program to its end (at most two minutes); its exit status or -1.
int Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(program, args);
  if (!p.waitForFinished(120000)) {
    p.kill();
    p.waitForFinished();
    return -1;
  }
  p.readAllStandardOutput();
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

}  // namespace

class TestReportBrowser : public QObject {
  Q_OBJECT

 private slots:
  void rendersBoardsOffline();
};

void TestReportBrowser::rendersBoardsOffline() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString report = dir.filePath("report.html");
  QCOMPARE(Run(QStringLiteral(RANVEL_CLI), {"review", kLostGame, "-o", report, "--exact", "12"}),
           0);

  // Nothing in the page points outside it.
  QFile f(report);
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QByteArray html = f.readAll().toLower();
  for (const char* reference : {"src=", "href=", "url(", "@import", "<script", "<link", "<iframe",
                                "<object", "<embed", "http:", "https:"})
    QVERIFY2(!html.contains(reference), reference);

  const QString chromium = QStandardPaths::findExecutable("chromium");
  if (chromium.isEmpty()) QFAIL("chromium is not installed (scripts/setup.sh installs it)");
  const QString shot = dir.filePath("shot.png"), netLog = dir.filePath("net.json");
  QCOMPARE(Run(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                          "--disable-background-networking", "--disable-component-update",
                          "--disable-sync", "--user-data-dir=" + dir.filePath("profile"),
                          "--window-size=1000,1600", "--hide-scrollbars", "--screenshot=" + shot,
                          "--log-net-log=" + netLog, QUrl::fromLocalFile(report).toString()}),
           0);

  // The browser's own requests have no origin; a request of the page would
  // carry the page's (opaque) origin "null".
  QFile log(netLog);
  QVERIFY(log.open(QIODevice::ReadOnly));
  const QByteArray events = log.readAll();
  QVERIFY(events.contains("\"events\""));
  QVERIFY2(!events.contains("\"initiator\":\"null\"") && !events.contains("\"initiator\":\"file"),
           "the page made a network request");

  // The screenshot shows the board green of at least three boards (the first
  // turns fit in the window below the pupil's worst moves and the charts),
  // with black discs on them.
  QImage image(shot);
  QVERIFY(!image.isNull());
  image = image.convertToFormat(QImage::Format_RGB32);
  long green = 0, black = 0;
  int greenRows = 0;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    int run = 0, longest = 0;
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = line[x];
      const bool isGreen = qRed(c) < 40 && qGreen(c) > 220 && qBlue(c) < 40;
      green += isGreen;
      black += qRed(c) < 30 && qGreen(c) < 30 && qBlue(c) < 30;
      run = isGreen ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    // A row through a board has a green stretch at least one square wide.
    greenRows += longest >= 18;
  }
  QVERIFY2(green > 3 * 100 * 100, qPrintable(QString("green pixels: %1").arg(green)));
  QVERIFY2(greenRows > 3 * 150, qPrintable(QString("rows through boards: %1").arg(greenRows)));
  QVERIFY2(black > 2000, qPrintable(QString("black pixels: %1").arg(black)));
}

QTEST_GUILESS_MAIN(TestReportBrowser)
#include "tst_reportbrowser.moc"
