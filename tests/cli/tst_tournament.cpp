// ranvel-cli tournament run as a separate process: outcomes that follow from
// the tables' design, refused files, results independent of threads and
// order, the reports, and the HTML page as headless Chromium draws it.
#include <sys/resource.h>
#include <sys/stat.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "ai/weights.h"
#include "runcli.h"

namespace {

// A table with value v on every square, or f(square) when given.
QByteArray Table(int v, const std::function<int(int)>& f = {}) {
  int w[64];
  for (int s = 0; s < 64; ++s) w[s] = f ? f(s) : v;
  return QByteArray::fromStdString(FormatWeights(w));
}

QByteArray DefaultTable() { return QByteArray::fromStdString(FormatWeights(DefaultWeights)); }

bool IsCornerSquare(int s) { return s == 0 || s == 7 || s == 56 || s == 63; }

QMap<QString, QJsonObject> StandingsByName(const QJsonObject& o) {
  QMap<QString, QJsonObject> m;
  for (const QJsonValue& v : o["standings"].toArray())
    m[v.toObject()["name"].toString()] = v.toObject();
  return m;
}

QJsonObject PairingOf(const QJsonObject& o, const QString& black, const QString& white) {
  for (const QJsonValue& v : o["pairings"].toArray())
    if (v.toObject()["black"].toString() == black && v.toObject()["white"].toString() == white)
      return v.toObject();
  return {};
}

// Columns a line takes in a terminal: kanji and kana are two wide.
int Columns(const QString& line) {
  int n = 0;
  for (const QChar c : line) n += c.unicode() >= 0x1100 ? 2 : 1;
  return n;
}

// Connected areas (4-neighbours) of pixels of exactly colour, at least
// minPixels large, as bounding boxes.
QList<QRect> Areas(const QImage& image, QRgb colour, int minPixels) {
  const QImage im = image.convertToFormat(QImage::Format_RGB32);
  QList<QRect> areas;
  std::vector<char> seen(size_t(im.width()) * im.height(), 0);
  for (int y0 = 0; y0 < im.height(); ++y0)
    for (int x0 = 0; x0 < im.width(); ++x0) {
      if (seen[size_t(y0) * im.width() + x0] ||
          (im.pixel(x0, y0) & 0xFFFFFF) != (colour & 0xFFFFFF))
        continue;
      QRect box(x0, y0, 1, 1);
      int count = 0;
      std::vector<QPoint> stack{{x0, y0}};
      seen[size_t(y0) * im.width() + x0] = 1;
      while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        ++count;
        box = box.united(QRect(p, QSize(1, 1)));
        for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
          const QPoint q = p + d;
          if (q.x() < 0 || q.y() < 0 || q.x() >= im.width() || q.y() >= im.height()) continue;
          char& s = seen[size_t(q.y()) * im.width() + q.x()];
          if (s || (im.pixel(q) & 0xFFFFFF) != (colour & 0xFFFFFF)) continue;
          s = 1;
          stack.push_back(q);
        }
      }
      if (count >= minPixels) areas.append(box);
    }
  return areas;
}

struct Page {
  QImage shot;
  QStringList requests;  // URLs the page asked for (the browser's own traffic left out)
  QString error;
};

