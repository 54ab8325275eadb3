// ranvel-train: regenerates the trained evaluation's weight file from
// nothing (see docs/evaluation.md).
//
//   ranvel-train --out FILE [--size tiny|default|large] [--seed N] [--threads N]
//   ranvel-train --heldout FILE [--count N] [--threads N]
//     writes the held-out positions (20..24 empty squares, exact labels,
//     from a seed training never uses) as text for bench_evaluation
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/files.h"
#include "train/pipeline.h"

int main(int argc, char** argv) {
  std::string out, heldOut, sizeName = "default";
  int count = 100;
  std::uint64_t seed = 1;
  int threads = 2;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "%s needs a value\n", arg.c_str());
      return 2;
    }
    const std::string value = argv[++i];
    if (arg == "--out")
      out = value;
    else if (arg == "--heldout")
      heldOut = value;
    else if (arg == "--count")
      count = std::atoi(value.c_str());
    else if (arg == "--size")
      sizeName = value;
    else if (arg == "--seed")
      seed = std::strtoull(value.c_str(), nullptr, 10);
    else if (arg == "--threads")
      threads = std::atoi(value.c_str());
    else {
      std::fprintf(stderr, "unknown option %s\n", arg.c_str());
      return 2;
    }
  }
  if (!heldOut.empty() && count > 0 && threads > 0) {
    const auto samples = train::HeldOut(train::kHeldOutSeed, count, threads);
    if (WriteFileSafely(heldOut, train::SamplesText(samples), SpecialTarget::WriteInto)) {
      std::fprintf(stderr, "cannot write %s\n", heldOut.c_str());
      return 1;
    }
    return 0;
  }
  const train::Size* size = train::SizeNamed(sizeName);
  if (out.empty() || !size || threads < 1) {
    std::fprintf(stderr,
                 "usage: ranvel-train --out FILE [--size tiny|default|large] [--seed N] "
                 "[--threads N]\n       ranvel-train --heldout FILE [--count N] [--threads N]\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const auto weights = train::Train(*size, seed, threads);
  if (WriteFileSafely(out, PatternEvaluation::Serialize(weights), SpecialTarget::WriteInto)) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "wrote %s (size %s, seed %llu) in %.0f s\n", out.c_str(), size->name,
               static_cast<unsigned long long>(seed), seconds);
  return 0;
}
