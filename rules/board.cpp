/*
 * Sets up the start position; Scores must match its discs, since later turns only adjust them.
 */
#include "rules/board.h"

void SetOpeningBoard(int board[64]) {
  for (int s = 0; s < 64; ++s) board[s] = Empty;
  board[27] = White;
  board[36] = White;
  board[28] = Black;
  board[35] = Black;
}

void ResetPosition(GameState& g) {
  SetOpeningBoard(g.Board);
  g.Scores[White] = 2;
  g.Scores[Black] = 2;
  g.ActiveColor = 0;
  g.MoveNumber = 0;
}
