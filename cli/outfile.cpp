#include "outfile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "commands.h"
#include "errors.h"
#include "game/files.h"

void WriteFileOrFail(const std::string& path, const std::string& text) {
  const FileFailure failure = WriteFileSafely(path, text, SpecialTarget::WriteInto);
  if (!failure) return;
  if (failure.error == EISDIR) FailInput(path + ": cannot write: it is a directory");
  FailInput(path + ": cannot write: " + std::strerror(failure.error != 0 ? failure.error : EIO));
}

void RefuseOverwritingGame(const std::string& gameArg, const std::string& path) {
  std::error_code ec;
  if (IsFileArgument(gameArg) && std::filesystem::equivalent(gameArg, path, ec))
    FailInput(path + ": is the game file itself; choose another output file");
}
