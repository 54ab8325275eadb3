#include "cli/outfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/errors.h"
#include "game/files.h"

namespace {

// The folder of path: "." for a bare name.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void CheckOutputPath(const std::string& option, const std::string& path,
                     const std::vector<InputFile>& inputs) {
  if (path.empty()) FailInput(option + ": the file name is empty");
  const std::string cannot = path + ": cannot write: ";
  struct stat out {};
  // stat follows links: the file written is the one a link names.
  const bool exists = ::stat(path.c_str(), &out) == 0;
  if (!exists && errno != ENOENT) FailInput(cannot + std::strerror(errno));
  if (exists && S_ISDIR(out.st_mode))
    FailInput(cannot + "it is a directory; " + option + " needs a file name");
  if (exists && !S_ISREG(out.st_mode))
    FailInput(path + ": is not a regular file (a pipe, socket or device); " + option +
              " is written to a file");
  if (exists) {
    for (const auto& [label, in] : inputs) {
      struct stat read {};
      if (!in.empty() && ::stat(in.c_str(), &read) == 0 && read.st_dev == out.st_dev &&
          read.st_ino == out.st_ino)
        FailInput(path + ": is " + label + "; writing " + option +
                  " there would overwrite it; choose another output file");
    }
    if (::access(path.c_str(), W_OK) != 0) FailInput(cannot + std::strerror(errno));
    return;
  }
  // A new file: its folder must exist and take it. A dangling link names
  // a file in the folder of its target.
  std::string target = path;
  char link[4096];
  const ssize_t length = ::readlink(path.c_str(), link, sizeof link);
  if (length > 0 && length < ssize_t(sizeof link)) {
    const std::string next(link, size_t(length));
    target = next[0] == '/' ? next : FolderOf(path) + "/" + next;
  }
  const std::string folder = FolderOf(target);
  struct stat dir {};
  if (::stat(folder.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode))
    FailInput(cannot + "the folder " + folder + " does not exist");
  if (::access(folder.c_str(), W_OK | X_OK) != 0) FailInput(cannot + std::strerror(errno));
}

namespace {

[[noreturn]] void FailWrite(const std::string& path, const FileFailure& failure) {
  if (failure.error == EISDIR) FailInput(path + ": cannot write: it is a directory");
  if (failure.problem == FileProblem::NotRegular)
    FailInput(path + ": cannot write: it is not a regular file (a pipe, socket or device)");
  FailInput(path + ": cannot write: " + std::strerror(failure.error != 0 ? failure.error : EIO));
}

}  // namespace

void WriteFileOrFail(const std::string& path, const std::string& text) {
  WriteFilesOrFail({{path, text}});
}

void WriteFilesOrFail(const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<PreparedReplacement> prepared(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    const FileFailure failure =
        PrepareReplacement(files[i].first, files[i].second, SpecialTarget::Refuse, prepared[i]);
    if (!failure) continue;
    for (size_t j = 0; j < i; ++j) DiscardReplacement(prepared[j]);
    FailWrite(files[i].first, failure);
  }
  for (size_t i = 0; i < files.size(); ++i) {
    const FileFailure failure = CommitReplacement(prepared[i]);
    if (!failure) continue;
    for (size_t j = i + 1; j < files.size(); ++j) DiscardReplacement(prepared[j]);
    FailWrite(files[i].first, failure);
  }
}
