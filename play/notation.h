// Standard Reversi notation: a square is a column letter a-h and a row digit
// 1-8 (a1 top left, square (row - 1) * 8 + column), a transcript is the
// squares of a game concatenated, Black first, passes left out.
#pragma once

#include <optional>
#include <string>

#include "play/playthrough.h"

// "d3" for square 19.
std::string SquareName(int square);

// "black" or "white".
std::string ColourName(int colour);

// Plays transcript into game from the opening position. Either case; white
// space between squares is ignored. A side without a legal move passes
// automatically; "pa" is accepted as that pass and refused while the side can
// move. Returns "" when every move was played, else a message naming the
// first move that could not be and what is wrong with it (game then holds
// the moves before it).
[[nodiscard]] std::string PlayTranscript(const std::string& transcript, Playthrough& game);

// The transcript of game's records, passes left out, in lower case. Empty
// optional and a reason when the records can't be written that way: a pass
// while the side could move, or a game whose first record is White's.
std::optional<std::string> TranscriptOf(const Playthrough& game, std::string* reason);
