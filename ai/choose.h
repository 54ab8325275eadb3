// The computer's move choice at the four levels, with the value each level
// shows on a legal square while hints are on.
#pragma once

#include <cstdint>

#include "ai/random.h"

// The levels' names, by level number 0..3 (UTF-8): the level box of the main
// window and the teachers' tool show these.
inline constexpr int LevelCount = 4;
inline constexpr const char* kLevelNames[LevelCount] = {"初心者", "一級", "初段", "名人"};

// Result of a move choice for a colour without a legal move.
inline constexpr int NoMove = 64;

// Receives the displayed value of each legal square during a scan, in square
// order. The board view implements it; tests record the calls. A value of
// level 2 (a weight plus three per flip) may lie beyond the int range.
class HintSink {
 public:
  virtual ~HintSink() = default;
  virtual void DrawHintNumber(int square, long long value) = 0;
};

// The squares the four levels treat specially.
bool IsCorner(int square);
bool IsCornerNeighbour(int square);

// Each level scans squares 0..63, draws its displayed value on every legal
// square through hints (when hints is not null, i.e. the hint option is on)
// and returns one of its best-scoring legal squares, whatever their scores
// (with a table of zero or negative weights the best may be 0 or less), or
// NoMove when the colour has no legal move. Nothing is recorded into any
// History.
int ChooseByCategory(const int board[64], int colour, HintSink* hints, RandomSource& rnd);
int ChooseByFlips(const int board[64], int colour, HintSink* hints, RandomSource& rnd);
int ChooseByWeights(const int board[64], int colour, const int weights[64], HintSink* hints,
                    RandomSource& rnd);
int ChooseByMobility(const int board[64], int colour, HintSink* hints, RandomSource& rnd);

// Dispatches to the level's choice. Precondition: level is 0..3.
int ChooseMove(const int board[64], int colour, int level, const int weights[64], HintSink* hints,
               RandomSource& rnd);

// What a level makes of every square of a position (bit s of a set = square s).
struct MoveValues {
  std::uint64_t shown = 0;    // the squares with a displayed value: the legal ones
  long long value[64] = {};   // each shown square's displayed value; 0 elsewhere
  std::uint64_t choices = 0;  // the squares the level chooses among; 0 without a legal move
};

// The level's view of board for colour by the same scan as its choice: the
// value it draws on each legal square while hints are on, and the squares
// whose score ties for the best, among which its choice picks one with a
// random number (none only when the colour has no legal move: the choice is
// then NoMove). Asks for no random number and allocates nothing. Precondition:
// level is 0..3; weights are level 2's (may be null for the other levels).
MoveValues ValueMoves(const int board[64], int colour, int level, const int weights[64]);

// A random square among those whose score equals best: the entry
// rnd.Next() % count of their ascending list. Precondition: at least one.
template <typename Score>
int PickRandomBest(const Score moveScores[64], Score best, RandomSource& rnd) {
  int tied[64];
  int count = 0;
  for (int s = 0; s < 64; ++s)
    if (moveScores[s] == best) tied[count++] = s;
  return tied[rnd.Next() % count];
}
