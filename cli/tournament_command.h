// ranvel-cli tournament: a round robin among the pupils' weight tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The most players one tournament takes (a class is some thirty).
inline constexpr int kMaxTournamentPlayers = 1000;

struct TournamentOptions {
  std::vector<std::string> files;  // the .tbl files
  bool withLevels = false;         // the four levels play too
  int gamesPerPairing = 100;       // even, >= 2
  std::uint64_t seed = 0;
  int threads = 1;
  bool json = false;
  std::string csvPath;   // empty: no CSV file
  std::string htmlPath;  // empty: no HTML page
  bool showProgress = false;
};

// Checks every input file and both output paths before any game, prints
// warnings (same names, same weights) on standard error, plays, writes the
// CSV and HTML files (both or neither: WriteFilesOrFail), and returns the league table as text or
// JSON. Throws CliError: bad input for refused files or an output that can't be written, a usage
// error for fewer than two players.
std::string TournamentCommand(const TournamentOptions& o);
