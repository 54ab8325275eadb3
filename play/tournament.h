// A round robin among players (weight tables and levels): every pair meets in
// the same number of games, half with each colour, spread over threads with
// results that do not depend on their number.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "play/league.h"

// Plays the round robin: each pair of players meets in gamesPerPairing games
// (even, >= 2), half with each colour. Game k (0-based) of a pair with one
// colour and game k with the colours swapped share one seed, derived from
// seed and the two players' levels and weights only; so the results are the
// same on every machine, for every number of threads and every order of the
// players, and two players that play alike finish exactly level. Runs on
// threads threads (>= 1), or on those of them the system could start (on the
// calling thread when it could start none). progress, when set, is called on
// the calling thread every tenth of a second or so while other threads play,
// and once at the end, with the number of games played and the total. The
// result holds the league table.
TournamentResult RunTournament(std::vector<TournamentPlayer> players, int gamesPerPairing,
                               std::uint64_t seed, int threads,
                               const std::function<void(long long, long long)>& progress = {});
