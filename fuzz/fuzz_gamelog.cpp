// libFuzzer target for the .log reader. Besides crashes and undefined
// behaviour it checks what the reader promises: an accepted log obeys the
// limits it checks, and writing it out again gives text that reads back as
// the same game.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "play/gamelog.h"

namespace {
[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const GameLogResult first = ParseGameLog(text);
  if (!first.ok()) return 0;
  const GameLog& log = first.log;
  if (log.HumanColor != White && log.HumanColor != Black) Fail("HumanColor");
  if (log.FirstMover != White && log.FirstMover != Black) Fail("FirstMover");
  if (log.Records.size() > static_cast<size_t>(MaxMoveNumber)) Fail("record count");

  static MoveRecord history[HistorySize];
  for (size_t k = 0; k < log.Records.size(); ++k) {
    const auto& rec = log.Records[k];
    if (rec.empty() || rec[0] < 0 || rec[0] > 20 || rec[0] == 1) Fail("entry count");
    if (rec.size() != static_cast<size_t>(rec[0]) + 1) Fail("record length");
    for (size_t j = 1; j < rec.size(); ++j)
      if (rec[j] < 0 || rec[j] > 63) Fail("square");
    for (size_t j = 0; j < rec.size(); ++j) history[k + 1][j] = rec[j];
  }
  const int n = static_cast<int>(log.Records.size());
  const GameLogResult again = ParseGameLog(FormatGameLog(log.HumanColor, history, n));
  if (!again.ok()) Fail("a written log doesn't read back");
  if (again.log.HumanColor != log.HumanColor || again.log.FirstMover != log.FirstMover ||
      again.log.Records != log.Records)
    Fail("a written log reads back as another game");
  return 0;
}
