#include "game/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

FileFailure FailureOf(int err) {
  FileFailure f;
  f.error = err;
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      f.problem = FileProblem::NotFound;
      break;
    case EACCES:
    case EPERM:
    case EROFS:
      f.problem = FileProblem::NoPermission;
      break;
    case ENOSPC:
    case EDQUOT:
      f.problem = FileProblem::NoSpace;
      break;
    case EFBIG:
      f.problem = FileProblem::TooLarge;
      break;
    case EISDIR:
    case ENXIO:
    case ENODEV:
      f.problem = FileProblem::NotRegular;
      break;
    default:
      f.problem = FileProblem::Other;
  }
  return f;
}

std::string JapaneseText(const FileFailure& failure) {
  std::string text;
  switch (failure.problem) {
    case FileProblem::None:
      return {};
    case FileProblem::NotFound:
      text = "ファイルまたはフォルダが見つかりません。";
      break;
    case FileProblem::NoPermission:
      text = "ファイルまたはフォルダを使う権限がありません。";
      break;
    case FileProblem::NoSpace:
      text = "ディスクの空きが足りません。";
      break;
    case FileProblem::TooLarge:
      text = "ファイルが大きすぎます。";
      break;
    case FileProblem::NotRegular:
      text = "普通のファイルではありません（フォルダ、デバイス、パイプなど）。";
      break;
    case FileProblem::NoWriter:
      text = "書き込むプログラムのない名前付きパイプです。";
      break;
    case FileProblem::Other:
      text = "ファイルを読み書きできませんでした。";
      break;
  }
  if (failure.direct)
    text +=
        "\nフォルダに書き込めないため、ファイルに直接書き込みました。ファイルの内容が壊れて"
        "いるかもしれません。";
  if (failure.error != 0) text += std::string("\n（詳細: ") + std::strerror(failure.error) + "）";
  return text;
}

namespace {

// Closes a descriptor when leaving scope.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

FileFailure Problem(FileProblem problem, int err = 0) {
  FileFailure f;
  f.problem = problem;
  f.error = err;
  return f;
}

// Appends what can be read from fd to bytes until the end of the file, or
// until the bytes pass maxBytes. An empty pipe is waited on (the caller knows
// it has a writer). Returns the failure, if any.
FileFailure ReadAll(int fd, bool pipe, long long maxBytes, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      bytes.append(buffer, static_cast<size_t>(got));
      if (static_cast<long long>(bytes.size()) > maxBytes) return Problem(FileProblem::TooLarge);
      continue;
    }
    if (got == 0) return {};
    if (errno == EINTR) continue;
    if (pipe && errno == EAGAIN) {
      // Empty for now, with a writer: wait until it writes or closes.
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, -1) < 0 && errno != EINTR) return FailureOf(errno);
      continue;
    }
    return FailureOf(errno);
  }
}

// The folder part of path: "." for a bare name, "/" for a name in the root.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The name that path leads to once symbolic links are followed, so that a
// save through a link replaces the file it names and keeps the link. A
// target that doesn't exist yet (a dangling link) is the name to create. A
// link that can't be read, or a chain longer than the system follows, is
// returned as it stands; its stat then gives the error.
std::string FollowLinks(std::string path) {
  for (int depth = 0; depth < 40; ++depth) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    if (length <= 0 || length == ssize_t(sizeof target)) return path;
    std::string next(target, size_t(length));
    path = next[0] == '/' ? next : FolderOf(path) + "/" + next;
  }
  return path;
}

// Writes all of bytes to fd. False with errno set when a write fails; a
// write that takes nothing without an error is a full disk.
bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote > 0) {
      done += size_t(wrote);
    } else if (wrote == 0) {
      errno = ENOSPC;
      return false;
    } else if (errno != EINTR) {
      return false;
    }
  }
  return true;
}

// Writes bytes to the open file fd, synchronises it to the disk and closes
// it. A device or pipe, which can't be synchronised (EINVAL), has taken the
// bytes once they are written. Returns the failure, if any; fd is closed
// either way.
FileFailure WriteSyncClose(int fd, const std::string& bytes) {
  FileFailure failure;
  if (!WriteAll(fd, bytes) || (::fdatasync(fd) != 0 && errno != EINVAL)) failure = FailureOf(errno);
  if (::close(fd) != 0 && errno != EINTR && !failure) failure = FailureOf(errno);
  return failure;
}

