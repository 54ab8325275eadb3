// The level 2 weight table: the built-in values, the .tbl text format and
// loading and saving .tbl files.
#include <sys/resource.h>

#include <QTest>
#include <climits>
#include <csignal>

#include "ai/weights.h"
#include "game/files.h"
#include "game/weightsfile.h"

namespace {

using Table = QList<int>;  // 64 weights

Table ToTable(const int weights[64]) { return Table(weights, weights + 64); }

Table Defaults() { return ToTable(DefaultWeights); }

// Values different from the built-in ones, to show which entries a load left
// alone.
Table Before() {
  Table t;
  for (int i = 0; i < 64; ++i) t.append(1000 + i);
  return t;
}

// The built-in table as the program writes it.
const char DefaultFile[] =
    " 200 5 30 26 26 30 5 200\r\n"
    " 5 1 10 8 8 10 1 5\r\n"
    " 30 10 16 15 15 16 10 30\r\n"
    " 26 8 15 15 15 15 8 26\r\n"
    " 26 8 15 15 15 15 8 26\r\n"
    " 30 10 16 15 15 16 10 30\r\n"
    " 5 1 10 8 8 10 1 5\r\n"
    " 200 5 30 26 26 30 5 200\r\n";

void WriteRaw(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray ReadRaw(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

}  // namespace

class TestWeights : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void defaultsAreSymmetric();
  void resetRestoresDefaults();
  void saveDefaults();
  void saveNegative();
  void roundTrip();
  void load_data();
  void load();
  void verdict_data();
  void verdict();
  void loadUnopenable_data();
  void loadUnopenable();
  void saveFailure_data();
  void saveFailure();
  void failedWriteKeepsExistingFile();

 private:
  QScopedPointer<QTemporaryDir> dir_;
};

void TestWeights::init() {
  dir_.reset(new QTemporaryDir);
  QVERIFY(dir_->isValid());
}

void TestWeights::defaultsAreSymmetric() {
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      const int w = DefaultWeights[r * 8 + c];
      QVERIFY(w >= 1);
      QCOMPARE(DefaultWeights[r * 8 + (7 - c)], w);
      QCOMPARE(DefaultWeights[(7 - r) * 8 + c], w);
      QCOMPARE(DefaultWeights[c * 8 + r], w);
    }
}

void TestWeights::resetRestoresDefaults() {
  int weights[64];
  for (int& w : weights) w = -1;
  ResetWeights(weights);
  QCOMPARE(ToTable(weights), Defaults());
}

void TestWeights::saveDefaults() {
  int weights[64];
  ResetWeights(weights);
  const QString path = dir_->filePath("default.tbl");
  std::string error;
  QVERIFY(SaveWeightsFile(path.toStdString(), weights, &error));
  const QByteArray bytes = ReadRaw(path);
  QCOMPARE(bytes.left(26), QByteArray(" 200 5 30 26 26 30 5 200\r\n"));
  QCOMPARE(bytes, QByteArray(DefaultFile));
}

void TestWeights::saveNegative() {
  int weights[64];
  ResetWeights(weights);
  weights[0] = -5;
  weights[63] = INT_MIN;
  const std::string text = FormatWeights(weights);
  QVERIFY(text.starts_with(" -5 5 30 26 26 30 5 200\r\n"));
  QVERIFY(text.ends_with(" 200 5 30 26 26 30 5 -2147483648\r\n"));
}

void TestWeights::roundTrip() {
  int saved[64];
  for (int i = 0; i < 64; ++i) saved[i] = (i % 3 ? 1 : -1) * i * 997;
  saved[1] = INT_MAX;
  saved[2] = INT_MIN;
  saved[3] = 0;
  const std::string path = dir_->filePath("round.tbl").toStdString();
  QVERIFY(SaveWeightsFile(path, saved, nullptr));
  int loaded[64];
  ResetWeights(loaded);
  QVERIFY(LoadWeightsFile(path, loaded));
  QCOMPARE(ToTable(loaded), ToTable(saved));
}

