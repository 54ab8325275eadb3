// The results of a round robin among players and its league table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One player: a level and, for level 2, its weight table.
struct TournamentPlayer {
  std::string name;  // the file name without ".tbl", or the level's name
  std::string file;  // the .tbl file; empty for a built-in level
  int level = 2;     // a table plays as level 2 with its own weights
  int weights[64] = {};
};

// The games of one colour assignment: black's results against white.
struct Pairing {
  int black = 0;  // index into the players
  int white = 0;
  int wins = 0;  // black's wins
  int draws = 0;
  int losses = 0;
  long long blackDiscs = 0;  // final discs summed over the games
  long long whiteDiscs = 0;
};

// One line of the league table.
struct Standing {
  int player = 0;      // index into the players
  int rank = 0;        // equal for players level on every criterion
  int halfPoints = 0;  // 2 per win, 1 per draw
  int wins = 0;
  int draws = 0;
  int losses = 0;
  int games = 0;
  long long discDifference = 0;  // own minus opponent's discs, summed over the games

  // Discs finished ahead per game, on average (0 without games).
  double AverageDifference() const;
};

struct TournamentResult {
  std::vector<TournamentPlayer> players;
  int gamesPerPairing = 0;
  std::uint64_t seed = 0;
  // For every pair i < j: i with Black against j, then j with Black against i.
  std::vector<Pairing> pairings;
  std::vector<Standing> standings;  // by rank

  // The games in which black had Black against white (black != white).
  const Pairing& Between(int black, int white) const;
  // Half points that player scored against opponent, both colours together.
  int HalfPointsAgainst(int player, int opponent) const;
};

// Sorts the league table: points, then disc difference, then the points that
// players level on both scored in the games among themselves; players level
// on all three share a rank and keep the order in which they were given.
std::vector<Standing> LeagueTable(const TournamentResult& result);