// Opens the page file in headless Chromium with a fresh profile, takes a
// screenshot and reads the network log: every URL request that the page
// started (the browser's own background requests have no origin).
Page RenderInChromium(const QString& html, const QString& workDir) {
  Page page;
  const QString chromium = QStandardPaths::findExecutable("chromium");
  if (chromium.isEmpty()) {
    page.error = "chromium is not installed (scripts/setup.sh installs it)";
    return page;
  }
  QTemporaryDir profile;
  const QString shot = workDir + "/shot.png", netLog = workDir + "/net.json";
  QFile::remove(shot);
  QFile::remove(netLog);
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(chromium,
          {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync",
           "--user-data-dir=" + profile.path(),
           // Nothing may leave the machine, whoever asks.
           "--host-resolver-rules=MAP * ~NOTFOUND", "--force-device-scale-factor=1",
           "--force-color-profile=srgb", "--window-size=1200,1400", "--screenshot=" + shot,
           "--log-net-log=" + netLog, QUrl::fromLocalFile(html).toString()});
  if (!p.waitForFinished(120000)) {
    p.kill();
    p.waitForFinished();
    page.error = "chromium did not finish";
    return page;
  }
  page.shot = QImage(shot);
  if (page.shot.isNull()) page.error = "no screenshot: " + QString::fromLocal8Bit(p.readAll());
  QFile log(netLog);
  if (!log.open(QIODevice::ReadOnly)) {
    page.error = "no network log";
    return page;
  }
  const QJsonObject o = QJsonDocument::fromJson(log.readAll()).object();
  const int startJob =
      o["constants"].toObject()["logEventTypes"].toObject()["URL_REQUEST_START_JOB"].toInt(-1);
  if (startJob < 0) page.error = "the network log could not be read";
  for (const QJsonValue& e : o["events"].toArray()) {
    const QJsonObject params = e.toObject()["params"].toObject();
    if (e.toObject()["type"].toInt() == startJob && params.contains("url") &&
        params["initiator"].toString() != "not an origin")
      page.requests << params["url"].toString();
  }
  return page;
}

}  // namespace

class TestTournament : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void knownOutcomes();
  void sameResultsForAnyThreadsAndOrder();
  void threadsThatCannotStart();
  void refused_data();
  void refused();
  void warnings();
  void jsonNames();
  void reports();
  void reportsAllOrNothing();
  void htmlInChromium();

 private:
  QTemporaryDir dir_;
  QString Write(const QString& name, const QByteArray& bytes);
};

void TestTournament::init() { QVERIFY(dir_.isValid()); }

QString TestTournament::Write(const QString& name, const QByteArray& bytes) {
  return WriteFile(dir_.filePath(name), bytes);
}

