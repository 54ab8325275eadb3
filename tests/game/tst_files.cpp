// Reading and writing the game's files under hostile conditions: devices,
// named pipes, huge and endless files, names that are not UTF-8, links,
// permissions, read-only folders, the file-size limit, a full disk, and the
// messages for each cause.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTest>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <thread>

#include "game/files.h"
#include "game/weightsfile.h"

namespace {
QByteArray ReadRaw(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
  return f.readAll();
}

void WriteRaw(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  QVERIFY(f);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Writes total bytes (or endlessly with total < 0) into a named pipe from
// another thread, then closes it. The pipe is opened for reading and writing,
// which doesn't wait for a reader, so the writer is there before the test
// reads; the writes never block for long, so the writer stops when told.
class PipeWriter {
 public:
  PipeWriter(const std::string& path, long long total) : fd_(::open(path.c_str(), O_RDWR)) {
    ::fcntl(fd_, F_SETFL, O_NONBLOCK);
    thread_ = std::thread([this, total] {
      const std::string chunk(4096, '7');
      for (long long sent = 0; !stop_ && (total < 0 || sent < total);) {
        const long long n = total < 0 ? 4096 : std::min<long long>(4096, total - sent);
        const ssize_t w = ::write(fd_, chunk.data(), size_t(n));
        if (w > 0) {
          sent += w;
        } else {
          pollfd p{fd_, POLLOUT, 0};
          ::poll(&p, 1, 50);
        }
      }
      // The reader sees the end of the file once the last writer closes. A
      // pipe that no one holds open loses what it holds, so the writer waits
      // until the reader has taken everything (and so has opened the pipe).
      for (int left = 1; !stop_ && ::ioctl(fd_, FIONREAD, &left) == 0 && left > 0;)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (!stop_) ::close(fd_.exchange(-1));
    });
  }
  ~PipeWriter() {
    stop_ = true;
    thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }

 private:
  std::atomic<int> fd_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
}  // namespace

class TestFiles : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void readRefusals_data();
  void readRefusals();
  void readPipeWithWriter_data();
  void readPipeWithWriter();
  void readNameNotUtf8();
  void weightsRefusal();
  void writeRefusesSpecialFiles_data();
  void writeRefusesSpecialFiles();
  void writeIntoSpecialFiles_data();
  void writeIntoSpecialFiles();
  void writeReplaces_data();
  void writeReplaces();
  void writeFileSizeLimit();
  void writeFullDisk();
  void writeReadOnlyFolder();
  void writeReadOnlyFile();
  void writeRemovesStaleTemporaries();
  void checkWritable_data();
  void checkWritable();
  void messages_data();
  void messages();

 private:
  // Runs WriteFileSafely(path, bytes) in a child process as an ordinary user
  // (root ignores permissions), under a file-size limit when sizeLimit isn't
  // 0. Returns the child's exit status: the FileProblem, plus 16 when the
  // failure is marked direct and its text says so.
  int SaveAsUser(const std::string& path, const std::string& bytes, rlim_t sizeLimit = 0);
  // Runs body in a child process as an ordinary user; its result (0..255),
  // or -1 when there is no user to be or the child did not end normally.
  int AsUser(const std::function<int()>& body);

  std::unique_ptr<QTemporaryDir> dir;
  std::string Path(const char* name) const { return dir->filePath(name).toStdString(); }
};

int TestFiles::SaveAsUser(const std::string& path, const std::string& bytes, rlim_t sizeLimit) {
  return AsUser([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit r{sizeLimit, sizeLimit};
    if (sizeLimit) ::setrlimit(RLIMIT_FSIZE, &r);
    const FileFailure f = WriteFileSafely(path, bytes);
    const bool saysDirect = f.direct && JapaneseText(f).find("直接") != std::string::npos;
    return int(f.problem) + (saysDirect ? 16 : 0);
  });
}

int TestFiles::AsUser(const std::function<int()>& body) {
  uid_t uid = ::getuid();
  if (uid == 0) {
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) return -1;
    uid = nobody->pw_uid;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(uid) != 0)) ::_exit(99);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void TestFiles::init() {
  dir = std::make_unique<QTemporaryDir>();
  QVERIFY(dir->isValid());
}

