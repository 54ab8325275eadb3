#include "outfile.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "commands.h"
#include "errors.h"

namespace {

// Writes and closes f; false with errno set when any of it fails. A device
// or pipe that can't be synchronised (fsync gives EINVAL, e.g. /dev/null)
// has taken the text once it is flushed.
bool WriteAndClose(FILE* f, const std::string& text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  const int writeErrno = errno;
  const bool flushed =
      written && std::fflush(f) == 0 && (fsync(fileno(f)) == 0 || errno == EINVAL);
  const int flushErrno = errno;
  const bool closed = std::fclose(f) == 0;
  if (!written)
    errno = writeErrno;
  else if (!flushed)
    errno = flushErrno;
  return written && flushed && closed;
}

}  // namespace

void WriteFileOrFail(const std::string& path, const std::string& text) {
  // Past a file-size limit the write must fail with EFBIG rather than end the
  // program with SIGXFSZ.
  std::signal(SIGXFSZ, SIG_IGN);
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (fs::is_directory(st)) FailInput(path + ": cannot write: it is a directory");
  if (fs::exists(st) && !fs::is_regular_file(st)) {
    errno = 0;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || !WriteAndClose(f, text))
      FailInput(path + ": cannot write: " + std::strerror(errno ? errno : EIO));
    return;
  }
  const std::string temp = path + ".tmp" + std::to_string(getpid());
  errno = 0;
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) FailInput(path + ": cannot write: " + std::strerror(errno ? errno : EIO));
  if (!WriteAndClose(f, text)) {
    const int e = errno ? errno : EIO;
    std::remove(temp.c_str());
    FailInput(path + ": cannot write: " + std::strerror(e));
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    const int e = errno;
    std::remove(temp.c_str());
    FailInput(path + ": cannot write: " + std::strerror(e));
  }
}

void RefuseOverwritingGame(const std::string& gameArg, const std::string& path) {
  std::error_code ec;
  if (IsFileArgument(gameArg) && std::filesystem::equivalent(gameArg, path, ec))
    FailInput(path + ": is the game file itself; choose another output file");
}
