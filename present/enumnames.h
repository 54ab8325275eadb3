// The values of the game's enums that cross to the page, by name: the page
// reads them from the game's module (EnumsJson, through web/main.cpp) rather
// than writing the numbers down, so that a change here cannot leave it
// behind.
#pragma once

#include <string>

namespace present {

// {"TurnState": {"Idle": 0, ...}, "Pointer": {...}, "MessageKind": {...},
// "Answer": {...}, "Colour": {"Empty": 0, "White": 1, "Black": 2}}.
std::string EnumsJson();

}  // namespace present
