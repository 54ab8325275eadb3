// ranvel-train: regenerates the trained evaluation's weight file from
// nothing (see docs/evaluation.md).
//
//   ranvel-train --out FILE [--size tiny|default|large] [--seed N] [--threads N]
//                [--keep FILE] [--check FILE] [fit settings]
//     trains; --keep also writes every position of the run with its exact
//     label, --check then reports the weights' error on a held-out file
//   ranvel-train --heldout FILE [--count N] [--threads N]
//     writes the held-out positions (20..24 empty squares, exact labels,
//     from a seed training never uses) as text for bench_evaluation
//   ranvel-train --keep FILE --games N [--size S] [--seed N] [--threads N]
//     only the positions of N games and their exact labels
//   ranvel-train --refit FILE --out FILE [--size S] [--rounds N] [--stages N]
//                [--threads N] [--check FILE] [fit settings]
//     fits again from positions kept by --keep (exact labels kept, the others
//     searched again), with the size's or the given fit settings
//   fit settings: [--iterations N] [--lambda X] [--extra-depth N]
//                 [--label-depth N] [--label-empties N]
//
// Ranges (train/options.h): --threads 1..64, --count 1..100000, --games
// 1..500000, --rounds 1..100, --stages 1..15, --iterations 1..1000, --lambda
// 0..10000, --extra-depth 0..6, --label-depth 0..10, --label-empties 0..60,
// --seed 0..2^64-1. Every option is checked, the output files can be written
// and the input files are read before any work. Status 2: the command line
// is wrong (an unknown option, a value out of range, an option that has no
// use in the run); 1: a file can't be read or written, out of memory, or the
// fit learnt nothing (all weights 0), and then no output file is replaced.
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "game/files.h"
#include "train/options.h"
#include "train/pipeline.h"

namespace {

constexpr const char* kUsage =
    "usage: ranvel-train --out FILE [--size tiny|default|large] [--seed N] [--threads N]\n"
    "       ranvel-train --heldout FILE [--count N] [--threads N]\n"
    "       ranvel-train --keep FILE --games N [--size S] [--seed N] [--threads N]\n"
    "       ranvel-train --refit FILE --out FILE [--rounds N] [--stages N] ...\n"
    "(see docs/evaluation.md)\n";

// Why a file could not be read or written, in a few words.
std::string Reason(const FileFailure& failure) {
  if (failure.error == EISDIR) return "it is a directory";
  if (failure.problem == FileProblem::NotRegular)
    return "it is not a regular file (a pipe, socket or device)";
  if (failure.problem == FileProblem::NoWriter) return "it is a named pipe that nothing writes to";
  if (failure.problem == FileProblem::TooLarge && failure.error == 0) return "it is too large";
  return std::strerror(failure.error != 0 ? failure.error : EIO);
}

// Whether a and b name one file: the same device and inode once links are
// followed, or, for a file not there yet, the same name.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return a == b;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// A file the run reads or writes: its option and its name.
struct NamedFile {
  const char* option;
  std::string path;
};

// Refuses (false, with a message) an output that can't be written, or that
// names the same file as another output or an input.
bool CheckOutputs(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const NamedFile& out = outputs[i];
    if (const FileFailure failure = CheckWritable(out.path)) {
      std::fprintf(stderr, "ranvel-train: cannot write %s %s: %s\n", out.option, out.path.c_str(),
                   Reason(failure).c_str());
      return false;
    }
    std::vector<NamedFile> others(outputs.begin(), outputs.begin() + i);
    others.insert(others.end(), inputs.begin(), inputs.end());
    for (const NamedFile& other : others)
      if (!other.path.empty() && SameFile(out.path, other.path)) {
        std::fprintf(stderr, "ranvel-train: %s and %s name the same file %s; choose another\n",
                     other.option, out.option, out.path.c_str());
        return false;
      }
  }
  return true;
}

// Writes bytes to the output through the safe replacing write; false, with
// a message, when it fails (the old file is then kept).
bool Write(const NamedFile& out, const std::string& bytes) {
  const FileFailure failure = WriteFileSafely(out.path, bytes, SpecialTarget::Refuse);
  if (!failure) return true;
  std::fprintf(stderr, "ranvel-train: cannot write %s %s: %s%s\n", out.option, out.path.c_str(),
               Reason(failure).c_str(),
               failure.direct ? " (written over in place: the file may be damaged)" : "");
  return false;
}

