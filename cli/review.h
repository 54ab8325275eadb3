// ranvel-cli review: a self-contained HTML report of a whole game.
#pragma once

#include <string>

// Writes the report of gameArg to outPath for the pupil who played human
// (White or Black; 0: the user's colour of a .log file, Black for a
// transcript) against the computer at level (-1: not known). It opens with the pupil's side,
// the level and the pupil's three moves that gave away the most discs, each
// with the best move instead; then for every turn the board picture with the
// placed disc marked, what each level would have chosen there with its
// values and, from the position with at most exactEmpties empty squares, the
// exact result before and after the move, losing moves marked with the best
// move; before it, the estimate of each turn by a search; a chart of the
// result over the whole game (estimated, then exact) and one of both sides'
// number of legal moves. estimateDepth: the depth of the estimating search
// (at least 1). weights: those of 初段. showProgress: a progress bar
// on standard error. Returns a one-line summary for standard output. The
// caller checks outPath (CheckOutputPath) before the analysis.
// json: prints the judgement of every turn as JSON instead (outPath unused).
// The deepest estimate of review --depth, in moves: every turn before the
// exact part is searched, so a whole game at 12 takes a minute or two, and
// each move more several times as long (docs/performance.md).
inline constexpr int kMaxReviewDepth = 12;

std::string ReviewCommand(const std::string& gameArg, const std::string& outPath, int exactEmpties,
                          int estimateDepth, const int weights[64], int human, int level,
                          bool showProgress, bool json);
