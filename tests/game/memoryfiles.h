// A FileStore that keeps its files in memory, for saves and loads through
// Game where the disk is not what is checked.
#pragma once

#include <cerrno>
#include <map>
#include <string>

#include "game/files.h"

class MemoryFiles final : public FileStore {
 public:
  std::map<std::string, std::string> files;  // path -> bytes

  // A missing file can't be opened, as on the disk.
  FileRead Read(const std::string& path) override {
    FileRead read;
    const auto it = files.find(path);
    if (it == files.end()) {
      read.failure = FailureOf(ENOENT);
      read.unopened = true;
    } else {
      read.bytes = it->second;
    }
    return read;
  }

  FileFailure Write(const std::string& path, const std::string& bytes) override {
    files[path] = bytes;
    return {};
  }
};