void TestTournament::knownOutcomes() {
  // default.tbl is the built-in table, so it plays exactly as the level 初段;
  // ones.tbl adds 1 to every square of zeros.tbl, which changes no choice;
  // minus.tbl makes every move score below 1 and still plays: its choices
  // rank the moves as zeros.tbl does.
  const QStringList files{Write("default.tbl", DefaultTable()), Write("zeros.tbl", Table(0)),
                          Write("ones.tbl", Table(1)), Write("minus.tbl", Table(-1000))};
  const int games = 40, players = 8;
  const QJsonObject o = QJsonDocument::fromJson(Ok(QStringList{"tournament"} + files +
                                                   QStringList{"--with-levels", "--games", "40",
                                                               "--seed", "5", "--json"}))
                            .object();
  QCOMPARE(o["games_per_pairing"].toInt(), games);
  QCOMPARE(o["seed"].toInteger(), 5);
  const QMap<QString, QJsonObject> s = StandingsByName(o);
  QCOMPARE(s.keys(),
           (QStringList{"default", "minus", "ones", "zeros", "一級", "初心者", "初段", "名人"}));

  // Every game counted once on each side, points from the results, ranks in order.
  const QJsonArray standings = o["standings"].toArray();
  int wins = 0, losses = 0;
  double lastPoints = 1e9;
  for (const QJsonValue& v : standings) {
    const QJsonObject p = v.toObject();
    QCOMPARE(p["wins"].toInt() + p["draws"].toInt() + p["losses"].toInt(), (players - 1) * games);
    QCOMPARE(p["points"].toDouble(), p["wins"].toInt() + p["draws"].toInt() / 2.0);
    QVERIFY(p["points"].toDouble() <= lastPoints);
    lastPoints = p["points"].toDouble();
    wins += p["wins"].toInt();
    losses += p["losses"].toInt();
  }
  QCOMPARE(wins, losses);
  QCOMPARE(o["pairings"].toArray().size(), players * (players - 1));
  for (const QJsonValue& v : o["pairings"].toArray()) {
    const QJsonObject p = v.toObject();
    QCOMPARE(p["wins"].toInt() + p["draws"].toInt() + p["losses"].toInt(), games / 2);
  }

  // A table whose every move scores below 1 moves all the same and wins
  // games (a table that passed instead would lose every one).
  QVERIFY(s["minus"]["wins"].toInt() > 0);

  // The built-in table and the level 初段 are the same player: they play the
  // same games against everyone and share a rank.
  for (const char* key : {"rank", "points", "wins", "draws", "losses", "disc_difference"})
    QCOMPARE(s["default"][key].toDouble(), s["初段"][key].toDouble());

  // Two tables that play alike are balanced by colour: each wins as Black
  // exactly as often as the other, so their pairing ends level.
  for (const auto& [a, b] : {std::pair<QString, QString>{"default", "初段"}, {"zeros", "ones"}}) {
    const QJsonObject ab = PairingOf(o, a, b), ba = PairingOf(o, b, a);
    QVERIFY(!ab.isEmpty() && !ba.isEmpty());
    QCOMPARE(ab["wins"].toInt(), ba["wins"].toInt());
    QCOMPARE(ab["draws"].toInt(), ba["draws"].toInt());
    QCOMPARE(ab["losses"].toInt(), ba["losses"].toInt());
  }

  // The text table: the same figures, one line per player, aligned although
  // the level names are two columns wide per character.
  const QStringList lines =
      QString::fromUtf8(Ok(QStringList{"tournament"} + files +
                           QStringList{"--with-levels", "--games", "40", "--seed", "5"}))
          .split('\n', Qt::SkipEmptyParts);
  QCOMPARE(lines.size(), 2 + players);
  QVERIFY2(lines[0].startsWith("Round robin of 8 players, 40 games per pairing (20 with each "
                               "colour), seed 5"),
           qPrintable(lines[0]));
  for (int i = 2; i < lines.size(); ++i) {
    QCOMPARE(Columns(lines[i]), Columns(lines[1]));
    const QJsonObject p = standings[i - 2].toObject();
    const QStringList cells = lines[i].split(' ', Qt::SkipEmptyParts);
    QCOMPARE(cells[0].toInt(), p["rank"].toInt());
    QCOMPARE(cells[1], p["name"].toString());
    QCOMPARE(cells[2].toDouble(), p["points"].toDouble());
    QCOMPARE(cells[5].toInt(), p["losses"].toInt());
    QCOMPARE(cells[6].toDouble(), p["disc_difference"].toDouble());
  }
}

void TestTournament::sameResultsForAnyThreadsAndOrder() {
  const QStringList files{
      Write("a.tbl", DefaultTable()), Write("b.tbl", Table(0)),
      Write("c.tbl", Table(0, [](int s) { return IsCornerSquare(s) ? -50 : s; })),
      Write("d.tbl", Table(0, [](int s) { return (s % 8) * 10; }))};
  auto run = [&](const QStringList& in, const QString& threads) {
    const QString tag = "t" + threads + "-" + QString::number(in.size()) + in.first().right(5);
    const QByteArray json =
        Ok(QStringList{"tournament"} + in +
           QStringList{"--with-levels", "--games", "30", "--seed", "99", "--threads", threads,
                       "--json", "--csv", dir_.filePath(tag + ".csv"), "--html",
                       dir_.filePath(tag + ".html")});
    QFile csv(dir_.filePath(tag + ".csv")), html(dir_.filePath(tag + ".html"));
    csv.open(QIODevice::ReadOnly);
    html.open(QIODevice::ReadOnly);
    return json + csv.readAll() + html.readAll();
  };
  const QByteArray one = run(files, "1");
  QVERIFY(one.size() > 1000);
  QCOMPARE(run(files, "2"), one);
  QCOMPARE(run(files, "3"), one);
  // Another order of the files: the same figures for every player and pairing.
  QStringList reversed = files;
  std::reverse(reversed.begin(), reversed.end());
  const QJsonObject a =
      QJsonDocument::fromJson(Ok(QStringList{"tournament"} + files +
                                 QStringList{"--games", "30", "--seed", "99", "--json"}))
          .object();
  const QJsonObject b =
      QJsonDocument::fromJson(Ok(QStringList{"tournament"} + reversed +
                                 QStringList{"--games", "30", "--seed", "99", "--json"}))
          .object();
  QCOMPARE(StandingsByName(b), StandingsByName(a));
  for (const QJsonValue& v : a["pairings"].toArray()) {
    const QJsonObject p = v.toObject();
    QCOMPARE(PairingOf(b, p["black"].toString(), p["white"].toString()), p);
  }
  // Another seed gives other games.
  QVERIFY(Ok(QStringList{"tournament"} + files +
             QStringList{"--games", "30", "--seed", "100", "--json"}) !=
          Ok(QStringList{"tournament"} + files +
             QStringList{"--games", "30", "--seed", "99", "--json"}));
}

