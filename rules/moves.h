// The rules of placing a disc: edge test, legality, flip count with its
// recording into History, and the trial move on a copy of a board.
//
// Callers pass squares 0..63 only and direction offsets from Directions.
// Nothing here allocates.
#pragma once

#include "rules/board.h"

// True if one step d from square stays on the board.
bool CanStep(int d, int square);

// True if colour may place a disc on square of board. Always false for
// colour 0 and for an occupied square.
bool IsLegalMove(const int board[64], int colour, int square);

// True if colour has a legal move anywhere on board.
bool HasLegalMove(const int board[64], int colour);

// Number of discs flipped along d from square, looking at most bound steps
// away (bound = steps to the edge in that direction). Records nothing.
int RunLength(int square, int bound, int d, const int board[64], int colour);

// As RunLength; while g.ActiveColor != 0 it also writes the flipped squares,
// farthest first, into g.History[g.MoveNumber] at g.WriteIndex.
int CountFlipsInDirection(GameState& g, int square, int bound, int d, const int board[64],
                          int colour);

// Number of discs the move of colour on square would flip (0 if none or if
// the square is occupied). While g.ActiveColor != 0 it records the move into
// g.History[g.MoveNumber]: flipped squares by direction (up, down, left, right,
// up-left, up-right, down-left, down-right), then the placed square; a move
// that flips nothing is recorded as a pass (count 0). An occupied square
// records nothing and leaves WriteIndex alone. A MoveNumber outside
// 0..HistorySize-1 records nothing either: the count is still returned.
int CountFlips(GameState& g, int square, const int board[64], int colour);

// The count alone, never recording: the same as CountFlips with ActiveColor 0.
int CountFlips(int square, const int board[64], int colour);

// output becomes board after colour plays on square. An occupied square gives
// an unchanged copy; an illegal empty square gets the disc and turns nothing.
// output must not alias board.
void PlayOnCopy(const int board[64], int colour, int square, int output[64]);