void TestFiles::readRefusals_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<int>("problem");
  QTest::addColumn<bool>("unopened");
  QTest::newRow("regular file") << "regular" << int(FileProblem::None) << false;
  QTest::newRow("largest allowed") << "at cap" << int(FileProblem::None) << false;
  QTest::newRow("one byte too large") << "over cap" << int(FileProblem::TooLarge) << false;
  QTest::newRow("sparse 16 GB") << "huge" << int(FileProblem::TooLarge) << false;
  QTest::newRow("/dev/zero") << "/dev/zero" << int(FileProblem::NotRegular) << false;
  QTest::newRow("link to /dev/zero") << "link" << int(FileProblem::NotRegular) << false;
  QTest::newRow("/dev/null") << "/dev/null" << int(FileProblem::NotRegular) << false;
  QTest::newRow("named pipe, no writer") << "fifo" << int(FileProblem::NoWriter) << false;
  QTest::newRow("directory") << "dir" << int(FileProblem::NotRegular) << true;
  QTest::newRow("missing") << "missing" << int(FileProblem::NotFound) << true;
}

// Each refusal comes at once: no read of a device, no wait on a pipe, no
// memory spent on a file that is too large.
void TestFiles::readRefusals() {
  QFETCH(QString, kind);
  QFETCH(int, problem);
  QFETCH(bool, unopened);
  std::string path = Path("f.log");
  if (kind == "regular") WriteRaw(path, "2 0\r\n");
  if (kind == "at cap" || kind == "over cap") {
    QFile f(QString::fromStdString(path));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.resize(kMaxFileBytes + (kind == "over cap" ? 1 : 0)));
  }
  if (kind == "huge") {
    WriteRaw(path, "");
    QCOMPARE(::truncate(path.c_str(), 1LL << 34), 0);  // 16 GB of nothing, no disk used
  }
  if (kind.startsWith("/")) path = kind.toStdString();
  if (kind == "link") QCOMPARE(::symlink("/dev/zero", path.c_str()), 0);
  if (kind == "fifo") QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
  if (kind == "dir") path = dir->path().toStdString();
  for (bool pipes : {false, true}) {
    QElapsedTimer t;
    t.start();
    const FileRead r = ReadFileBounded(path, pipes);
    QVERIFY(t.elapsed() < 5000);
    // The window (no pipes) refuses a named pipe whatever is behind it.
    QCOMPARE(int(r.failure.problem),
             kind == "fifo" && !pipes ? int(FileProblem::NotRegular) : problem);
    QCOMPARE(r.unopened, unopened);
    if (problem != int(FileProblem::None)) QVERIFY(r.bytes.empty());
  }
  if (kind == "regular") QCOMPARE(ReadFileBounded(path, false).bytes, std::string("2 0\r\n"));
}

void TestFiles::readPipeWithWriter_data() {
  QTest::addColumn<long long>("total");
  QTest::newRow("a short log") << 300LL;
  QTest::newRow("exactly the cap") << kMaxFileBytes;
  QTest::newRow("endless") << -1LL;
}

// A pipe with a writer (the command line's /dev/stdin or <(...)) is read
// until the writer closes it, but never past the cap; the window takes only
// regular files.
void TestFiles::readPipeWithWriter() {
  QFETCH(long long, total);
  const std::string path = Path("p.log");
  QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
  {
    PipeWriter writer(path, total);
    const FileRead r = ReadFileBounded(path, true);
    if (total < 0) {
      QCOMPARE(int(r.failure.problem), int(FileProblem::TooLarge));
      QVERIFY(r.bytes.empty());
    } else {
      QVERIFY(r.ok());
      QCOMPARE(static_cast<long long>(r.bytes.size()), total);
    }
  }
}

void TestFiles::readNameNotUtf8() {
  // "対局.log" in Shift-JIS, as copied from a Windows PC.
  const std::string path = dir->path().toStdString() + "/\x91\xce\x8b\xc7.log";
  WriteRaw(path, "1 0\r\n");
  const FileRead r = ReadFileBounded(path, false);
  QVERIFY(r.ok());
  QCOMPARE(r.bytes, std::string("1 0\r\n"));
  ::unlink(path.c_str());  // QTemporaryDir can't name it to remove it
}

// The weight editor passes over a file it can't open and names the cause of
// a refusal.
void TestFiles::weightsRefusal() {
  int weights[64] = {};
  std::string reason = "unset";
  QVERIFY(!LoadWeightsFile(Path("missing.tbl"), weights, &reason));
  QVERIFY(reason.empty());
  QVERIFY(!LoadWeightsFile("/dev/zero", weights, &reason));
  QVERIFY(QString::fromStdString(reason).startsWith("普通のファイルではありません"));
  for (int w : weights) QCOMPARE(w, 0);
}