// Whether name is a temporary file CreateReplacement made for the file
// called base: "<base>.<pid>-<n>.tmp", pid and n in decimal digits. The pid
// is returned in pid.
bool IsReplacementOf(const std::string& name, const std::string& base, long long& pid) {
  if (name.size() <= base.size() + 1 || name.compare(0, base.size(), base) != 0 ||
      name[base.size()] != '.' || !name.ends_with(".tmp"))
    return false;
  const std::string middle = name.substr(base.size() + 1, name.size() - base.size() - 5);
  const size_t dash = middle.find('-');
  if (dash == std::string::npos || dash == 0 || dash + 1 == middle.size() || dash > 10)
    return false;
  pid = 0;
  for (size_t i = 0; i < middle.size(); ++i) {
    if (i == dash) continue;
    if (middle[i] < '0' || middle[i] > '9') return false;
    if (i < dash) pid = pid * 10 + (middle[i] - '0');
  }
  return pid > 0;
}

// Removes the temporary files that earlier saves of target left beside it
// when their process was killed: only names of exactly our pattern, only
// regular files, and only of processes that no longer exist (a process of
// another user still exists: kill gives EPERM, not ESRCH).
void RemoveStaleReplacements(const std::string& target) {
  const size_t slash = target.rfind('/');
  const std::string folder = FolderOf(target);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const long long self = ::getpid();
  while (const dirent* entry = ::readdir(dir)) {
    long long pid = 0;
    if (!IsReplacementOf(entry->d_name, base, pid) || pid == self || pid > INT_MAX) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    const std::string path = folder + "/" + entry->d_name;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(path.c_str());
  }
  ::closedir(dir);
}

// Creates a new file beside target to take its replacement, with mode (less
// the umask); its name is returned in name. Returns the descriptor, or -1
// with errno set.
int CreateReplacement(const std::string& target, mode_t mode, std::string& name) {
  static std::atomic<unsigned> serial{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = target + "." + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".tmp";
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;  // errno is EEXIST
}

// Writes over the regular file at target in place, for a folder that can't
// take a replacement. O_NONBLOCK: should a named pipe have taken the file's
// place since it was looked at, the open fails instead of waiting.
FileFailure WriteInPlace(const std::string& target, const std::string& bytes) {
  const int fd = ::open(target.c_str(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return FailureOf(errno);  // nothing was written
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return Problem(FileProblem::NotRegular);
  }
  FileFailure failure = WriteSyncClose(fd, bytes);
  failure.direct = bool(failure);
  return failure;
}

}  // namespace

FileRead ReadFileBounded(const std::string& path, bool allowPipes, long long maxBytes) {
  FileRead result;
  // O_NONBLOCK: opening a named pipe must not wait for a writer.
  Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) {
    result.failure = FailureOf(errno);
    result.unopened = true;
    return result;
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) {
    result.failure = FailureOf(errno);
    return result;
  }
  if (S_ISDIR(info.st_mode)) {
    result.failure = Problem(FileProblem::NotRegular, EISDIR);
    result.unopened = true;
    return result;
  }
  const bool pipe = S_ISFIFO(info.st_mode);
  if (!S_ISREG(info.st_mode) && !(pipe && allowPipes)) {
    result.failure = Problem(FileProblem::NotRegular);
    return result;
  }
  if (!pipe && info.st_size > maxBytes) {
    result.failure = Problem(FileProblem::TooLarge);
    return result;
  }
  if (pipe) {
    // A read of an empty pipe returns 0 only when no one holds its write end
    // (EAGAIN while a writer may still write): a named pipe nobody writes to
    // is refused instead of being waited on.
    char first;
    ssize_t got;
    do got = ::read(file.fd, &first, 1);
    while (got < 0 && errno == EINTR);
    if (got == 0) {
      result.failure = Problem(FileProblem::NoWriter);
      return result;
    }
    if (got > 0) result.bytes.push_back(first);
  }
  result.failure = ReadAll(file.fd, pipe, maxBytes, result.bytes);
  if (!result.ok()) result.bytes.clear();
  return result;
}

