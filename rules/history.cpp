/*
 * Records a turn from the board before the disc is placed, then applies it or takes it back, with
 * MoveNumber as the shared cursor. Applying and taking back replay the stored squares without
 * recomputing flips. Recording after placement would find the square occupied and store a pass.
 */
#include "rules/history.h"

#include "rules/moves.h"

namespace {
// True when MoveNumber names a record of History. One that doesn't means the
// caller lost count; recording then stops rather than writing into whatever
// follows History.
bool InHistory(const GameState& g) { return g.MoveNumber >= 0 && g.MoveNumber < HistorySize; }
}  // namespace

int RecordMove(GameState& g, int colour, int square) {
  g.MoveNumber += 1;
  if (!InHistory(g)) return CountFlips(square, g.Board, colour);
  MoveRecord& record = g.History[g.MoveNumber];
  // Entry 0 is left free for the count, which WriteMove sets once flips is known.
  const int flips = FlippedSquares(square, g.Board, colour, record + 1);
  WriteMove(record, flips, square);
  return flips;
}

void RecordPass(GameState& g) {
  g.MoveNumber += 1;
  if (InHistory(g)) WritePass(g.History[g.MoveNumber]);
}

void ApplyRecord(GameState& g, int colour) {
  const MoveRecord& record = g.History[g.MoveNumber];
  if (IsPass(record)) return;
  const int flips = FlipCount(record);
  for (int i = 0; i < flips; ++i) g.Board[FlippedSquare(record, i)] = colour;
  g.Board[PlacedSquare(record)] = colour;
  // From 2-2, a move flipping one disc gives 4-1.
  g.Scores[colour] += flips + 1;
  g.Scores[Opponent(colour)] -= flips;
}

void TakeBackRecord(GameState& g, int colour) {
  if (g.MoveNumber <= 0) return;
  const MoveRecord& record = g.History[g.MoveNumber];
  if (!IsPass(record)) {
    const int flips = FlipCount(record);
    g.Board[PlacedSquare(record)] = Empty;
    for (int i = 0; i < flips; ++i) g.Board[FlippedSquare(record, i)] = Opponent(colour);
    g.Scores[Opponent(colour)] += flips;
    g.Scores[colour] -= flips + 1;
  }
  g.MoveNumber -= 1;
}

bool IsGameOver(const GameState& g) {
  const int n = g.MoveNumber;
  // Passes as records 1 and 2 alone don't end the game; the upper bound matters because MoveNumber
  // can run past History.
  if (n >= 3 && n < HistorySize && IsPass(g.History[n]) && IsPass(g.History[n - 1])) return true;
  const int black = g.Scores[Black];
  const int white = g.Scores[White];
  return black + white == 64 || black == 0 || white == 0;
}