void TestFiles::writeRefusesSpecialFiles_data() {
  QTest::addColumn<QString>("kind");
  QTest::newRow("named pipe") << "fifo";
  QTest::newRow("character device") << "device";
  QTest::newRow("directory") << "dir";
}

// Only a regular file or a new name is written: a device or pipe of that
// name is left as it is (as root, saving to a copy of /dev/null must not
// replace it with a file) and nothing waits for a reader.
void TestFiles::writeRefusesSpecialFiles() {
  QFETCH(QString, kind);
  const std::string path = Path("target.log");
  if (kind == "fifo") QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
  if (kind == "device" && ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
    QSKIP("creating a device node needs root");
  if (kind == "dir") QVERIFY(QDir(dir->path()).mkdir("target.log"));
  struct stat before {};
  QCOMPARE(::stat(path.c_str(), &before), 0);
  const FileFailure f = WriteFileSafely(path, "2 0\r\n");
  QCOMPARE(int(f.problem), int(FileProblem::NotRegular));
  QVERIFY(QString::fromStdString(JapaneseText(f)).contains("普通のファイルではありません"));
  struct stat after {};
  QCOMPARE(::stat(path.c_str(), &after), 0);
  QCOMPARE(after.st_mode, before.st_mode);
  QCOMPARE(after.st_ino, before.st_ino);
  QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
           QStringList{"target.log"});
}

void TestFiles::writeIntoSpecialFiles_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<int>("problem");
  QTest::addColumn<int>("error");
  QTest::newRow("/dev/null") << "/dev/null" << int(FileProblem::None) << 0;
  QTest::newRow("/dev/full") << "/dev/full" << int(FileProblem::NoSpace) << ENOSPC;
  QTest::newRow("named pipe with a reader") << "fifo" << int(FileProblem::None) << 0;
  QTest::newRow("directory") << "dir" << int(FileProblem::NotRegular) << EISDIR;
}

// A command's output goes into a device or pipe as a shell redirection
// would; a folder is still refused.
void TestFiles::writeIntoSpecialFiles() {
  QFETCH(QString, kind);
  QFETCH(int, problem);
  QFETCH(int, error);
  std::string path = kind.startsWith("/") ? kind.toStdString() : Path("out");
  if (kind == "dir") QVERIFY(QDir(dir->path()).mkdir("out"));
  std::string heard;
  std::thread reader;
  if (kind == "fifo") {
    QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
    reader = std::thread([&] {
      const int fd = ::open(path.c_str(), O_RDONLY);
      char buffer[256];
      for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) heard.append(buffer, size_t(n));
      ::close(fd);
    });
  }
  const FileFailure f = WriteFileSafely(path, "<svg/>\n", SpecialTarget::WriteInto);
  if (reader.joinable()) reader.join();
  QCOMPARE(int(f.problem), problem);
  QCOMPARE(f.error, error);
  if (kind == "fifo") QCOMPARE(heard, std::string("<svg/>\n"));
}

void TestFiles::writeReplaces_data() {
  QTest::addColumn<QString>("kind");
  QTest::newRow("new file") << "new";
  QTest::newRow("existing file") << "existing";
  QTest::newRow("link to a file") << "link";
  QTest::newRow("link to a missing file") << "dangling";
  QTest::newRow("link to a relative link") << "chain";
}