FileFailure PrepareReplacement(const std::string& path, const std::string& bytes,
                               SpecialTarget special, PreparedReplacement& prepared) {
  prepared = PreparedReplacement{};
  prepared.target = FollowLinks(path);
  const std::string& target = prepared.target;
  struct stat info {};
  const bool exists = ::stat(target.c_str(), &info) == 0;
  if (!exists && errno != ENOENT) return FailureOf(errno);
  if (exists && S_ISDIR(info.st_mode)) return Problem(FileProblem::NotRegular, EISDIR);
  if (exists && !S_ISREG(info.st_mode)) {
    if (special == SpecialTarget::Refuse) return Problem(FileProblem::NotRegular);
    // A device or pipe can't be replaced; it takes the bytes as they come.
    prepared.how = PreparedReplacement::How::Into;
    prepared.bytes = bytes;
    return {};
  }
  // An existing file that may not be written is refused even where the folder
  // would let a replacement take its place: its owner protected it.
  if (exists && ::access(target.c_str(), W_OK) != 0) return FailureOf(errno);

  RemoveStaleReplacements(target);
  // The replacement is private until it has the old file's permissions.
  const int fd = CreateReplacement(target, exists ? 0600 : 0666, prepared.temporary);
  if (fd < 0) {
    const int err = errno;
    prepared.temporary.clear();
    if (err != EACCES) return FailureOf(err);
    prepared.how = PreparedReplacement::How::InPlace;
    prepared.bytes = bytes;
    return {};
  }
  FileFailure failure;
  if (exists && ::fchmod(fd, info.st_mode & 0777) != 0) {
    failure = FailureOf(errno);
    ::close(fd);
  } else {
    failure = WriteSyncClose(fd, bytes);
  }
  if (failure) DiscardReplacement(prepared);
  return failure;
}

FileFailure CheckWritable(const std::string& path, SpecialTarget special) {
  const std::string target = FollowLinks(path);
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return Problem(FileProblem::NotRegular, EISDIR);
    if (!S_ISREG(info.st_mode) && special == SpecialTarget::Refuse)
      return Problem(FileProblem::NotRegular);
    // A writable file in a folder that can't take a replacement is written
    // over in place.
    if (::access(target.c_str(), W_OK) != 0) return FailureOf(errno);
    return {};
  }
  if (errno != ENOENT) return FailureOf(errno);
  // A new file: its folder must exist and take it.
  if (::access(FolderOf(target).c_str(), W_OK | X_OK) != 0) return FailureOf(errno);
  return {};
}

FileFailure CommitReplacement(PreparedReplacement& prepared) {
  FileFailure failure;
  switch (prepared.how) {
    case PreparedReplacement::How::Rename:
      if (::rename(prepared.temporary.c_str(), prepared.target.c_str()) != 0) {
        failure = FailureOf(errno);
        DiscardReplacement(prepared);
      }
      break;
    case PreparedReplacement::How::InPlace:
      failure = WriteInPlace(prepared.target, prepared.bytes);
      break;
    case PreparedReplacement::How::Into: {
      const int fd = ::open(prepared.target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
      failure = fd < 0 ? FailureOf(errno) : WriteSyncClose(fd, prepared.bytes);
      break;
    }
  }
  prepared.temporary.clear();
  return failure;
}

void DiscardReplacement(PreparedReplacement& prepared) {
  if (!prepared.temporary.empty()) ::unlink(prepared.temporary.c_str());
  prepared.temporary.clear();
}

FileFailure WriteFileSafely(const std::string& path, const std::string& bytes,
                            SpecialTarget special) {
  PreparedReplacement prepared;
  const FileFailure failure = PrepareReplacement(path, bytes, special, prepared);
  return failure ? failure : CommitReplacement(prepared);
}

namespace {

class Disk final : public FileStore {
 public:
  FileRead Read(const std::string& path) override { return ReadFileBounded(path, false); }
  FileFailure Write(const std::string& path, const std::string& bytes) override {
    return WriteFileSafely(path, bytes);
  }
};

}  // namespace

FileStore& DiskFiles() {
  static Disk disk;
  return disk;
}
