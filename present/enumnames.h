// The values of the game's enums that cross to the page, by name: the build
// writes them into the page's layout.js (EnumsJson, web/pagedata.cpp) and the
// page reads them there rather than writing the numbers down, so that a
// change of an enum cannot leave it behind.
#pragma once

#include <string>

namespace present {

// {"TurnState": {"Idle": 0, ...}, "Pointer": {...}, "MessageKind": {...},
// "Answer": {...}, "Colour": {"Empty": 0, "White": 1, "Black": 2}}.
std::string EnumsJson();

}  // namespace present
