// ranvel-cli show GAME --svg FILE: the board picture alone, for worksheets.
#pragma once

#include <string>

// Writes the board after gameArg as a standalone SVG file to path, which
// must not be the game file (CheckOutputPath).
void WriteBoardSvg(const std::string& gameArg, const std::string& path);
