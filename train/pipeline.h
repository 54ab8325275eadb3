// The pipeline that makes the trained evaluation's weights from nothing:
// positions from played games, labels from the exact solver near the end and
// from shallow searches over the later stages further back, and a fit of
// each stage's weights by least squares. Everything depends only on the
// seed and the size, never on the threads' timing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/bitboard.h"
#include "analysis/midgame.h"
#include "analysis/patterneval.h"

namespace train {

// How much work a run does.
struct Size {
  const char* name;
  int games;          // games of the levels and of random play
  int selfPlayGames;  // games of the first round's evaluation against itself
  int exactEmpties;   // positions with at most this many empty squares get exact labels
  int extraDepth;     // plies of the labelling search beyond those reaching a fitted stage
  int labelDepth;     // the labelling search's least depth in plies, for positions
  int labelEmpties;   // with at most this many empty squares
  int iterations;     // conjugate-gradient iterations per stage
  double lambda;      // the ridge term per weight of the fit
};
// "tiny", "default" or "large"; null for another name.
const Size* SizeNamed(const std::string& name);

// A position with the side to move and its label: the mover's final disc
// difference in 1/kEstimateUnit discs.
struct Sample {
  BitBoard board;
  int label = 0;
  bool exact = false;
};

// The positions of `games` games from seed: each side is one of the four
// levels or random play, after a few random opening moves; every position
// where the mover has a legal move and 1..60 squares are empty. With
// engine, both sides instead play engine's choice of a two-ply search, a
// random move now and then.
std::vector<BitBoard> PlayGames(std::uint64_t seed, int games, const Evaluator* engine);

// The mover's final disc difference under perfect play (exact) for every
// board, on `threads` threads.
std::vector<int> SolveExactly(const std::vector<BitBoard>& boards, int threads);

// The plies of the search that labels a position with `empties` empty
// squares in the stage-by-stage fit: just enough that every leaf lies in a
// stage already fitted, plus the size's extra plies, and at least the size's
// labelDepth up to its labelEmpties (deeper labels are far better, but each
// ply costs several times the one before, more so with many moves).
int LabelDepth(const Size& size, int empties);

// The value of a depth-ply search of b whose leaves are estimated by
// evaluation (a pass is not a ply; finished games score exactly), in
// 1/kEstimateUnit discs. It depends on b, depth and evaluation alone: search's
// table only makes it faster, provided that every search it has run since
// its table was new used the same evaluation.
int SearchValue(const BitBoard& b, int depth, const Evaluator& evaluation, MidgameSearch& search);

// Trains every stage from the end: labels (exact or searched) and a fit,
// logging to stderr as it goes. Returns the weights of every stage.
// When labelled is given, it receives every position of the run with its
// exact label (or none: exact false).
std::vector<std::int16_t> Train(const Size& size, std::uint64_t seed, int threads,
                                std::vector<Sample>* labelled = nullptr);

// The positions of Train's first games (games of them), exact labels where
// they have at most exactEmpties empty squares.
std::vector<Sample> LabelledPositions(std::uint64_t seed, int games, int exactEmpties, int threads);

// Trains from positions kept by Train (exact labels kept, the others
// searched again): the fit alone, for trying variants of it quickly; only
// the first `stages` stages are fitted (at most kStageCount), `rounds` times.
std::vector<std::int16_t> Refit(const Size& size, const std::vector<Sample>& positions, int rounds,
                                int stages, int threads);

// Whether weights can be an evaluation: kStageCount stages of them, not all
// 0 (what a fit gives that had no positions in the stages it fitted).
bool LearntSomething(const std::vector<std::int16_t>& weights);

// Positions as bytes, 17 a position (the mover's and the opponent's discs,
// little-endian, and the exact label in whole discs or -128 for none), and
// back (false when the bytes are not such a list).
std::string PositionsBytes(const std::vector<Sample>& positions);
bool ParsePositions(const std::string& bytes, std::vector<Sample>& positions);

// Positions with 20..24 empty squares, from games of seed, with exact
// labels: the held-out set (its seed is never used in training).
std::vector<Sample> HeldOut(std::uint64_t seed, int count, int threads);
inline constexpr std::uint64_t kHeldOutSeed = 0x5EED0F4E1D0u;

// Samples as text, one a line: the mover's and the opponent's discs in
// hexadecimal and the label in whole discs; and back (false when a line is
// not such a line).
std::string SamplesText(const std::vector<Sample>& samples);
bool ParseSamples(const std::string& text, std::vector<Sample>& samples);

}  // namespace train
