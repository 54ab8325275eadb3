// Levels playing each other: whole games with no window, seeded tie-breaking.
#pragma once

#include <cstdint>
#include <functional>

#include "ai/choose.h"

class Playthrough;

// The seed of game number index (0-based) of a match seeded with seed.
std::uint64_t GameSeed(std::uint64_t seed, int index);

// One player of a game: a level and, for level 2, its weight table.
struct GamePlayer {
  int level = 0;
  const int* weights = nullptr;  // 64 entries
};

// Plays one whole game of black (moving first) against white in game, from
// the opening position, with tie-breaking numbers from SeededRandom(gameSeed),
// by the turn flow of the game: a side whose level finds no move passes, and
// the game ends after two passes in a row, on a full board, or when a side
// has no discs. Afterwards game.State().Scores holds the final disc counts.
void PlayGame(Playthrough& game, const GamePlayer& black, const GamePlayer& white,
              std::uint64_t gameSeed);

struct MatchSide {
  int level = 0;
  int wins = 0;
  int draws = 0;
  int losses = 0;
  long long discs = 0;  // final discs summed over the games
};

struct MatchResult {
  int games = 0;
  std::uint64_t seed = 0;  // the match's seed
  MatchSide black;
  MatchSide white;
};

// Plays games games of blackLevel (Black, moving first) against whiteLevel,
// each from the opening position with its own SeededRandom(GameSeed(seed, i)),
// by the turn flow of the game: a side whose level finds no move passes, and
// a game ends after two passes in a row, on a full board, or when a side has
// no discs. weights are level 2's. progress, when set, is called after every
// game with the number of games played.
MatchResult RunMatch(int blackLevel, int whiteLevel, int games, std::uint64_t seed,
                     const int weights[64], const std::function<void(int)>& progress = {});
