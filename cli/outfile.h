// Writing a file that a command produces (a report, a picture, a table).
#pragma once

#include <string>
#include <utility>
#include <vector>

// A file a command reads: what to call it in a message ("the game file",
// "the weight table t.tbl") and its path as given.
using InputFile = std::pair<std::string, std::string>;

// Checks, before any long work starts, that path can take the output that
// option names: a name is given, its folder exists and may be written, and
// it is not a folder, not anything but a regular file (a named pipe would
// wait for a reader, a device takes the bytes elsewhere), not a file that
// may not be written, and not the same file (device and inode, through
// links) as any of inputs, which writing would destroy. Throws CliError
// (bad input) naming the file and the reason.
void CheckOutputPath(const std::string& option, const std::string& path,
                     const std::vector<InputFile>& inputs);

// Writes text to path by the game's safe write (WriteFileSafely): the file
// (the one a symbolic link names) is replaced only once the whole text is on
// the disk, so a failed write (full disk, size limit) leaves what was there
// before. Anything but a regular file is refused. Throws CliError (bad
// input) naming the file and the reason.
void WriteFileOrFail(const std::string& path, const std::string& text);

// Writes several files all or nothing: every text is written whole beside
// its file before any file is replaced, so a failure of any one (a full
// disk, the size limit) leaves every file as it was. Only a replacement
// itself (a rename, which takes no room) failing after an earlier one leaves
// the earlier ones written. Throws CliError as WriteFileOrFail does, naming
// the file that failed.
void WriteFilesOrFail(const std::vector<std::pair<std::string, std::string>>& files);
