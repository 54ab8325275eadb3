// A test's way into a Game's state: positions that no verb of the game
// reaches (a board drawn by hand, records standing in for earlier moves, the
// user's turn without the start question), set up before the test drives the
// game through its verbs. Game names GameFixture its friend; only tests and
// benchmarks include this header.
#pragma once

#include <string>

#include "game/game.h"

class GameFixture {
 public:
  // The game's state, writable, for a set-up the helpers below don't cover.
  static GameState& State(Game& g) { return g.st; }
};

// The opening position as SetBoard reads it.
inline const std::string kOpeningDiagram =
    "........ ........ ........ ...WB... ...BW... ........ ........ ........";

// Sets the board from 64 characters ('.' empty, 'W' White, 'B' Black; other
// characters such as spaces are skipped) and the scores to match.
inline void SetBoard(GameState& g, const std::string& diagram) {
  int s = 0;
  for (char ch : diagram) {
    if (ch == '.' || ch == 'W' || ch == 'B')
      g.Board[s++] = ch == '.' ? Empty : ch == 'W' ? White : Black;
  }
  g.Scores[White] = g.Scores[Black] = 0;
  for (int i = 0; i < 64; ++i)
    if (g.Board[i] != Empty) ++g.Scores[g.Board[i]];
}

// The sides of a game the user plays as human; whose turn it is stays as it
// was. The view is told nothing.
inline void SetSides(Game& g, int human) {
  GameState& st = GameFixture::State(g);
  st.HumanColor = human;
  st.ComputerColor = Opponent(human);
}

// Puts g at the user's turn as human on the board of diagram, after
// moveNumber records that stand in for earlier moves (count 2, never
// played). The view is told nothing.
inline void SetUserTurn(Game& g, const std::string& diagram, int human, int moveNumber) {
  GameState& st = GameFixture::State(g);
  SetSides(g, human);
  SetBoard(st, diagram);
  st.MoveNumber = moveNumber;
  for (int k = 1; k <= moveNumber; ++k) st.History[k][0] = 2;
  st.ActiveColor = human;
}
