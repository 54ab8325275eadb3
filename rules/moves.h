// The rules of placing a disc: edge test, legality, the flips of a move and
// their count, and the trial move on a copy of a board. Nothing here writes
// a game's History.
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

// The squares the move of colour on square would flip, in recording order:
// by direction (up, down, left, right, up-left, up-right, down-left,
// down-right), farthest first within a direction. Writes them to
// flipped[0..n-1] and returns n (0 if the move flips nothing or the square is
// occupied); flipped needs room for MaxFlips squares. Writes nothing else.
int FlippedSquares(int square, const int board[64], int colour, int flipped[]);

// Number of discs the move of colour on square would flip (0 if none or if
// the square is occupied). Only counts: a turn is recorded by RecordMove
// (history.h).
int CountFlips(int square, const int board[64], int colour);

// output becomes board after colour plays on square. An occupied square gives
// an unchanged copy; an illegal empty square gets the disc and turns nothing.
// output must not alias board.
void PlayOnCopy(const int board[64], int colour, int square, int output[64]);