void TestTournament::refused_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<int>("status");
  QTest::addColumn<QStringList>("messages");
  // Files refused before any game: the CSV file is never written.
  QTest::newRow("missing file") << QStringList{"@dir/none.tbl"} << 1
                                << QStringList{"1 file is refused, nothing was played",
                                               "none.tbl: cannot read the file: No such file"};
  QTest::newRow("directory") << QStringList{"@dir/folder.tbl"} << 1
                             << QStringList{"folder.tbl: cannot read the file: it is a directory"};
  QTest::newRow("pipe") << QStringList{"@dir/pipe.tbl"} << 1
                        << QStringList{"pipe.tbl: it is not a regular file"};
  QTest::newRow("short") << QStringList{"@dir/short.tbl"} << 1
                         << QStringList{"short.tbl: value 11 is missing or not a 32-bit integer"};
  QTest::newRow("letters") << QStringList{"@dir/letters.tbl"} << 1
                           << QStringList{"letters.tbl: value 3 is missing"};
  QTest::newRow("empty") << QStringList{"@dir/empty.tbl"} << 1
                         << QStringList{"empty.tbl: value 1 is missing"};
  QTest::newRow("beyond 32 bits") << QStringList{"@dir/big.tbl"} << 1
                                  << QStringList{"big.tbl: value 64 is missing"};
  QTest::newRow("huge file") << QStringList{"@dir/huge.tbl"} << 1
                             << QStringList{
                                    "huge.tbl: cannot read the file: it is larger than 1024 KB"};
  QTest::newRow("every bad file named")
      << QStringList{"@dir/short.tbl", "@dir/pipe.tbl", "@dir/empty.tbl"} << 1
      << QStringList{"3 files are refused", "short.tbl: value 11", "pipe.tbl: it is not",
                     "empty.tbl: value 1"};
  // The command line.
  QTest::newRow("one player") << QStringList{} << 2
                              << QStringList{"a tournament needs at least two players"};
  QTest::newRow("odd games") << QStringList{"@dir/b.tbl", "--games", "5"} << 1
                             << QStringList{"number of games 5 is odd"};
  QTest::newRow("no games") << QStringList{"@dir/b.tbl", "--games", "0"} << 1
                            << QStringList{"number of games 0 is out of range (2 to 1000000)"};
  QTest::newRow("no threads") << QStringList{"@dir/b.tbl", "--threads", "0"} << 1
                              << QStringList{"number of threads 0 is out of range (1 to 256)"};
  QTest::newRow("html over a table")
      << QStringList{"@dir/b.tbl", "--html", "@dir/good.tbl"} << 1
      << QStringList{"good.tbl: is the weight table", "would overwrite it"};
  QTest::newRow("html onto a pipe") << QStringList{"@dir/b.tbl", "--html", "@dir/pipe.tbl"} << 1
                                    << QStringList{"pipe.tbl: is not a regular file"};
  QTest::newRow("no such folder") << QStringList{"@dir/b.tbl", "--html", "@dir/no/page.html"} << 1
                                  << QStringList{"the folder", "does not exist"};
}

