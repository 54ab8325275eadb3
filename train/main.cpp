// ranvel-train: regenerates the trained evaluation's weight file from
// nothing (see docs/evaluation.md).
//
//   ranvel-train --out FILE [--size tiny|default|large] [--seed N] [--threads N]
//   ranvel-train --heldout FILE [--count N] [--threads N]
//     writes the held-out positions (20..24 empty squares, exact labels,
//     from a seed training never uses) as text for bench_evaluation
//   --keep FILE   also writes every position of the run with its exact label
//   ranvel-train --refit FILE --out FILE [--size S] [--rounds N] [--stages N] [--iterations N]
//                [--lambda X] [--extra-depth N] [--label-depth N]
//                [--label-empties N] [--threads N]
//     fits again from positions kept by --keep (exact labels kept, the others
//     searched again), with the size's or the given fit settings
//   ranvel-train --keep FILE --games N [--size S] [--seed N] [--threads N]
//     only the positions of N games and their exact labels
//   --check FILE  then reports the weights' error on a held-out file
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/files.h"
#include "train/pipeline.h"

int main(int argc, char** argv) {
  std::string out, heldOut, keep, refit, check, sizeName = "default";
  int count = 100, games = 0, rounds = 2, stages = 15, iterations = -1, extraDepth = -1,
      labelDepth = -1, labelEmpties = -1;
  double lambda = -1;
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
    else if (arg == "--keep")
      keep = value;
    else if (arg == "--check")
      check = value;
    else if (arg == "--refit")
      refit = value;
    else if (arg == "--games")
      games = std::atoi(value.c_str());
    else if (arg == "--stages")
      stages = std::atoi(value.c_str());
    else if (arg == "--rounds")
      rounds = std::atoi(value.c_str());
    else if (arg == "--iterations")
      iterations = std::atoi(value.c_str());
    else if (arg == "--extra-depth")
      extraDepth = std::atoi(value.c_str());
    else if (arg == "--label-depth")
      labelDepth = std::atoi(value.c_str());
    else if (arg == "--label-empties")
      labelEmpties = std::atoi(value.c_str());
    else if (arg == "--lambda")
      lambda = std::atof(value.c_str());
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
  const train::Size* named = train::SizeNamed(sizeName);
  if (games > 0 && !keep.empty() && named && threads > 0) {
    const auto positions = train::LabelledPositions(seed, games, named->exactEmpties, threads);
    return WriteFileSafely(keep, train::PositionsBytes(positions), SpecialTarget::WriteInto) ? 1
                                                                                             : 0;
  }
  if (out.empty() || !named || threads < 1) {
    std::fprintf(stderr,
                 "usage: ranvel-train --out FILE [--size tiny|default|large] [--seed N] "
                 "[--threads N]\n       ranvel-train --heldout FILE [--count N] [--threads N]\n");
    return 2;
  }
  train::Size changed = *named;
  if (iterations >= 0) changed.iterations = iterations;
  if (extraDepth >= 0) changed.extraDepth = extraDepth;
  if (labelDepth >= 0) changed.labelDepth = labelDepth;
  if (labelEmpties >= 0) changed.labelEmpties = labelEmpties;
  if (lambda >= 0) changed.lambda = lambda;
  const train::Size* size = &changed;
  const auto start = std::chrono::steady_clock::now();
  std::vector<train::Sample> positions;
  std::vector<std::int16_t> weights;
  if (!refit.empty()) {
    const FileRead file = ReadFileBounded(refit, false, 1LL << 31);
    if (!file.ok() || !train::ParsePositions(file.bytes, positions)) {
      std::fprintf(stderr, "cannot read positions from %s\n", refit.c_str());
      return 1;
    }
    weights = train::Refit(*size, positions, rounds, stages, threads);
  } else {
    weights = train::Train(*size, seed, threads, keep.empty() ? nullptr : &positions);
    if (!keep.empty() &&
        WriteFileSafely(keep, train::PositionsBytes(positions), SpecialTarget::WriteInto)) {
      std::fprintf(stderr, "cannot write %s\n", keep.c_str());
      return 1;
    }
  }
  if (WriteFileSafely(out, PatternEvaluation::Serialize(weights), SpecialTarget::WriteInto)) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }
  if (!check.empty()) {
    std::vector<train::Sample> set;
    const FileRead file = ReadFileBounded(check, false);
    if (!file.ok() || !train::ParseSamples(file.bytes, set) || set.empty()) {
      std::fprintf(stderr, "cannot read held-out positions from %s\n", check.c_str());
      return 1;
    }
    const PatternEvaluation evaluation(weights);
    MidgameSearch search;
    double absolute = 0, signed_ = 0, searched = 0, searchedSigned = 0;
    double byEmpties[65] = {}, countBy[65] = {};
    for (const auto& s : set) {
      const double error =
          double(evaluation.Estimate(s.board.mover, s.board.opponent) - s.label) / kEstimateUnit;
      absolute += std::abs(error);
      signed_ += error;
      byEmpties[EmptyCount(s.board)] += std::abs(error);
      countBy[EmptyCount(s.board)] += 1;
      // The label the pipeline's search would give the position.
      const double label =
          double(train::SearchValue(s.board, train::LabelDepth(*size, EmptyCount(s.board)),
                                    evaluation, search) -
                 s.label) /
          kEstimateUnit;
      searched += std::abs(label);
      searchedSigned += label;
    }
    const double n = double(set.size());
    std::fprintf(stderr,
                 "held-out: mean absolute error %.2f discs, mean error %.2f; searched labels "
                 "%.2f, %.2f\n",
                 absolute / n, signed_ / n, searched / n, searchedSigned / n);
    for (int e = 0; e <= 64; ++e)
      if (countBy[e] > 0)
        std::fprintf(stderr, "  %d empty squares: %.0f positions, %.2f discs\n", e, countBy[e],
                     byEmpties[e] / countBy[e]);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "wrote %s (size %s, seed %llu) in %.0f s\n", out.c_str(), size->name,
               static_cast<unsigned long long>(seed), seconds);
  return 0;
}