// ParseWeights reads each text over Before() as scanf would: the first
// values.size() entries are taken from values, the rest keep their values.
// Loading the file takes it whole (all 64 values) or leaves the table alone.
void TestWeights::load_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<Table>("values");

  QByteArray oneLine, manyLines;
  for (int i = 0; i < 64; ++i) {
    oneLine += ' ' + QByteArray::number(DefaultWeights[i]);
    manyLines += QByteArray::number(DefaultWeights[i]) + (i % 5 ? "\n\n" : "\t \r\n");
  }
  QTest::newRow("saved layout") << QByteArray(DefaultFile) << Defaults();
  QTest::newRow("one line") << oneLine << Defaults();
  QTest::newRow("many lines, mixed white space") << manyLines << Defaults();
  QTest::newRow("text after the 64th value") << QByteArray(DefaultFile) + " 77 junk 5\n"
                                             << Defaults();
  QTest::newRow("ten numbers") << QByteArray("1 2 3 4 5 6 7 8 9 10\n")
                               << Table{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  QTest::newRow("starts with a letter") << QByteArray("x 1 2 3\n") << Table{};
  QTest::newRow("empty file") << QByteArray() << Table{};
  QTest::newRow("white space only") << QByteArray(" \r\n\t") << Table{};
  QTest::newRow("number directly followed by a letter")
      << QByteArray("1 2 3abc 4 5") << Table{1, 2, 3};
  QTest::newRow("minus five") << QByteArray("-5") << Table{-5};
  QTest::newRow("signs") << QByteArray("+7 -0 -12 007") << Table{7, 0, -12, 7};
  QTest::newRow("sign alone") << QByteArray("4 - 5") << Table{4};
  QTest::newRow("sign before a letter") << QByteArray("4 +x") << Table{4};
  QTest::newRow("decimal point stops the reads") << QByteArray("4 2.5 6") << Table{4, 2};
  QTest::newRow("32-bit limits") << QByteArray("2147483647 -2147483648") << Table{INT_MAX, INT_MIN};
  // A number beyond 32 bits fails its read, and every later read with it.
  QTest::newRow("just beyond 32 bits") << QByteArray("1 2147483648 3") << Table{1};
  QTest::newRow("just below 32 bits") << QByteArray("1 -2147483649 3") << Table{1};
  QTest::newRow("far beyond 64 bits") << QByteArray("99999999999999999999999 1") << Table{};
}

void TestWeights::load() {
  QFETCH(QByteArray, file);
  QFETCH(Table, values);
  const Table before = Before();
  Table expected = before;
  for (int i = 0; i < values.size(); ++i) expected[i] = values[i];

  const QString path = dir_->filePath("in.tbl");
  WriteRaw(path, file);
  int weights[64];
  std::copy(before.begin(), before.end(), weights);
  std::string error;
  const bool whole = values.size() == 64;
  QCOMPARE(LoadWeightsFile(path.toStdString(), weights, &error), whole);
  QCOMPARE(ToTable(weights), whole ? expected : before);
  QCOMPARE(error.empty(), whole);

  std::copy(before.begin(), before.end(), weights);
  QCOMPARE(ParseWeights(file.toStdString(), weights), int(values.size()));
  QCOMPARE(ToTable(weights), expected);
}

// What the one reading of a table makes of texts that are not a table: the
// value and the line it names, and what it quotes. Nothing is changed.
void TestWeights::verdict_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<int>("problem");
  QTest::addColumn<int>("value");
  QTest::addColumn<int>("line");
  QTest::addColumn<QByteArray>("text");
  const QByteArray table(DefaultFile);
  auto p = [](TableProblem problem) { return int(problem); };
  QTest::newRow("UTF-8 byte order mark")
      << "\xEF\xBB\xBF" + table << p(TableProblem::None) << 0 << 0 << QByteArray();
  QByteArray utf16;
  for (char c : table) utf16 += QByteArray(1, c) + '\0';
  QTest::newRow("UTF-16 with its mark")
      << "\xFF\xFE" + utf16 << p(TableProblem::Utf16) << 1 << 1 << QByteArray();
  QTest::newRow("UTF-16 without a mark")
      << utf16 << p(TableProblem::Utf16) << 1 << 1 << QByteArray();
  QTest::newRow("empty file") << QByteArray() << p(TableProblem::Missing) << 1 << 1 << QByteArray();
  QTest::newRow("63 values") << table.left(table.lastIndexOf(' ')) << p(TableProblem::Missing) << 64
                             << 8 << QByteArray();
  QTest::newRow("commas") << QByteArray("1,2,3,4") << p(TableProblem::NotInteger) << 2 << 1
                          << QByteArray(",2,3,4");
  QTest::newRow("comment on the first line")
      << "# pupil 12\r\n" + table << p(TableProblem::NotInteger) << 1 << 1 << QByteArray("#");
  QTest::newRow("full-width digits on line 2")
      << QByteArray(" 1 2 3 4 5 6 7 8\n \xEF\xBC\x91\xEF\xBC\x92 3") << p(TableProblem::NotInteger)
      << 9 << 2 << QByteArray("\xEF\xBC\x91\xEF\xBC\x92");
  QTest::newRow("20 digits at value 10")
      << QByteArray("1 2 3 4 5 6 7 8\r\n9 12345678901234567890 11") << p(TableProblem::OutOfRange)
      << 10 << 2 << QByteArray("1234567890123456...");
  QTest::newRow("number followed by a letter")
      << QByteArray("1 2 3abc 4") << p(TableProblem::NotInteger) << 4 << 1 << QByteArray("abc");
  // A long word is cut before a UTF-8 sequence that would not fit.
  QTest::newRow("long word") << QByteArray("1 abcdefghijklmno\xE3\x81\x82")
                             << p(TableProblem::NotInteger) << 2 << 1
                             << QByteArray("abcdefghijklmno...");
}