void TestTournament::refused() {
  QFETCH(QStringList, args);
  QFETCH(int, status);
  QFETCH(QStringList, messages);
  QVERIFY(!Write("good.tbl", DefaultTable()).isEmpty());
  QVERIFY(!Write("b.tbl", Table(0)).isEmpty());
  QVERIFY(!Write("short.tbl", " 1 2 3 4 5 6 7 8 9 10\r\n").isEmpty());
  QVERIFY(!Write("letters.tbl", " 1 2 x 4\r\n").isEmpty());
  QVERIFY(!Write("empty.tbl", "").isEmpty());
  QVERIFY(!Write("big.tbl", QByteArray(" 0").repeated(63) + " 2147483648").isEmpty());
  QVERIFY(QDir(dir_.path()).mkpath("folder.tbl"));
  if (!QFile::exists(dir_.filePath("pipe.tbl")))
    QCOMPARE(mkfifo(QFile::encodeName(dir_.filePath("pipe.tbl")).constData(), 0600), 0);
  {
    QFile huge(dir_.filePath("huge.tbl"));  // 64 good values, then a sparse tail
    QVERIFY(huge.open(QIODevice::WriteOnly));
    QVERIFY(huge.write(Table(0)) > 0 && huge.resize(3000000));
  }
  const QString csv = dir_.filePath("never.csv");
  QFile::remove(csv);
  args = QStringList{"tournament", "@dir/good.tbl"} + args + QStringList{"--csv", csv};
  args.replaceInStrings("@dir", dir_.path());
  const Run r = RunCli(args);
  QCOMPARE(r.status, status);
  QVERIFY2(r.out.isEmpty(), r.out.data());
  for (const QString& m : messages) QVERIFY2(QString::fromUtf8(r.err).contains(m), r.err.data());
  QVERIFY(!QFile::exists(csv));
  // Nothing given is changed: the table stays, the pipe stays a pipe.
  QFile good(dir_.filePath("good.tbl"));
  QVERIFY(good.open(QIODevice::ReadOnly));
  QCOMPARE(good.readAll(), DefaultTable());
  QVERIFY(QFileInfo(dir_.filePath("pipe.tbl")).exists());
  QVERIFY(!QFileInfo(dir_.filePath("pipe.tbl")).isFile());
}

void TestTournament::warnings() {
  // Two pupils called alice in two folders, and carol handing in alice's table.
  const QStringList files{Write("one/alice.tbl", DefaultTable()), Write("two/alice.tbl", Table(0)),
                          Write("carol.TBL", DefaultTable())};
  const Run r = RunCli(QStringList{"tournament"} + files + QStringList{"--games", "2", "--json"});
  QCOMPARE(r.status, 0);
  const QString err = QString::fromUtf8(r.err);
  QVERIFY2(
      err.contains("warning: " + files[0] + " and " + files[1] + " have the same name \"alice\""),
      r.err.data());
  QVERIFY2(err.contains("warning: " + files[0] + " and " + files[2] + " hold the same 64 weights"),
           r.err.data());
  QCOMPARE(err.count("warning"), 2);
  const QJsonArray standings = QJsonDocument::fromJson(r.out).object()["standings"].toArray();
  QStringList names;
  for (const QJsonValue& v : standings) names << v.toObject()["name"].toString();
  names.sort();
  QCOMPARE(names, (QStringList{"alice", "alice", "carol"}));
}

