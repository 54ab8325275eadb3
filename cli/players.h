// The players of ranvel-cli tournament: the pupils' weight tables, read and
// checked before anything is played.
#pragma once

#include <string>
#include <vector>

#include "play/league.h"

// Reads every file as a .tbl file that must hold 64 integers and makes each
// a player named after its file. A file that is missing, unreadable, not a
// regular file, larger than any file the game reads, or short or malformed is
// refused before anything is played: CliError (bad input) listing every such
// file with its problem. withLevels appends the four levels as players (level
// 2 with the built-in weights). Two players with the same name, or two files
// with the same 64 values, are not an error: each such case adds one line to
// warnings.
std::vector<TournamentPlayer> LoadPlayers(const std::vector<std::string>& files, bool withLevels,
                                          std::vector<std::string>& warnings);
