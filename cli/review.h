// ranvel-cli review: a self-contained HTML report of a whole game.
#pragma once

#include <string>

// Writes the report of gameArg to outPath: for every turn the board picture
// with the placed disc marked, what each level would have chosen there with
// its values and, from the position with at most exactEmpties empty squares,
// the exact result before and after the move, losing moves marked with the
// best move; a chart of the exact result over the endgame and one of both
// sides' number of legal moves. weights: those of 初段. showProgress: a
// progress bar on standard error. Returns a one-line summary for standard
// output. The caller checks outPath (CheckOutputPath) before the analysis.
std::string ReviewCommand(const std::string& gameArg, const std::string& outPath, int exactEmpties,
                          const int weights[64], bool showProgress);