// Names that JSON must escape, and names that no report can show as they
// are: a control character and a Shift-JIS file name whose bytes are not
// UTF-8 both become U+FFFD. The output still parses, with each name read back.
// With too little address space for the stacks of 64 threads, the
// tournament plays on the threads it could start and gives the same results.
void TestTournament::threadsThatCannotStart() {
  const QStringList files{Write("a.tbl", DefaultTable()), Write("b.tbl", Table(3)),
                          Write("c.tbl", Table(-7))};
  const QStringList args =
      QStringList{"tournament"} + files + QStringList{"--games", "20", "--seed", "9"};
  const QByteArray expected = Ok(args + QStringList{"--threads", "1"});
  QProcess sh;
  sh.start(
      "/bin/sh",
      QStringList{"-c", "ulimit -v 100000; exec \"$0\" \"$@\" --threads 64", RANVEL_CLI} + args);
  QVERIFY(sh.waitForFinished(60000));
  const QByteArray err = sh.readAllStandardError();
  if (sh.exitCode() == 127 || err.contains("Sanitizer"))
    QSKIP("the tool does not load within the address space limit in this build");
  QVERIFY2(sh.exitStatus() == QProcess::NormalExit && sh.exitCode() == 0, err.constData());
  QCOMPARE(sh.readAllStandardOutput(), expected);
}

void TestTournament::jsonNames() {
  QVERIFY(!Write("names/say \"hi\\\".tbl", Table(0)).isEmpty());
  QVERIFY(!Write("names/tab\there.tbl", Table(1)).isEmpty());
  const QByteArray sjis = QFile::encodeName(dir_.filePath("names")) + "/\x91\xce.tbl";
  FILE* raw = std::fopen(sjis.constData(), "wb");
  QVERIFY(raw);
  const QByteArray table = DefaultTable();
  std::fwrite(table.constData(), 1, size_t(table.size()), raw);
  std::fclose(raw);
  // QProcess passes arguments as UTF-8; the shell's glob passes the raw bytes.
  QProcess sh;
  sh.setWorkingDirectory(dir_.filePath("names"));
  sh.start("/bin/sh", {"-c", "\"$0\" tournament *.tbl --games 2 --seed 1 --json", RANVEL_CLI});
  QVERIFY(sh.waitForFinished(60000));
  ::unlink(sjis.constData());  // QTemporaryDir can't name it to remove it
  QCOMPARE(sh.exitCode(), 0);
  const QByteArray out = sh.readAllStandardOutput();
  QJsonParseError error;
  const QJsonObject o = QJsonDocument::fromJson(out, &error).object();
  QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
  const QString bad(QChar::ReplacementCharacter);
  QCOMPARE(StandingsByName(o).keys(),
           (QStringList{"say \"hi\\\"", "tab" + bad + "here", bad + bad}));
}

