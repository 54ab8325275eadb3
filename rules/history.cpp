#include "rules/history.h"

#include "rules/moves.h"

int RecordMove(GameState& g, int colour, int square) {
  g.MoveNumber += 1;
  const int saved = g.ActiveColor;
  g.ActiveColor = colour;
  const int flips = CountFlips(g, square, g.Board, colour);
  g.ActiveColor = saved;
  return flips;
}

void RecordPass(GameState& g) {
  g.MoveNumber += 1;
  if (g.MoveNumber >= 0 && g.MoveNumber < HistorySize) g.History[g.MoveNumber][0] = 0;
}

void ApplyRecord(GameState& g, int colour) {
  const MoveRecord& record = g.History[g.MoveNumber];
  const int count = record[0];
  if (count < 1) return;
  for (int i = 1; i <= count; ++i) g.Board[record[i]] = colour;
  g.Scores[colour] += count;
  g.Scores[Opponent(colour)] -= count - 1;
}

void TakeBackRecord(GameState& g, int colour) {
  if (g.MoveNumber <= 0) return;
  const MoveRecord& record = g.History[g.MoveNumber];
  const int count = record[0];
  if (count > 0) {
    g.Board[record[count]] = Empty;
    for (int i = 1; i < count; ++i) g.Board[record[i]] = Opponent(colour);
    g.Scores[Opponent(colour)] += count - 1;
    g.Scores[colour] -= count;
  }
  g.MoveNumber -= 1;
}

bool IsGameOver(const GameState& g) {
  const int n = g.MoveNumber;
  if (n >= 3 && n < HistorySize && g.History[n][0] == 0 && g.History[n - 1][0] == 0) return true;
  const int black = g.Scores[Black];
  const int white = g.Scores[White];
  return black + white == 64 || black == 0 || white == 0;
}
