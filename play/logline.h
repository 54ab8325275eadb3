// The lines of the game's log list, one per turn played or taken back: the
// game window shows them and the teachers' tool prints them, word for word.
#pragma once

#include <string>

#include "rules/board.h"

// A placement as the log names it: "<row> の <column letter>", rows counted
// from 1 and columns from A ("3 の D" for square 19).
std::string PlacementText(int square);

// "<moveNumber> : <mark> <text>", the mark "●" for Black and "○" for White;
// any other colour gets no mark rather than a look-up outside the table.
std::string LogLine(int moveNumber, int colour, const std::string& text);

// The line of History[g.MoveNumber] played by colour: its placement, or
// "パス" for a pass.
std::string PlayedLine(const GameState& g, int colour);
