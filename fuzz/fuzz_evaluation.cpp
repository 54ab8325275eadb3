// libFuzzer target for the evaluation file's parser. An input whose first
// byte is even is parsed as it stands; otherwise it is a recipe applied to a
// valid file (which is longer than the fuzzer's inputs): a length to cut or
// extend it to, then pairs of an offset and a byte to change.
// Besides crashes and undefined behaviour it checks that a refusal gives a
// reason and that an accepted file's weights are its bytes.
#include <algorithm>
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
    // The length to keep: mostly a cut within the header and the first
    // weights (cheap), one time in 64 the whole file, a few bytes shorter or
    // longer.
    const std::string& valid = Valid();
    std::uint32_t keep = size >= 5 ? Read32(data + 1) : 0;
    std::size_t length = keep % 64 != 0 ? keep % (evaluation::kHeaderBytes + 8192)
                                        : valid.size() + (keep >> 6) % 5 - 2;
    bytes.assign(valid.begin(), valid.begin() + std::min(length, valid.size()));
    bytes.resize(length, 0);
    for (std::size_t at = 5; at + 5 <= size && !bytes.empty(); at += 5)
      bytes[Read32(data + at) % bytes.size()] ^= data[at + 4];
  }
  std::string error;
  const auto e = PatternEvaluation::Parse(bytes.data(), bytes.size(), error);
  if (!e && error.empty()) Fail("a refusal without a reason");
  if (e) {
    if (!error.empty()) Fail("an accepted file with a reason");
    const auto& w = e->Weights();
    if (bytes.size() != evaluation::kHeaderBytes + 2 * w.size()) Fail("accepted size");
    const std::size_t last = bytes.size() - 2;
    if (w.front() != std::int16_t(bytes[32] | bytes[33] << 8) ||
        w.back() != std::int16_t(bytes[last] | bytes[last + 1] << 8))
      Fail("accepted weights differ from the bytes");
  }
  return 0;
}