// A save replaces the file with a new one (a new inode, so a reader of the
// old file is never shown half of the new) that keeps the old file's
// permissions; a link is followed and stays a link; nothing else is left in
// either folder.
void TestFiles::writeReplaces() {
  QFETCH(QString, kind);
  QVERIFY(QDir(dir->path()).mkdir("sub"));
  const std::string target = Path("sub/game.log");
  const bool existed = kind == "existing" || kind == "link" || kind == "chain";
  if (existed) {
    WriteRaw(target, "1 0\r\n");
    QCOMPARE(::chmod(target.c_str(), 0640), 0);
  }
  std::string path = target;
  if (kind == "link" || kind == "dangling") {
    path = Path("link.log");
    QCOMPARE(::symlink("sub/game.log", path.c_str()), 0);
  }
  if (kind == "chain") {
    path = Path("link.log");
    QCOMPARE(::symlink("game.log", Path("sub/mid.log").c_str()), 0);
    QCOMPARE(::symlink("sub/mid.log", path.c_str()), 0);
  }
  struct stat before {};
  if (existed) QCOMPARE(::stat(target.c_str(), &before), 0);
  const mode_t mask = ::umask(022);
  const FileFailure f = WriteFileSafely(path, "2 0\r\n");
  ::umask(mask);
  QVERIFY2(!f, JapaneseText(f).c_str());
  QCOMPARE(ReadRaw(QString::fromStdString(target)), QByteArray("2 0\r\n"));
  struct stat after {};
  QCOMPARE(::lstat(target.c_str(), &after), 0);
  QVERIFY(S_ISREG(after.st_mode));
  QCOMPARE(after.st_mode & 0777, existed ? 0640u : 0644u);
  if (existed) QVERIFY(after.st_ino != before.st_ino);
  struct stat link {};
  QCOMPARE(::lstat(path.c_str(), &link), 0);
  QCOMPARE(S_ISLNK(link.st_mode), path != target);
  const auto entries = [](const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
  };
  QCOMPARE(entries(dir->filePath("sub")),
           kind == "chain" ? QStringList({"game.log", "mid.log"}) : QStringList{"game.log"});
  QCOMPARE(entries(dir->path()),
           path == target ? QStringList{"sub"} : QStringList({"link.log", "sub"}));
}

// With SIGXFSZ ignored (as both programs do), a save past the file-size limit
// fails with a message and keeps the old file.
void TestFiles::writeFileSizeLimit() {
  const std::string path = Path("old.log");
  WriteRaw(path, "1 0\r\n");
  rlimit saved{};
  QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 20;
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
  const FileFailure f = WriteFileSafely(path, std::string(100, ' '));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  QCOMPARE(int(f.problem), int(FileProblem::TooLarge));
  QCOMPARE(f.direct, false);
  const QString text = QString::fromStdString(JapaneseText(f));
  QVERIFY2(text.startsWith("ファイルが大きすぎます。") && text.contains("File too large"),
           qPrintable(text));
  QCOMPARE(ReadRaw(QString::fromStdString(path)), QByteArray("1 0\r\n"));
}

// On a full disk the save fails with the disk's message, the old file stays
// and the temporary file is gone. The disk is a small file system mounted in
// a child process's own user and mount namespaces, so no privilege is needed
// where the system allows them.
void TestFiles::writeFullDisk() {
  const std::string folder = Path("disk");
  QVERIFY(QDir(dir->path()).mkdir("disk"));
  const uid_t uid = ::getuid();
  const gid_t gid = ::getgid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    auto put = [](const char* file, const std::string& text) {
      const int fd = ::open(file, O_WRONLY);
      const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
      if (fd >= 0) ::close(fd);
      return ok;
    };
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !put("/proc/self/setgroups", "deny") ||
        !put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1") ||
        ::mount("ranvel", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
      ::_exit(77);
    const std::string path = folder + "/old.log";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0 || ::write(fd, "1 0\r\n", 5) != 5 || ::close(fd) != 0) ::_exit(98);
    const FileFailure f = WriteFileSafely(path, std::string(1 << 20, ' '));
    if (f.problem != FileProblem::NoSpace || f.direct ||
        JapaneseText(f).rfind("ディスクの空きが足りません。", 0) != 0)
      ::_exit(1);
    std::string kept(16, '\0');
    const int in = ::open(path.c_str(), O_RDONLY);
    kept.resize(size_t(std::max<ssize_t>(0, ::read(in, kept.data(), kept.size()))));
    ::close(in);
    if (kept != "1 0\r\n") ::_exit(2);
    DIR* listing = ::opendir(folder.c_str());
    int others = 0;
    while (const dirent* e = ::readdir(listing))
      others += std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..") &&
                std::strcmp(e->d_name, "old.log");
    ::closedir(listing);
    ::_exit(others == 0 ? 0 : 3);
  }
  int status = 0;
  QCOMPARE(::waitpid(pid, &status, 0), pid);
  QVERIFY(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) QSKIP("no user namespace to mount a small file system in");
  QCOMPARE(WEXITSTATUS(status), 0);
}

