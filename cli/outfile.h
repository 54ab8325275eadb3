// Writing a file that a command produces (a report, a picture).
#pragma once

#include <string>

// Writes text to path by the game's safe write (WriteFileSafely): a regular
// file (or a new one) is replaced only once the whole text is on the disk,
// so a failed write (full disk, size limit) leaves what was there before;
// anything else but a folder (a FIFO, /dev/stdout) is written directly.
// Throws CliError (bad input) naming the file and the reason.
void WriteFileOrFail(const std::string& path, const std::string& text);

// Refuses (bad input) an output path that is the same file as the game file
// gameArg: writing there would destroy the game.
void RefuseOverwritingGame(const std::string& gameArg, const std::string& path);
