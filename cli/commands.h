// The commands of ranvel-cli. Each returns the whole text for standard output
// or throws CliError; nothing is printed until a command has succeeded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "play/playthrough.h"

// GAME arguments: a .log file when the argument ends in ".log" (any case),
// contains a "/", or names an existing file; otherwise a transcript.
bool IsFileArgument(const std::string& arg);

// Where a game came from: the user's colour of a .log file, 0 for a transcript.
struct GameSource {
  std::string label;  // the file name, or "transcript"
  int humanColor = 0;
};

// Loads GAME into game. Throws CliError (bad input) naming the file or move.
GameSource LoadGame(const std::string& arg, Playthrough& game);

// Reads a .tbl file that must hold 64 integers (ReadWeightsTable); weights
// is changed only when it does. Throws CliError (bad input) naming the value
// and line that are wrong.
void LoadWeightsStrict(const std::string& path, int weights[64]);

// The deepest perft: each ply costs about eight times the one before, and
// depth 11 already takes a minute or two.
inline constexpr int kMaxPerftDepth = 11;
std::string PerftCommand(int depth);
std::string ShowCommand(const std::string& gameArg);
// level -1 = all four.
std::string ValuesCommand(const std::string& gameArg, int level, const int weights[64], bool json);
// toLog: a .log, else a transcript. human: 0 = choose, else White or Black.
std::string ConvertCommand(const std::string& gameArg, bool toLog, int human);
// showProgress: draw a progress bar on standard error.
std::string MatchCommand(int blackLevel, int whiteLevel, int games, std::uint64_t seed,
                         const int weights[64], bool json, bool showProgress);