// A writable file in a folder that can't take the temporary file is written
// over in place; if that write fails too, the message says the file was
// written directly.
void TestFiles::writeReadOnlyFolder() {
  if (::getuid() == 0 && !::getpwnam("nobody")) QSKIP("no user nobody to drop to");
  const QString folder = dir->filePath("ro");
  QVERIFY(QDir(dir->path()).mkdir("ro"));
  const std::string path = (folder + "/game.log").toStdString();
  WriteRaw(path, "old old old old old\r\n");
  QCOMPARE(::chmod(dir->path().toLocal8Bit().constData(), 0755), 0);
  QCOMPARE(::chmod(path.c_str(), 0666), 0);
  QCOMPARE(::chmod(folder.toLocal8Bit().constData(), 0555), 0);
  QCOMPARE(SaveAsUser(path, "1 0\r\n"), int(FileProblem::None));
  QCOMPARE(ReadRaw(QString::fromStdString(path)), QByteArray("1 0\r\n"));
  QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
           QStringList{"game.log"});
  QCOMPARE(SaveAsUser(path, std::string(100, ' '), 10), int(FileProblem::TooLarge) + 16);
  ::chmod(folder.toLocal8Bit().constData(), 0755);
}

// A file its owner made read-only is refused, although the folder would let
// a new file take its place.
void TestFiles::writeReadOnlyFile() {
  if (::getuid() == 0 && !::getpwnam("nobody")) QSKIP("no user nobody to drop to");
  const std::string path = Path("kept.log");
  WriteRaw(path, "1 0\r\n");
  QCOMPARE(::chmod(dir->path().toLocal8Bit().constData(), 0777), 0);
  QCOMPARE(::chmod(path.c_str(), 0444), 0);
  QCOMPARE(SaveAsUser(path, "2 0\r\n"), int(FileProblem::NoPermission));
  QCOMPARE(ReadRaw(QString::fromStdString(path)), QByteArray("1 0\r\n"));
  QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
           QStringList{"kept.log"});
}

// A save removes the temporary files that killed saves of the same file
// left beside it, and nothing else: not those of a live process (its own
// included), not those of another file, not names of another pattern.
void TestFiles::writeRemovesStaleTemporaries() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  QVERIFY(child > 0);
  QCOMPARE(::waitpid(child, nullptr, 0), child);  // child is now a pid nobody has
  const std::string dead = std::to_string(child), self = std::to_string(::getpid());
  const std::string stale = "t.tbl." + dead + "-0.tmp";
  const QStringList kept{QString::fromStdString("t.tbl." + self + "-7.tmp"),
                         "t.tbl.1-3.tmp",
                         QString::fromStdString("t.tbl." + dead + "-x.tmp"),
                         QString::fromStdString("u.tbl." + dead + "-0.tmp"),
                         QString::fromStdString("t.tbl." + dead + "-0.tmp.bak"),
                         QString::fromStdString("xt.tbl." + dead + "-0.tmp")};
  WriteRaw(Path(stale.c_str()), "half");
  for (const QString& name : kept) WriteRaw(Path(name.toUtf8().constData()), "keep");
  const std::string folder = "t.tbl." + dead + "-1.tmp";
  QVERIFY(QDir(dir->path()).mkdir(QString::fromStdString(folder)));

  QVERIFY(!WriteFileSafely(Path("t.tbl"), "new"));
  QCOMPARE(ReadRaw(dir->filePath("t.tbl")), QByteArray("new"));
  QVERIFY(!QFile::exists(QString::fromStdString(Path(stale.c_str()))));
  for (const QString& name : kept) QVERIFY2(QFile::exists(dir->filePath(name)), qPrintable(name));
  QVERIFY(QFileInfo(dir->filePath(QString::fromStdString(folder))).isDir());
}

void TestFiles::checkWritable_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<bool>("writeInto");
  QTest::addColumn<int>("problem");
  QTest::addColumn<int>("error");
  const int none = int(FileProblem::None), notRegular = int(FileProblem::NotRegular),
            notFound = int(FileProblem::NotFound), noPermission = int(FileProblem::NoPermission);
  QTest::newRow("new name") << "new" << false << none << 0;
  QTest::newRow("regular file") << "file" << false << none << 0;
  QTest::newRow("folder") << "dir" << false << notRegular << EISDIR;
  QTest::newRow("folder, written into") << "dir" << true << notRegular << EISDIR;
  QTest::newRow("named pipe") << "fifo" << false << notRegular << 0;
  QTest::newRow("named pipe, written into") << "fifo" << true << none << 0;
  QTest::newRow("link to a new name") << "dangling link" << false << none << 0;
  QTest::newRow("missing folder") << "missing folder" << false << notFound << ENOENT;
  QTest::newRow("a file for a folder") << "file for folder" << false << notFound << ENOTDIR;
  QTest::newRow("read-only folder, new name") << "ro folder new" << false << noPermission << EACCES;
  QTest::newRow("read-only folder, writable file") << "ro folder file" << false << none << 0;
  QTest::newRow("read-only file") << "ro file" << false << noPermission << EACCES;
}

