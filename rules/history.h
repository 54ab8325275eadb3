// Writing turns into a game's History, playing them on the board and taking
// them back, and the end of a game as History and the scores show it.
//
// RecordMove and RecordPass are the only code that writes a turn into
// History; counting flips (moves.h) never does, whatever the state's
// ActiveColor, so the levels and the hints may count on the real state.
#pragma once

#include "rules/board.h"

// Steps MoveNumber on and records colour's move on square into the new
// History[MoveNumber] (flipped squares in FlippedSquares' order, then square;
// record.h); returns the number of discs it flips. A move that flips nothing
// is recorded as a pass. Board, Scores and ActiveColor are not changed:
// playing the record is the caller's. A MoveNumber that leaves History
// records nothing (the count is still returned). Precondition: the move is
// legal.
int RecordMove(GameState& g, int colour, int square);

// Steps MoveNumber on and records a pass, unless MoveNumber leaves History.
void RecordPass(GameState& g);

// Plays History[g.MoveNumber], made by colour, on Board and Scores: the
// placed square and every flipped square become colour, colour gains
// flips + 1 discs and the opponent loses flips. A pass changes nothing.
// MoveNumber stays. Precondition: 1 <= MoveNumber < HistorySize and the
// record was made on this board (by RecordMove, or checked like a loaded log).
void ApplyRecord(GameState& g, int colour);

// Takes back History[g.MoveNumber], made by colour, as the last turn played:
// the placed square becomes Empty again, the flipped squares the opponent's,
// Scores change back, and MoveNumber steps back. Nothing at all when
// MoveNumber is 0. Precondition: the record was the last one applied.
void TakeBackRecord(GameState& g, int colour);

// True when the game is over after History[g.MoveNumber]: its last two of at
// least three records are passes, the board is full, or one side has no
// discs left.
bool IsGameOver(const GameState& g);
