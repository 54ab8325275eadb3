/*
 * Builds the log text of a turn from the record at History[MoveNumber], so PlayedLine must run
 * before the next turn is recorded.
 */
#include "play/logline.h"

namespace {
// Marks of White and Black, then the column letters A..H.
const char* const kLogWords[10] = {"○", "●", "A", "B", "C", "D", "E", "F", "G", "H"};
}  // namespace

std::string PlacementText(int square) {
  // Square 19 is row 2, column 3 counted from 0: the text gets 3 and kLogWords[5], "D", past the
  // two marks.
  return std::to_string(Row(square) + 1) + " の " + kLogWords[Column(square) + 2];
}

std::string LogLine(int moveNumber, int colour, const std::string& text) {
  const char* mark = (colour == White || colour == Black) ? kLogWords[colour - 1] : "";
  return std::to_string(moveNumber) + " : " + mark + " " + text;
}

std::string PlayedLine(const GameState& g, int colour) {
  const MoveRecord& record = g.History[g.MoveNumber];
  return LogLine(g.MoveNumber, colour,
                 IsPass(record) ? "パス" : PlacementText(PlacedSquare(record)));
}
