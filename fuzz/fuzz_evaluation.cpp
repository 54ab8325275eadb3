// libFuzzer target for the evaluation file's parser. An input whose first
// byte is even is parsed as it stands; otherwise it is a recipe applied to a
// valid file (where most damage lies beyond the fuzzer's input lengths): a
// length to cut the file to, then pairs of an offset and a byte to change.
// Besides crashes and undefined behaviour it checks that a refusal gives a
// reason and that an accepted file is exactly a valid one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/patterneval.h"

namespace {
[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

const std::string& Valid() {
  static const std::string file = [] {
    std::vector<std::int16_t> w(std::size_t(evaluation::kStageCount) *
                                evaluation::kWeightsPerStage);
    for (std::size_t i = 0; i < w.size(); ++i) w[i] = std::int16_t(i * 2654435761u >> 16);
    return PatternEvaluation::Serialize(w);
  }();
  return file;
}

std::uint32_t Read32(const uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<unsigned char> bytes;
  if (size == 0 || data[0] % 2 == 0) {
    bytes.assign(data, data + size);
  } else {
    const std::string& valid = Valid();
    bytes.assign(valid.begin(), valid.end());
    std::size_t at = 1;
    if (at + 4 <= size) {
      const std::uint32_t keep = Read32(data + at);
      // Mostly whole; else cut somewhere up to a few bytes past the end.
      if (keep % 4 != 0) bytes.resize(keep % (valid.size() + 16), 0);
      at += 4;
    }
    for (; at + 5 <= size && !bytes.empty(); at += 5)
      bytes[Read32(data + at) % bytes.size()] ^= data[at + 4];
  }
  std::string error;
  const auto e = PatternEvaluation::Parse(bytes.data(), bytes.size(), error);
  if (!e && error.empty()) Fail("a refusal without a reason");
  if (e) {
    if (!error.empty()) Fail("an accepted file with a reason");
    if (PatternEvaluation::Serialize(e->Weights()) !=
        std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
      Fail("an accepted file does not write back the same");
  }
  return 0;
}
