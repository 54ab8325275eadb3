// Bounded reading and safe replacing writes for the game's text files and
// the command-line tool's output, in plain C++ and POSIX calls.
//
// Paths are the system's bytes for the file name (what a command line
// passes, or the encoded name of a file chosen in a dialog), so a name that
// is not UTF-8 reaches the file unchanged.
#pragma once

#include <string>

// The largest file read: real game logs are under 16 KB and weight tables
// under 1 KB, so anything bigger is not one of them.
inline constexpr long long kMaxFileBytes = 1 << 20;

// Why a file could not be read or written.
enum class FileProblem {
  None,
  NotFound,      // no such file or folder
  NoPermission,  // access denied, or a read-only file system
  NoSpace,       // the disk or the user's quota is full
  TooLarge,    // above the reader's limit (kMaxFileBytes by default), or the file-size limit of the
               // process
  NotRegular,  // a folder, a device, a socket, or a pipe where none is allowed
  NoWriter,    // a named pipe that no program writes to
  Other,
};

struct FileFailure {
  FileProblem problem = FileProblem::None;
  int error = 0;        // errno of the failing call, 0 when none applies
  bool direct = false;  // a save that had to write over the file in place

  explicit operator bool() const { return problem != FileProblem::None; }
};

// The failure that errno value err stands for.
FileFailure FailureOf(int err);

// One or two lines of Japanese for a message box: the cause, a note when an
// in-place save failed, and the system's own text as a detail.
std::string JapaneseText(const FileFailure& failure);

// The outcome of reading a file: its bytes, or why there are none.
struct FileRead {
  std::string bytes;
  FileFailure failure;
  // The file could not be opened at all (missing, no permission, a folder):
  // the window passes over such a file in silence.
  bool unopened = false;
  bool ok() const { return !failure; }
};

// Reads the file at path whole without ever blocking on it and without
// holding more than maxBytes of it (a larger file is TooLarge): a regular file, or, when
// allowPipes, a pipe or named pipe that has a writer (read until the writer
// closes it; "/dev/stdin" or "<(...)" on a command line). Devices, sockets,
// folders and pipes with no writer are refused.
FileRead ReadFileBounded(const std::string& path, bool allowPipes,
                         long long maxBytes = kMaxFileBytes);

// What a write does with a target that exists and is neither a regular file
// nor a folder.
enum class SpecialTarget {
  // Left untouched and refused (NotRegular) before anything is opened, so a
  // named pipe never waits for a reader: the window's saves.
  Refuse,
  // Written into as a shell redirection would (/dev/null, a named pipe,
  // which waits for its reader): a command's output file.
  WriteInto,
};

// Writes bytes to path through a temporary file beside it that replaces path
// only once everything has been written and synchronised to the disk, so a
// failed save never leaves a half-written file in place of an existing one,
// and no temporary file is left behind. Temporary files that earlier saves
// of the same file left when their process was killed are removed. A symbolic link is followed: the
// file it names is replaced and the link stays. An existing file keeps its permissions and must be
// writable (NoPermission otherwise); a new one gets the usual permissions less the umask. A folder
// is refused (NotRegular, EISDIR); other special files as special says. When the folder can't take
// the temporary file (EACCES: a read-only folder) the file is written over in
// place, and a failure after that is marked direct: the file may be damaged.
// Returns the failure, if any.
FileFailure WriteFileSafely(const std::string& path, const std::string& bytes,
                            SpecialTarget special = SpecialTarget::Refuse);

// Whether WriteFileSafely(path, ..., special) can write path, looked at
// without writing anything: the file (the one a symbolic link names) exists
// and may be written, or its folder exists and may take a new file. A folder
// is NotRegular (EISDIR), another special file as special says. For a
// command that must not find out only after long work that its output can't
// be written; the write itself may still fail (a full disk), and then keeps
// the old file.
FileFailure CheckWritable(const std::string& path, SpecialTarget special = SpecialTarget::Refuse);

// WriteFileSafely in two halves, so that several files can be replaced all
// or nothing: prepare every one, and commit them only once all are prepared
// (discarding the prepared ones when one fails).
struct PreparedReplacement {
  enum class How {
    Rename,   // temporary, written whole and synchronised, is renamed over target
    InPlace,  // the folder can't take a temporary file: bytes are written over target
    Into,     // target is a device or pipe (SpecialTarget::WriteInto): bytes go into it
  };
  How how = How::Rename;
  std::string target;     // the file path names, links followed
  std::string temporary;  // Rename: the written file beside target, until committed
  std::string bytes;      // InPlace and Into: what the commit writes
};

// Checks path and writes bytes to a new file beside it as WriteFileSafely
// does, leaving path as it was; for a folder that can't take the temporary
// file, or a special target written into, the bytes are only kept. Returns
// the failure, if any; on failure no temporary file is left.
FileFailure PrepareReplacement(const std::string& path, const std::string& bytes,
                               SpecialTarget special, PreparedReplacement& prepared);
// Puts a prepared replacement in place: a rename, which needs no room on the
// disk, or the write kept for later. Returns the failure, if any (the
// temporary file is then removed and the target left as it was, except
// after a failed write in place, marked direct).
FileFailure CommitReplacement(PreparedReplacement& prepared);
// Removes a prepared replacement's temporary file; the target stays as it was.
void DiscardReplacement(PreparedReplacement& prepared);

// Where the game reads and saves its log files. The programs use the disk
// (DiskFiles); another store (one in memory) keeps the same contract.
class FileStore {
 public:
  virtual ~FileStore() = default;
  // The whole file as ReadFileBounded(path, false) gives it: a regular file
  // only, or the failure, with unopened set for a file that can't be opened.
  virtual FileRead Read(const std::string& path) = 0;
  // Replaces the file as WriteFileSafely(path, bytes) does: all or nothing.
  virtual FileFailure Write(const std::string& path, const std::string& bytes) = 0;
};

// The disk, through ReadFileBounded and WriteFileSafely; lives as long as the
// program.
FileStore& DiskFiles();
