// The position of a game and the record of every turn played.
//
// Squares are 0..63 = row * 8 + column; row 0 is the top row ("1"), column 0
// the left column ("A"). All values are 32-bit signed integers and every
// structure is a fixed-size array, so nothing here ever allocates.
#pragma once

#include "rules/record.h"

// Colours as stored in a Board entry.
inline constexpr int Empty = 0;
inline constexpr int White = 1;
inline constexpr int Black = 2;

// Opponent of colour c. For c = 0 it yields 3, a value no cell ever holds,
// so comparing a cell with the opponent of "no colour" is always false.
constexpr int Opponent(int c) { return 3 - c; }

constexpr int Row(int square) { return square / 8; }
constexpr int Column(int square) { return square % 8; }

// Step offsets in table order: right, left, down-left, up-right, down, up,
// down-right, up-left. An offset alone wraps across row ends; every step is
// guarded by CanStep.
inline constexpr int Directions[8] = {+1, -1, +7, -7, +8, -8, +9, -9};

// Number of MoveRecords in History. Record 0 is never used, so MoveNumber can
// reach HistorySize - 1. A game has at most 60 moves; passes add records too,
// and with a weight table that makes the computer pass while it still has
// moves a game can need up to about 183 records, so 255 always suffices.
inline constexpr int HistorySize = 256;
inline constexpr int MaxMoveNumber = HistorySize - 1;

// The position and records of one game, owned by whoever plays it (the
// game's Game, a Playthrough, a scratch copy). Plain data: the operations of
// moves.h take the board they work on as an argument, so that it can be
// Board or a trial copy. The player's settings (level, weights, hints) are
// not part of it: the game's owner keeps them.
struct GameState {
  int Board[64] = {};
  MoveRecord History[HistorySize] = {};
  int MoveNumber = 0;         // index of the last record; 0 = none recorded
  int Scores[3] = {0, 2, 2};  // discs per colour; index 0 unused

  int ActiveColor = 0;    // colour whose move is awaited; 0 while none is
  int HumanColor = 0;     // 0 until the first game starts
  int ComputerColor = 0;  // 3 - HumanColor once a game has started
};

// Puts the board state into the opening position: every square Empty, White
// on 27 and 36, Black on 28 and 35, Scores 2 and 2, ActiveColor and
// MoveNumber 0. HumanColor, ComputerColor and the (now stale) History keep
// their values.
void ResetPosition(GameState& g);

// Sets board to the opening position (a free-standing board, e.g. for search).
void SetOpeningBoard(int board[64]);
