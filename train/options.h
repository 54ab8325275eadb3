// The command line of ranvel-train, read and checked whole before any work:
// a run that would only find out after hours that a value was mistyped
// wastes the hours, and one that took a mistyped value as 0 could replace
// good weights with useless ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/patterneval.h"
#include "train/pipeline.h"

namespace train {

// What a run does, chosen by its options (see train/main.cpp).
enum class Mode {
  Train,    // --out: weights from nothing
  HeldOut,  // --heldout: the held-out positions
  Keep,     // --keep with --games: positions and their exact labels only
  Refit,    // --refit with --out: the fit again over kept positions
};

// The bounds of the numbers. Each thread holds an 8 MB solver table and a
// 6 MB search table; a game's positions take about 3 KB while they are
// labelled, so the most games fit in about 1.5 GB.
inline constexpr int kMaxThreads = 64;
inline constexpr int kMaxGames = 500000;
inline constexpr int kMaxCount = 100000;
inline constexpr int kMaxRounds = 100;
inline constexpr int kMaxIterations = 1000;
inline constexpr int kMaxLabelDepth = 10;  // each ply costs several times the one before
inline constexpr int kMaxExtraDepth = 6;   // with a stage's 4 plies, 10 at most
inline constexpr double kMaxLambda = 10000;

struct Options {
  Mode mode = Mode::Train;
  std::string out, heldOut, keep, refit, check;
  Size size{};  // the named size with the fit settings given
  int count = 100, games = 0, rounds = 2, stages = evaluation::kStageCount, threads = 2;
  std::uint64_t seed = 1;
};

// Reads the arguments after the program's name into options. False with a
// one-line message in error that names the option, the value and what is
// allowed, for an unknown option, a missing value, an option given twice, a
// number that is not whole (or not finite) or out of its range, an unknown
// size, an option that does nothing in the chosen mode, or a mode without
// its output.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

}  // namespace train
