// ranvel-train run as a process (RANVEL_TRAIN, set by CMake): a command line
// it must refuse is refused before any work, with a message naming the
// option, and leaves the old output file as it was; weights that learnt
// nothing are never written; running out of memory ends in a message, never
// an abort.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "analysis/patterneval.h"

namespace {

// Runs the trainer as a child process inside a temporary folder and judges it from outside: by
// exit status, by what it writes to standard error and by the state of the folder afterwards. The
// fixture lays out the same small inputs before each test, Start runs the program there, and the
// file helpers prepare and inspect the folder. One table of bad command lines drives the refusal
// test; the other two tests cover a run that must succeed and one that exhausts its memory.
struct Run {
  int status = -1;  // -1 when it did not end normally within the time
  QByteArray err;
};

// Runs program with args in folder; through /bin/sh when a shell line comes
// first (for a limit set by ulimit).
Run Start(const QString& folder, const QStringList& args, const QString& shell = {}) {
  QProcess p;
  p.setWorkingDirectory(folder);
  // With sh -c, the first argument after the command text becomes $0 and the others "$@", so the
  // arguments reach the program unsplit and need no quoting. exec puts the program in the shell's
  // own process: the ulimit stays in force, and the exit status, a crash or kill() concern the
  // program and not a shell around it.
  if (shell.isEmpty())
    p.start(QStringLiteral(RANVEL_TRAIN), args);
  else
    p.start("/bin/sh", QStringList{"-c", shell + "; exec \"$0\" \"$@\"", RANVEL_TRAIN} + args);
  Run r;
  // A program that can't be started, one still running after two minutes and one ended by a signal
  // all come here. They return the default status -1, which no test expects, and an empty err.
  if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) {
    p.kill();
    p.waitForFinished();
    return r;
  }
  r.status = p.exitCode();
  r.err = p.readAllStandardError();
  return r;
}

// Replaces what the file held; a short or failed write counts as false. The file is closed on
// return, before a child process looks at it.
bool Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The placeholder differs from kOld, so a vanished or unreadable old.bin fails the comparison.
QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// System is needed for the named pipe to be listed, Hidden for a leftover dot file to be noticed.
// Sorting by name makes two listings comparable with ==.
QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

const QByteArray kOld = "the weights of an earlier run";

}  // namespace