void TestTournament::reports() {
  // Names that a spreadsheet, a CSV reader and a web page each take for more
  // than a name.
  const QStringList files{Write("=SUM(A1).tbl", Table(5)), Write("a,\"b\".tbl", Table(0)),
                          Write("<b>&amp.tbl", DefaultTable())};
  const QString csvPath = dir_.filePath("out.csv"), htmlPath = dir_.filePath("out.html");
  const QJsonObject o =
      QJsonDocument::fromJson(Ok(QStringList{"tournament"} + files +
                                 QStringList{"--with-levels", "--games", "10", "--seed", "3",
                                             "--json", "--csv", csvPath, "--html", htmlPath}))
          .object();
  QFile csvFile(csvPath), htmlFile(htmlPath);
  QVERIFY(csvFile.open(QIODevice::ReadOnly) && htmlFile.open(QIODevice::ReadOnly));
  const QByteArray csv = csvFile.readAll();
  QVERIFY(csv.startsWith("\xEF\xBB\xBFrank,name,points,wins,draws,losses,disc_difference,"));
  QVERIFY(csv.endsWith("\r\n"));
  const QList<QByteArray> rows = csv.trimmed().split('\n');
  QCOMPARE(rows.size(), 1 + 7);
  for (const QByteArray& row : rows) {
    QVERIFY(row.endsWith('\r') || row == rows.last());
    QCOMPARE(
        QString::fromUtf8(row).remove(QRegularExpression("\"[^\"]*(\"\"[^\"]*)*\"")).count(','),
        7 + 7 - 1);
  }
  QVERIFY(csv.contains(",'=SUM(A1),"));
  QVERIFY(csv.contains(",\"a,\"\"b\"\"\","));
  QVERIFY(csv.contains(",初段,"));

  const QString html = QString::fromUtf8(htmlFile.readAll());
  QVERIFY(html.contains("&lt;b&gt;&amp;amp"));
  QVERIFY(!html.contains("<b>&amp"));
  // Self-contained: nothing that a browser would fetch.
  for (const char* reference : {"http:", "https:", "src=", "href=", "url(", "@import", "<script",
                                "<link", "<img", "<iframe", "<object"})
    QVERIFY2(!html.contains(reference, Qt::CaseInsensitive), reference);
  // The three tables and the level 初段 are drawn as 8 x 8 boards; the other
  // levels, which have no table, are described.
  QCOMPARE(html.count("<svg class=\"board\""), 4);
  QCOMPARE(html.count("<rect "), 4 * 64);
  QVERIFY(
      html.contains("評価値表なし: 隅に置けるなら隅を取り、取れなければほかのマスから選びます。"));
  QVERIFY(html.contains("<p>「初段」にはじめから入っている評価値表です。</p>"));

  // One language for the pupils: the page's texts and figures in Japanese.
  QVERIFY(html.startsWith("<!DOCTYPE html>\n<html lang=\"ja\">"));
  QVERIFY(
      html.contains("<h1>クラスの総当たり戦</h1>\n<p>参加者 7、どの組み合わせも 10 局 "
                    "(黒と白で 5 局ずつ)、乱数の種 3。勝ちは 1 点、引き分けは ½ 点です。"));
  QVERIFY(
      html.contains("<tr><th>順位</th><th>名前</th><th>勝ち点</th><th>勝ち</th>"
                    "<th>引き分け</th><th>負け</th><th>石差</th></tr>"));
  // A cell of the cross table: 名人's results against 一級 with each colour.
  const QJsonObject asBlack = PairingOf(o, "名人", "一級"), asWhite = PairingOf(o, "一級", "名人");
  QVERIFY(html.contains(QString("title=\"黒で %1 勝 %2 分 %3 敗、白で %4 勝 %5 分 %6 敗\"")
                            .arg(asBlack["wins"].toInt())
                            .arg(asBlack["draws"].toInt())
                            .arg(asBlack["losses"].toInt())
                            .arg(asWhite["losses"].toInt())
                            .arg(asWhite["draws"].toInt())
                            .arg(asWhite["wins"].toInt())));
  for (const char* english : {"Round robin", "League table", "Cross table", "No weight table",
                              "as Black", "weights of", "Points"})
    QVERIFY2(!html.contains(english), english);
}

// --csv and --html are written both or neither: when the page can't be
// written (here past a file-size limit that the small CSV file stays under,
// as on a nearly full disk), the CSV file keeps its old text, and no
// temporary file is left.
void TestTournament::reportsAllOrNothing() {
  QTemporaryDir out;
  QVERIFY(out.isValid());
  const QString csvPath = WriteFile(out.filePath("table.csv"), "old csv\r\n");
  const QString htmlPath = WriteFile(out.filePath("page.html"), "old page\n");
  QVERIFY(!csvPath.isEmpty() && !htmlPath.isEmpty());
  const QStringList args{"tournament",
                         Write("a.tbl", DefaultTable()),
                         Write("b.tbl", Table(3)),
                         "--games",
                         "2",
                         "--seed",
                         "1",
                         "--csv",
                         csvPath,
                         "--html",
                         htmlPath};
  QProcess limited;
  limited.setChildProcessModifier([] {
    rlimit r{2000, 2000};
    ::setrlimit(RLIMIT_FSIZE, &r);
  });
  limited.start(RANVEL_CLI, args);
  QVERIFY(limited.waitForFinished(60000));
  QCOMPARE(limited.exitStatus(), QProcess::NormalExit);
  QCOMPARE(limited.exitCode(), 1);
  const QByteArray err = limited.readAllStandardError();
  QVERIFY2(err.contains(QFile::encodeName(htmlPath) + ": cannot write: File too large"),
           err.constData());
  QVERIFY(limited.readAllStandardOutput().isEmpty());
  QFile csv(csvPath), html(htmlPath);
  QVERIFY(csv.open(QIODevice::ReadOnly) && html.open(QIODevice::ReadOnly));
  QCOMPARE(csv.readAll(), QByteArray("old csv\r\n"));
  QCOMPARE(html.readAll(), QByteArray("old page\n"));
  QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden),
           (QStringList{"page.html", "table.csv"}));

  // Without the limit both are replaced (new files: reopened).
  csv.close();
  html.close();
  QVERIFY(!Ok(args).isEmpty());
  QVERIFY(csv.open(QIODevice::ReadOnly) && html.open(QIODevice::ReadOnly));
  QVERIFY(csv.readAll().contains("rank,name,points"));
  QVERIFY(html.readAll().startsWith("<!DOCTYPE html>"));
}

