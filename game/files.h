// Whole-file reading and safe replacing writes for the game's text files.
#pragma once

#include <optional>
#include <string>

// The bytes of the file at path (UTF-8), or nothing when it can't be opened.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Writes bytes to path through a temporary file that replaces path only once
// everything has been written, so a failed save never leaves a half-written
// file in place of an existing one. Returns false and sets errorText (when
// given) if the file can't be created, written or committed.
bool WriteFileSafely(const std::string& path, const std::string& bytes,
                     std::string* errorText = nullptr);