// The look before a write agrees with what WriteFileSafely then does, and
// makes nothing: no file, no temporary file, no wait on a named pipe.
void TestFiles::checkWritable() {
  QFETCH(QString, kind);
  QFETCH(bool, writeInto);
  QFETCH(int, problem);
  QFETCH(int, error);
  std::string path = Path("out.bin");
  if (kind == "file" || kind == "ro file") WriteRaw(path, "old");
  if (kind == "dir") QVERIFY(QDir(dir->path()).mkdir("out.bin"));
  if (kind == "fifo") QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
  if (kind == "dangling link") QCOMPARE(::symlink("new.bin", path.c_str()), 0);
  if (kind == "missing folder") path = Path("none/out.bin");
  if (kind == "file for folder") {
    WriteRaw(Path("plain"), "");
    path = Path("plain/out.bin");
  }
  if (kind.startsWith("ro folder")) {
    QVERIFY(QDir(dir->path()).mkdir("ro"));
    path = Path("ro/out.bin");
    if (kind.endsWith("file")) {
      WriteRaw(path, "old");
      QCOMPARE(::chmod(path.c_str(), 0666), 0);
    }
    QCOMPARE(::chmod(Path("ro").c_str(), 0555), 0);
  }
  if (kind == "ro file") QCOMPARE(::chmod(path.c_str(), 0444), 0);
  const SpecialTarget special = writeInto ? SpecialTarget::WriteInto : SpecialTarget::Refuse;
  const QStringList before =
      QDir(dir->path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
  if (kind.startsWith("ro ")) {
    // Root may write anything: the permission cases run as an ordinary user.
    if (::getuid() == 0 && !::getpwnam("nobody")) QSKIP("no user nobody to drop to");
    QCOMPARE(::chmod(dir->path().toLocal8Bit().constData(), 0755), 0);
    const int seen = AsUser([&] {
      const FileFailure f = CheckWritable(path, special);
      return int(f.problem) * 16 + (f.error == error ? 1 : 0);
    });
    QCOMPARE(seen, problem * 16 + 1);
    ::chmod(Path("ro").c_str(), 0755);
  } else {
    const FileFailure f = CheckWritable(path, special);
    QCOMPARE(int(f.problem), problem);
    QCOMPARE(f.error, error);
  }
  QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
           before);
}

void TestFiles::messages_data() {
  QTest::addColumn<int>("error");
  QTest::addColumn<QString>("cause");
  QTest::newRow("no space") << ENOSPC << "ディスクの空きが足りません。";
  QTest::newRow("quota") << EDQUOT << "ディスクの空きが足りません。";
  QTest::newRow("no permission") << EACCES << "権限がありません";
  QTest::newRow("read-only file system") << EROFS << "権限がありません";
  QTest::newRow("not found") << ENOENT << "見つかりません";
  QTest::newRow("folder is a file") << ENOTDIR << "見つかりません";
  QTest::newRow("file-size limit") << EFBIG << "大きすぎます";
  QTest::newRow("a folder") << EISDIR << "普通のファイルではありません";
  QTest::newRow("anything else") << EIO << "読み書きできませんでした";
}

// The common causes in Japanese first, the system's own words only as a
// detail on the next line.
void TestFiles::messages() {
  QFETCH(int, error);
  QFETCH(QString, cause);
  const QString text = QString::fromStdString(JapaneseText(FailureOf(error)));
  const QStringList lines = text.split('\n');
  QCOMPARE(lines.size(), 2);
  QVERIFY2(lines[0].contains(cause), qPrintable(text));
  QCOMPARE(lines[1],
           QStringLiteral("（詳細: %1）").arg(QString::fromLocal8Bit(std::strerror(error))));
}

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
