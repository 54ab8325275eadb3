// The .log text of a game: formatting the records of a game in progress, and
// reading such text back into records that are known to replay as the game
// the program played. Pure functions on strings; no file I/O, no view.
//
// Format: line 1 is "<HumanColor> <n>", then one line per record k = 1..n
// holding " <entry>" for each entry 0..count of History[k]. Lines end in
// CR LF. The reader takes whitespace-separated numbers and ignores the line
// structure.
#pragma once

#include <string>
#include <vector>

#include "rules/board.h"

// A checked game log.
struct GameLog {
  int HumanColor = Black;
  // Colour of record 1; the records alternate from it. Black, except in a
  // game where the user (White) took back the computer's opening move before
  // moving: the user's White move is then record 1.
  int FirstMover = Black;
  // Records[k - 1] holds entries 0..count of record k (count = entry 0).
  std::vector<std::vector<int>> Records;
  // The game is over after the last record, as the turn flow's end test
  // (IsGameOver) sees it.
  bool Over = false;

  int ComputerColor() const { return Opponent(HumanColor); }
  // Colour of record k, 1 <= k <= Records.size().
  int MoverOf(int k) const { return k % 2 == 1 ? FirstMover : Opponent(FirstMover); }
};

// The outcome of reading a game log: ok() with the log, or the reason the text
// is not a game log the program could have written (UTF-8 Japanese, one line).
struct GameLogResult {
  GameLog log;
  std::string error;
  bool ok() const { return error.empty(); }
};

// The .log text of a game: humanColor and records history[1..moveNumber].
// Precondition: 0 <= moveNumber <= MaxMoveNumber and each record's count is
// 0..63.
std::string FormatGameLog(int humanColor, const MoveRecord history[], int moveNumber);

// Reads text as a game log and checks it:
// - every whitespace-separated token up to the last entry of record n is a
//   decimal 32-bit integer (optional sign) and there are enough of them;
//   whatever follows record n is not read;
// - HumanColor is 1 or 2, 0 <= n <= MaxMoveNumber, each count is 0 or
//   2..20, every square is 0..63;
// - replayed from the opening position, each move is legal for its mover and
//   flips exactly the discs the rules record, in recording order;
// - a pass is legal for the user only without a legal move, and for the
//   computer always (earlier versions let "初段" pass while it had moves when
//   a table of negative weights scored none of them above 0, and their logs
//   still load);
// - unless the game is over after record n, the last record, if any, is the
//   computer's: games in progress are saved on the user's turn, and
//   take-back relies on the colours of the last two records.
// Records after a position where the game was already over are accepted: the
// game itself writes them when a loaded log is played on.
GameLogResult ParseGameLog(const std::string& text);