// Reads a file given with option; false, with a message, when it can't.
bool ReadInput(const char* option, const std::string& path, long long maxBytes,
               std::string& bytes) {
  FileRead file = ReadFileBounded(path, false, maxBytes);
  if (!file.ok()) {
    std::fprintf(stderr, "ranvel-train: cannot read %s %s: %s\n", option, path.c_str(),
                 Reason(file.failure).c_str());
    return false;
  }
  bytes = std::move(file.bytes);
  return true;
}

// Reports the weights' error on the held-out positions, and the error of the
// labels the pipeline's search would give them.
void ReportHeldOut(const train::Size& size, const std::vector<std::int16_t>& weights,
                   const std::vector<train::Sample>& set) {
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
        double(train::SearchValue(s.board, train::LabelDepth(size, EmptyCount(s.board)), evaluation,
                                  search) -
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

int Run(const std::vector<std::string>& args) {
  train::Options o;
  std::string error;
  if (!train::ParseOptions(args, o, error)) {
    std::fprintf(stderr, "ranvel-train: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  const NamedFile out{"--out", o.out}, keep{"--keep", o.keep}, heldOut{"--heldout", o.heldOut};
  std::vector<NamedFile> outputs, inputs;
  for (const NamedFile& f : {out, keep, heldOut})
    if (!f.path.empty()) outputs.push_back(f);
  for (const NamedFile& f : {NamedFile{"--refit", o.refit}, NamedFile{"--check", o.check}})
    if (!f.path.empty()) inputs.push_back(f);
  if (!CheckOutputs(outputs, inputs)) return 1;

  if (o.mode == train::Mode::HeldOut) {
    const auto samples = train::HeldOut(train::kHeldOutSeed, o.count, o.threads);
    return Write(heldOut, train::SamplesText(samples)) ? 0 : 1;
  }
  if (o.mode == train::Mode::Keep) {
    const auto positions =
        train::LabelledPositions(o.seed, o.games, o.size.exactEmpties, o.threads);
    return Write(keep, train::PositionsBytes(positions)) ? 0 : 1;
  }

  // The inputs, read before the long work.
  std::vector<train::Sample> positions, heldOutSet;
  if (o.mode == train::Mode::Refit) {
    std::string bytes;
    if (!ReadInput("--refit", o.refit, 1LL << 31, bytes)) return 1;
    if (!train::ParsePositions(bytes, positions) || positions.empty()) {
      std::fprintf(
          stderr, "ranvel-train: --refit %s: %s\n", o.refit.c_str(),
          bytes.empty() ? "holds no positions" : "not positions kept by --keep (17 bytes each)");
      return 1;
    }
  }
  if (!o.check.empty()) {
    std::string bytes;
    if (!ReadInput("--check", o.check, kMaxFileBytes * 64, bytes)) return 1;
    if (!train::ParseSamples(bytes, heldOutSet) || heldOutSet.empty()) {
      std::fprintf(stderr,
                   "ranvel-train: --check %s: not held-out positions (as --heldout writes)\n",
                   o.check.c_str());
      return 1;
    }
  }

  const auto start = std::chrono::steady_clock::now();
  std::vector<std::int16_t> weights;
  if (o.mode == train::Mode::Refit) {
    weights = train::Refit(o.size, positions, o.rounds, o.stages, o.threads);
  } else {
    weights = train::Train(o.size, o.seed, o.threads, o.keep.empty() ? nullptr : &positions);
    if (!o.keep.empty() && !Write(keep, train::PositionsBytes(positions))) return 1;
  }
  if (!train::LearntSomething(weights)) {
    std::fprintf(stderr,
                 "ranvel-train: the fit learnt nothing (every weight is 0: no positions in the "
                 "stages fitted); %s is not written\n",
                 o.out.c_str());
    return 1;
  }
  if (!Write(out, PatternEvaluation::Serialize(weights))) return 1;
  if (!heldOutSet.empty()) ReportHeldOut(o.size, weights, heldOutSet);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "wrote %s (size %s, seed %llu) in %.0f s\n", o.out.c_str(), o.size.name,
               static_cast<unsigned long long>(o.seed), seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "ranvel-train: out of memory\n");
  } catch (const std::system_error& e) {
    // What std::thread throws when the system has no thread to give.
    std::fprintf(stderr, "ranvel-train: cannot start a thread: %s\n", e.what());
  }
  return 1;
}