void TestWeights::verdict() {
  QFETCH(QByteArray, file);
  QFETCH(int, problem);
  QFETCH(int, value);
  QFETCH(int, line);
  QFETCH(QByteArray, text);
  const Table before = Before();
  int weights[64];
  std::copy(before.begin(), before.end(), weights);
  const TableVerdict v = ReadWeightsTable(file.toStdString(), weights);
  QCOMPARE(int(v.problem), problem);
  QCOMPARE(v.value, value);
  QCOMPARE(v.line, line);
  QCOMPARE(QByteArray::fromStdString(v.text), text);
  QCOMPARE(ToTable(weights), v.ok() ? Defaults() : before);
  // The window's message names the value and line, or UTF-16.
  const QString message = QString::fromStdString(JapaneseText(v));
  QCOMPARE(message.isEmpty(), v.ok());
  if (v.problem == TableProblem::NotInteger || v.problem == TableProblem::OutOfRange)
    QVERIFY2(message.startsWith(QStringLiteral("%1 行目の %2 個目の値").arg(line).arg(value)),
             qPrintable(message));
  if (v.problem == TableProblem::Utf16) QVERIFY(message.contains(QStringLiteral("UTF-16")));
}

void TestWeights::loadUnopenable_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("missing file") << "missing.tbl";
  QTest::newRow("missing directory") << "nowhere/in.tbl";
  QTest::newRow("a directory") << ".";
}

void TestWeights::loadUnopenable() {
  QFETCH(QString, name);
  const Table before = Before();
  int weights[64];
  std::copy(before.begin(), before.end(), weights);
  QVERIFY(!LoadWeightsFile(dir_->filePath(name).toStdString(), weights));
  QCOMPARE(ToTable(weights), before);
}

// Saves that fail even for root, which ignores file permissions: a path
// under a regular file (ENOTDIR), a path in a directory that doesn't exist,
// and a path that is an existing directory (which can't be replaced by a
// file). Each reports failure with a reason and leaves what was there.
void TestWeights::saveFailure_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("parent is a regular file") << "plain.txt/out.tbl";
  QTest::newRow("missing directory") << "nowhere/out.tbl";
  QTest::newRow("target is a directory") << "sub";
}

void TestWeights::saveFailure() {
  QFETCH(QString, name);
  WriteRaw(dir_->filePath("plain.txt"), "old\n");
  QVERIFY(QDir(dir_->path()).mkdir("sub"));
  WriteRaw(dir_->filePath("sub/keep.txt"), "kept\n");

  int weights[64];
  ResetWeights(weights);
  std::string error;
  QVERIFY(!SaveWeightsFile(dir_->filePath(name).toStdString(), weights, &error));
  QVERIFY(!error.empty());
  QCOMPARE(ReadRaw(dir_->filePath("plain.txt")), QByteArray("old\n"));
  QCOMPARE(ReadRaw(dir_->filePath("sub/keep.txt")), QByteArray("kept\n"));
  QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
           QStringList({"plain.txt", "sub"}));
}

// A save that fails part way (as on a full disk) leaves the earlier file as
// it was. Root is not exempt from the file size limit, so a limit below the
// size of a table makes the write fail after the first bytes.
void TestWeights::failedWriteKeepsExistingFile() {
  const QString path = dir_->filePath("old.tbl");
  WriteRaw(path, DefaultFile);

  int weights[64];
  for (int i = 0; i < 64; ++i) weights[i] = -1000000 - i;  // about 600 bytes

  rlimit saved{};
  QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 100;
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // fail with EFBIG instead
  QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const bool ok = SaveWeightsFile(path.toStdString(), weights, &error);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  QVERIFY(!ok);
  QVERIFY(!error.empty());
  QCOMPARE(ReadRaw(path), QByteArray(DefaultFile));
  QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
           QStringList({"old.tbl"}));

  // Without the limit the same save succeeds and replaces the file.
  QVERIFY(SaveWeightsFile(path.toStdString(), weights, &error));
  QCOMPARE(ReadRaw(path), QByteArray(FormatWeights(weights).c_str()));
}

QTEST_APPLESS_MAIN(TestWeights)
#include "tst_weights.moc"
