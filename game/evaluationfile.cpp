#include "game/evaluationfile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "game/files.h"

namespace {

// The loaded evaluation, or the reason there is none.
struct Loaded {
  std::unique_ptr<PatternEvaluation> evaluation;
  std::string error;
};

// Why the file could not be read, in a few words.
std::string ReadProblem(const FileFailure& f) {
  switch (f.problem) {
    case FileProblem::TooLarge:
      return "larger than the weight file's limit of " +
             std::to_string(evaluation::kMaxFileBytes / (1 << 20)) + " MB";
    case FileProblem::NotRegular:
      return f.error == EISDIR ? "it is a directory"
                               : "it is not a regular file (a named pipe, socket or device)";
    default:
      return f.error != 0 ? std::strerror(f.error) : "it could not be read";
  }
}

Loaded Load(const std::string& path) {
  Loaded result;
  const FileRead file = ReadFileBounded(path, false, evaluation::kMaxFileBytes);
  if (!file.ok()) {
    result.error = path + (file.unopened ? ": cannot be opened: " : ": cannot be read: ") +
                   ReadProblem(file.failure);
    return result;
  }
  result.evaluation = PatternEvaluation::Parse(
      reinterpret_cast<const unsigned char*>(file.bytes.data()), file.bytes.size(), result.error);
  if (!result.evaluation) result.error = path + ": " + result.error;
  return result;
}

// The folder of the running program, with a trailing slash ("" if unknown).
std::string ProgramFolder() {
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  std::string path(buffer, static_cast<std::size_t>(n));
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::unique_ptr<PatternEvaluation> LoadEvaluationFile(const std::string& path, std::string& error) {
  Loaded loaded = Load(path);
  error = loaded.error;
  return std::move(loaded.evaluation);
}

const PatternEvaluation* ShippedEvaluation(std::string* error) {
  static const Loaded shipped = [] {
    const std::string folder = ProgramFolder();
    Loaded beside = Load(folder + kEvaluationFileName);
    if (beside.evaluation || folder.empty()) return beside;
    // <prefix>/bin/../share/ranvel/ as <prefix>/share/ranvel/: the program's
    // folder is a real one (/proc/self/exe names no link), so ".." is its parent.
    const std::filesystem::path share =
        std::filesystem::path(folder + "../share/ranvel/" + kEvaluationFileName).lexically_normal();
    Loaded installed = Load(share.string());
    if (!installed.evaluation) installed.error = beside.error + "; " + installed.error;
    return installed;
  }();
  if (error) *error = shipped.error;
  return shipped.evaluation.get();
}
