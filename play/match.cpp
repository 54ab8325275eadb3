/*
 * Plays seeded games between two levels and adds up their results. RunMatch reuses one
 * Playthrough, which PlayGame resets, so the scores of a game are read before the next one starts.
 * GameSeed depends only on seed and index, so one game can be repeated without playing those
 * before it.
 */
#include "play/match.h"

#include "play/playthrough.h"
#include "rules/history.h"

std::uint64_t GameSeed(std::uint64_t seed, int index) {
  // index + 1 keeps game 0 from multiplying by zero and mixing from the match seed unchanged.
  SeededRandom mix(seed ^ (0xD1B54A32D192ED03ull * (static_cast<std::uint64_t>(index) + 1)));
  std::uint64_t s = 0;
  for (int i = 0; i < 4; ++i) s = (s << 15) ^ static_cast<std::uint64_t>(mix.Next());
  return s;
}

void PlayGame(Playthrough& game, const GamePlayer& black, const GamePlayer& white,
              std::uint64_t gameSeed) {
  game.Reset();
  SeededRandom rnd(gameSeed);
  int side = Black;
  for (;;) {
    // st refers to the game's own state, so the IsGameOver test below sees the turn just played.
    const GameState& st = game.State();
    if (st.MoveNumber >= MaxMoveNumber) break;  // cannot happen: two passes end a game first
    const GamePlayer& p = side == Black ? black : white;
    const int square = ChooseMove(st.Board, side, p.level, p.weights, nullptr, rnd);
    if (square < NoMove)
      game.Move(side, square);
    else
      game.Pass(side);
    if (IsGameOver(st)) break;
    side = Opponent(side);
  }
}

MatchResult RunMatch(int blackLevel, int whiteLevel, int games, std::uint64_t seed,
                     const int weights[64], const std::function<void(int)>& progress) {
  MatchResult result;
  result.games = games;
  result.seed = seed;
  result.black.level = blackLevel;
  result.white.level = whiteLevel;
  Playthrough game(/*keepLog=*/false);
  for (int i = 0; i < games; ++i) {
    PlayGame(game, {blackLevel, weights}, {whiteLevel, weights}, GameSeed(seed, i));
    const int b = game.State().Scores[Black];
    const int w = game.State().Scores[White];
    result.black.discs += b;
    result.white.discs += w;
    if (b > w) {
      ++result.black.wins;
      ++result.white.losses;
    } else if (b < w) {
      ++result.white.wins;
      ++result.black.losses;
    } else {
      ++result.black.draws;
      ++result.white.draws;
    }
    if (progress) progress(i + 1);
  }
  return result;
}
