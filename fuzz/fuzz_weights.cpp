// libFuzzer target for the .tbl reader. Besides crashes and undefined
// behaviour it checks the reader against the C library's sscanf("%d") on
// text whose numbers all fit 32 bits (where sscanf is defined), and that a
// written table reads back whole.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ai/weights.h"

namespace {
[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// True when no run of digits is long enough to leave the 32-bit range.
bool NumbersFit(const std::string& text) {
  int run = 0;
  for (char ch : text) {
    run = (ch >= '0' && ch <= '9') ? run + 1 : 0;
    if (run > 9) return false;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  int weights[64];
  for (int i = 0; i < 64; ++i) weights[i] = -1000 - i;
  const int replaced = ParseWeights(text, weights);
  if (replaced < 0 || replaced > 64) Fail("replaced count");
  for (int i = replaced; i < 64; ++i)
    if (weights[i] != -1000 - i) Fail("an entry after the first failed read changed");

  if (std::memchr(text.data(), '\0', text.size()) == nullptr && NumbersFit(text)) {
    int expected[64];
    int count = 0;
    const char* p = text.c_str();
    for (; count < 64; ++count) {
      int used = 0;
      if (std::sscanf(p, "%d%n", &expected[count], &used) != 1) break;
      p += used;
    }
    if (count != replaced) Fail("count differs from sscanf");
    for (int i = 0; i < count; ++i)
      if (expected[i] != weights[i]) Fail("value differs from sscanf");
  }

  // The one reading of a table: all 64 values or no change, and a refusal
  // names a value and a line.
  int table[64];
  for (int& w : table) w = -7;
  const TableVerdict verdict = ReadWeightsTable(text, table);
  if (!verdict.ok()) {
    for (int w : table)
      if (w != -7) Fail("a refused table changed an entry");
    if (verdict.value < 1 || verdict.value > 64 || verdict.line < 1) Fail("verdict position");
  } else if (!text.starts_with("\xEF\xBB\xBF") &&
             (replaced != 64 || std::memcmp(table, weights, sizeof table) != 0)) {
    Fail("an accepted table differs from the reads");
  }

  int again[64] = {};
  if (ParseWeights(FormatWeights(weights), again) != 64) Fail("a written table doesn't read back");
  if (std::memcmp(again, weights, sizeof again) != 0) Fail("a written table reads back changed");
  return 0;
}