class TestTrainCli : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test function and again before each row of refusals_data, so no
  // row sees what an earlier one left behind.
  void init() {
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    QVERIFY(Write(dir->filePath("old.bin"), kOld));
    QVERIFY(QDir(dir->path()).mkdir("adir"));
    // Nothing ever opens the other end of this pipe. A program that simply opened it for writing
    // would block until Start gives up, and the row would fail with status -1.
    QCOMPARE(::mkfifo(dir->filePath("fifo").toLocal8Bit().constData(), 0600), 0);
    QVERIFY(Write(dir->filePath("empty.bin"), {}));
    // One kept position without a label: the opening, 60 empty squares.
    QByteArray opening(17, '\0');
    // A record is 17 bytes: the mover's discs in bytes 0 to 7, the opponent's in 8 to 15, lowest
    // byte first, then the label. Bytes 3 and 4 thus give 0x0000000810000000, the same board that
    // heldout.txt spells in hexadecimal.
    opening[3] = 0x10, opening[4] = 0x08, opening[11] = 0x08, opening[12] = 0x10;
    // Disc differences run from -64 to 64, so -128 can't be a real label and marks its absence.
    opening[16] = char(-128);
    QVERIFY(Write(dir->filePath("opening.bin"), opening));
    QVERIFY(Write(dir->filePath("heldout.txt"), "0000000810000000 0000001008000000 0\n"));
    QVERIFY(Write(dir->filePath("junk.txt"), "not held-out positions\n"));
  }

  // Each row streams its values in the order of the columns. Status 2 stands for a command line
  // that is wrong in itself, 1 for files or weights that turn out unusable. The message is a
  // fragment to be found in the error output.
  void refusals_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Valid beginnings, to which most rows add a single fault. Both name the existing old.bin as
    // output, so a refusal that came too late would show in its contents.
    const QStringList train{"--out", "old.bin", "--size", "tiny"};
    const QStringList refit{"--refit", "opening.bin", "--out", "old.bin", "--size", "tiny"};
    // Numbers: whole (or finite), in range.
    QTest::newRow("iterations not a number")
        << train + QStringList{"--iterations", "abc"} << 2 << "--iterations abc: expected";
    QTest::newRow("iterations 1e9") << train + QStringList{"--iterations", "1e9"} << 2
                                    << "--iterations 1e9: expected a whole number from 1 to";
    QTest::newRow("iterations too many")
        << train + QStringList{"--iterations", "1000000000"} << 2 << "--iterations 1000000000";
    QTest::newRow("stages 0") << refit + QStringList{"--stages", "0"} << 2
                              << "--stages 0: expected a whole number from 1 to 15";
    QTest::newRow("stages 99") << refit + QStringList{"--stages", "99"} << 2 << "--stages 99";
    QTest::newRow("rounds 0") << refit + QStringList{"--rounds", "0"} << 2 << "--rounds 0";
    QTest::newRow("lambda inf") << train + QStringList{"--lambda", "inf"} << 2
                                << "--lambda inf: expected a number from 0 to";
    // Comparisons with nan are false, so a check written as "below the minimum or above the
    // maximum" would let it through.
    QTest::newRow("lambda nan") << train + QStringList{"--lambda", "nan"} << 2 << "--lambda nan";
    QTest::newRow("lambda negative") << train + QStringList{"--lambda", "-5"} << 2 << "--lambda -5";
    QTest::newRow("lambda with junk")
        << train + QStringList{"--lambda", "4x"} << 2 << "--lambda 4x";
    QTest::newRow("seed not a number") << train + QStringList{"--seed", "abc"} << 2 << "--seed abc";
    QTest::newRow("seed negative") << train + QStringList{"--seed", "-1"} << 2 << "--seed -1";
    // This is exactly 2^64, one more than an unsigned 64-bit number holds.
    QTest::newRow("seed past 2^64")
        << train + QStringList{"--seed", "18446744073709551616"} << 2 << "--seed 1844";
    QTest::newRow("threads 0") << train + QStringList{"--threads", "0"} << 2 << "--threads 0";
    QTest::newRow("threads 5000") << train + QStringList{"--threads", "5000"} << 2
                                  << "--threads 5000: expected a whole number from 1 to 64";
    QTest::newRow("games 2000000000")
        << QStringList{"--keep", "x.bin", "--games", "2000000000", "--size", "tiny"} << 2
        << "--games 2000000000";
    QTest::newRow("count with junk")
        << QStringList{"--heldout", "x.txt", "--count", "2x"} << 2 << "--count 2x";
    QTest::newRow("label depth 11")
        << train + QStringList{"--label-depth", "11"} << 2 << "--label-depth 11";
    QTest::newRow("extra depth -1")
        << train + QStringList{"--extra-depth", "-1"} << 2 << "--extra-depth -1";
    // A game starts with 60 empty squares, so 61 is the first impossible count.
    QTest::newRow("label empties 61")
        << train + QStringList{"--label-empties", "61"} << 2 << "--label-empties 61";
    QTest::newRow("unknown size") << QStringList{"--out", "old.bin", "--size", "huge"} << 2
                                  << "--size huge: expected tiny, default or large";
    // The command line's shape.
    QTest::newRow("unknown option")
        << train + QStringList{"--fast", "1"} << 2 << "unknown option --fast";
    QTest::newRow("missing value") << train + QStringList{"--seed"} << 2 << "--seed needs a value";
    // The extra --out comes first here; the second is the one in train.
    QTest::newRow("given twice") << QStringList{"--out", "x.bin"} + train << 2
                                 << "--out is given twice";
    QTest::newRow("stages without --refit")
        << train + QStringList{"--stages", "3"} << 2 << "--stages has no use";
    QTest::newRow("--out with --heldout")
        << QStringList{"--heldout", "x.txt", "--out", "old.bin"} << 2 << "--out has no use";
    QTest::newRow("nothing to do") << QStringList{} << 2 << "nothing to do";
    // Outputs that can't be written, inputs that can't be read.
    QTest::newRow("out is a folder") << QStringList{"--out", "adir", "--size", "tiny"} << 1
                                     << "cannot write --out adir: it is a directory";
    QTest::newRow("out is a named pipe") << QStringList{"--out", "fifo", "--size", "tiny"} << 1
                                         << "cannot write --out fifo: it is not a regular file";
    QTest::newRow("out in a missing folder")
        << QStringList{"--out", "nodir/x.bin", "--size", "tiny"} << 1
        << "cannot write --out nodir/x.bin: No such file or directory";
    QTest::newRow("keep is a folder") << train + QStringList{"--keep", "adir"} << 1
                                      << "cannot write --keep adir: it is a directory";
    QTest::newRow("heldout is a named pipe")
        << QStringList{"--heldout", "fifo", "--count", "1"} << 1 << "cannot write --heldout fifo";
    QTest::newRow("out is the refit input")
        << QStringList{"--refit", "opening.bin", "--out", "opening.bin", "--size", "tiny"} << 1
        << "--refit and --out name the same file opening.bin";
    QTest::newRow("check not held-out positions")
        << train + QStringList{"--check", "junk.txt"} << 1 << "--check junk.txt: not held-out";
    // Weights that learnt nothing.
    QTest::newRow("no positions") << QStringList{"--refit", "empty.bin", "--out", "old.bin"} << 1
                                  << "--refit empty.bin: holds no positions";
    // opening.bin holds just the opening, which lies outside the single stage fitted, so the fit
    // has nothing to learn from.
    QTest::newRow("no positions in the stages fitted")
        << refit + QStringList{"--stages", "1"} << 1 << "the fit learnt nothing";
  }

  // Each is refused with its status and message; the old output file, the
  // named pipe and the folder are as they were and no file is made.
  void refusals() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    // Taken after init() has filled the folder, so any difference later is the program's doing.
    const QStringList before = Entries(dir->path());
    const Run r = Start(dir->path(), args);
    QCOMPARE(r.status, status);
    QVERIFY2(r.err.contains(message.toUtf8()), r.err.constData());
    QCOMPARE(Read(dir->filePath("old.bin")), kOld);
    QCOMPARE(Entries(dir->path()), before);
    // Entries doesn't descend into folders, so a file made inside adir would escape the comparison
    // above.
    QVERIFY(Entries(dir->filePath("adir")).isEmpty());
    // The listing compares names alone and wouldn't notice a regular file put in the pipe's place.
    // stat tells them apart without opening the pipe, which could block.
    struct stat info {};
    QCOMPARE(::stat(dir->filePath("fifo").toLocal8Bit().constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
  }

  // What the checks let through still runs: positions kept, a refit of
  // them checked against held-out positions, weights that load.
  void keepThenRefit() {
    Run r = Start(dir->path(), {"--keep", "kept.bin", "--games", "20", "--size", "tiny"});
    QVERIFY2(r.status == 0, r.err.constData());
    r = Start(dir->path(), {"--refit", "kept.bin", "--out", "old.bin", "--size", "tiny", "--rounds",
                            "1", "--stages", "2", "--check", "heldout.txt"});
    QVERIFY2(r.status == 0, r.err.constData());
    QVERIFY(r.err.contains("held-out: mean absolute error"));
    // old.bin began as kOld's text, so weights that parse also show that a successful run replaces
    // the old file.
    const QByteArray bytes = Read(dir->filePath("old.bin"));
    std::string error;
    QVERIFY2(PatternEvaluation::Parse(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                      std::size_t(bytes.size()), error),
             error.c_str());
  }

  // Positions more than the memory holds: "out of memory" and status 1,
  // the old file kept.
  void outOfMemory() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer reserves more address space than the limit allows");
#endif
    QFile big(dir->filePath("big.bin"));
    // Sets the length without writing data: 20,000,000 records of 17 bytes, 340,000,000 bytes in
    // all, while the file takes up next to no disk space.
    QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(17LL * 20000000));  // sparse
    big.close();
    // ulimit -v counts in units of 1024 bytes, so the program gets about 205 million bytes of
    // address space, less than the file's length.
    const Run r = Start(dir->path(), {"--refit", "big.bin", "--out", "old.bin", "--size", "tiny"},
                        "ulimit -v 200000");
    // An uncaught std::bad_alloc would abort the program, which Start reports as -1, so status 1
    // shows that the failure was handled.
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains("ranvel-train: out of memory"), r.err.constData());
    QCOMPARE(Read(dir->filePath("old.bin")), kOld);
  }

 private:
  // Replacing or destroying the object deletes its folder with everything in it.
  std::unique_ptr<QTemporaryDir> dir;
};

QTEST_GUILESS_MAIN(TestTrainCli)
#include "tst_traincli.moc"