void TestTournament::htmlInChromium() {
  // corners: 100 on the corners, 1 elsewhere; minus: -50 everywhere but the
  // four centre squares (0); zeros: nothing valued at all.
  const QStringList files{
      Write("corners.tbl", Table(1, [](int s) { return IsCornerSquare(s) ? 100 : 1; })),
      Write("minus.tbl",
            Table(0, [](int s) { return s == 27 || s == 28 || s == 35 || s == 36 ? 0 : -50; })),
      Write("zeros.tbl", Table(0))};
  const QString html = dir_.filePath("page.html");
  const QByteArray out =
      Ok(QStringList{"tournament"} + files + QStringList{"--games", "10", "--html", html});
  QVERIFY(out.startsWith("Round robin of 3 players"));
  const Page page = RenderInChromium(html, dir_.path());
  QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
  QVERIFY2(page.requests.isEmpty(), qPrintable(page.requests.join(' ')));

  // The largest weight of a table is full red, a negative one of the same
  // size full blue; the grid lines keep every cell its own area.
  const QRgb red = qRgb(192, 32, 24), blue = qRgb(33, 86, 196);
  const int cell = 36;
  const QList<QRect> corners = Areas(page.shot, red, cell * cell / 2);
  QCOMPARE(corners.size(), 4);  // the corners of the corners table, nothing else at full weight
  QList<int> xs, ys;
  for (const QRect& r : corners) {
    QVERIFY2(std::abs(r.width() - cell) <= 2 && std::abs(r.height() - cell) <= 2,
             qPrintable(QString("%1x%2").arg(r.width()).arg(r.height())));
    xs << r.center().x();
    ys << r.center().y();
  }
  std::sort(xs.begin(), xs.end());
  std::sort(ys.begin(), ys.end());
  // Corner cells: two columns and two rows seven cells apart, as on a board.
  QVERIFY(std::abs(xs[0] - xs[1]) <= 1 && std::abs(xs[2] - xs[3]) <= 1);
  QVERIFY(std::abs(ys[0] - ys[1]) <= 1 && std::abs(ys[2] - ys[3]) <= 1);
  QVERIFY2(std::abs(xs[2] - xs[0] - 7 * cell) <= 2, qPrintable(QString::number(xs[2] - xs[0])));
  QVERIFY2(std::abs(ys[2] - ys[0] - 7 * cell) <= 2, qPrintable(QString::number(ys[2] - ys[0])));
  QCOMPARE(Areas(page.shot, blue, cell * cell / 2).size(), 60);

  // The check of the network log does see a page that fetches something.
  const QString fetching = Write("fetching.html",
                                 "<!DOCTYPE html><html><body><img src=\"http://ranvel.invalid/"
                                 "x.png\"></body></html>");
  const Page control = RenderInChromium(fetching, dir_.path());
  QVERIFY2(control.error.isEmpty(), qPrintable(control.error));
  QCOMPARE(control.requests, QStringList{"http://ranvel.invalid/x.png"});
}

QTEST_GUILESS_MAIN(TestTournament)
#include "tst_tournament.moc"
