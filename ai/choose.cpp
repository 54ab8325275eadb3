#include "ai/choose.h"

#include <climits>

#include "rules/moves.h"

bool IsCorner(int square) { return square == 0 || square == 7 || square == 56 || square == 63; }

bool IsCornerNeighbour(int square) {
  switch (square) {
    case 1:
    case 8:
    case 9:  // next to 0
    case 6:
    case 14:
    case 15:  // next to 7
    case 48:
    case 49:
    case 57:  // next to 56
    case 54:
    case 55:
    case 62:  // next to 63
      return true;
    default:
      return false;
  }
}

namespace {

// A level's scan of squares 0..63, the one rule of each level that both its
// choice and ValueMoves use: fills scores[s] for every square (kCannotPlay
// where the level can't play), passes each legal square's displayed value to
// show(square, value) in square order, and returns the best score of a legal
// square, or kCannotPlay when there is none.
//
// The best is taken among the legal squares whatever their scores: a table
// of zero or negative weights can make every legal square of 初段 score 0 or
// less, and a player with a legal move must still move. Where some square
// scores above 0 this is the same choice as taking only positive scores.
//
// Scores are 64-bit: a weight near the top of the int range plus three per
// flip still compares exactly, and no score reaches kCannotPlay.
constexpr long long kCannotPlay = LLONG_MIN;

// Levels 0 to 2 differ only in how a legal square's flip count becomes its
// score and the value it shows; rule(square, flips) gives both.
struct Scored {
  long long shown;
  long long score;
};

template <typename Rule, typename Show>
long long ScanByFlipCount(const int board[64], int colour, long long scores[64], Rule rule,
                          Show show) {
  long long best = kCannotPlay;
  for (int s = 0; s < 64; ++s) {
    const int flips = CountFlips(s, board, colour);
    scores[s] = kCannotPlay;
    if (flips == 0) continue;
    const Scored v = rule(s, flips);
    show(s, v.shown);
    scores[s] = v.score;
    if (v.score > best) best = v.score;
  }
  return best;
}

Scored CategoryRule(int s, int) {
  if (IsCorner(s)) return {1, 3};
  if (IsCornerNeighbour(s)) return {1, 1};
  return {1, 2};
}

Scored FlipsRule(int s, int flips) {
  if (IsCorner(s)) return {flips, 63};
  if (IsCornerNeighbour(s)) return {flips, flips};
  return {flips, flips + 30LL};
}

// Level 3 scores a legal square by the opponent's replies after it: 63 minus
// their number, 63 on a corner, 1 on a corner neighbour that leaves a reply.
template <typename Show>
long long ScanByMobility(const int board[64], int colour, long long scores[64], Show show) {
  const int opp = Opponent(colour);
  long long best = kCannotPlay;
  for (int s = 0; s < 64; ++s) {
    scores[s] = kCannotPlay;
    if (!IsLegalMove(board, colour, s)) continue;
    int trial[64];
    PlayOnCopy(board, colour, s, trial);
    int replies = 0;
    for (int j = 0; j < 64; ++j)
      if (IsLegalMove(trial, opp, j)) ++replies;
    // The true reply count is shown before a corner or corner neighbour has
    // its score overridden.
    show(s, replies);
    long long score = 63 - replies;
    if (IsCorner(s))
      score = 63;
    else if (IsCornerNeighbour(s) && replies != 0)
      score = 1;
    scores[s] = score;
    if (score > best) best = score;
  }
  return best;
}

// The scan of level (0..3; anything above 3 scans as 3, as ChooseMove does).
template <typename Show>
long long ScanLevel(const int board[64], int colour, int level, const int weights[64],
                    long long scores[64], Show show) {
  switch (level) {
    case 0:
      return ScanByFlipCount(board, colour, scores, CategoryRule, show);
    case 1:
      return ScanByFlipCount(board, colour, scores, FlipsRule, show);
    case 2:
      return ScanByFlipCount(
          board, colour, scores,
          [weights](int s, int flips) {
            // A loaded table may hold any int; the sum is exact in 64 bits.
            const long long score = static_cast<long long>(weights[s]) + 3LL * flips;
            return Scored{score, score};
          },
          show);
    default:
      return ScanByMobility(board, colour, scores, show);
  }
}

// Draws each value through hints when there are hints to draw.
struct ShowTo {
  HintSink* hints;
  void operator()(int s, long long value) const {
    if (hints) hints->DrawHintNumber(s, value);
  }
};

int Choose(const int board[64], int colour, int level, const int weights[64], HintSink* hints,
           RandomSource& rnd) {
  long long scores[64];
  const long long best = ScanLevel(board, colour, level, weights, scores, ShowTo{hints});
  if (best == kCannotPlay) return NoMove;
  return PickRandomBest(scores, best, rnd);
}

}  // namespace

int ChooseByCategory(const int board[64], int colour, HintSink* hints, RandomSource& rnd) {
  return Choose(board, colour, 0, nullptr, hints, rnd);
}

int ChooseByFlips(const int board[64], int colour, HintSink* hints, RandomSource& rnd) {
  return Choose(board, colour, 1, nullptr, hints, rnd);
}

int ChooseByWeights(const int board[64], int colour, const int weights[64], HintSink* hints,
                    RandomSource& rnd) {
  return Choose(board, colour, 2, weights, hints, rnd);
}

int ChooseByMobility(const int board[64], int colour, HintSink* hints, RandomSource& rnd) {
  return Choose(board, colour, 3, nullptr, hints, rnd);
}

int ChooseMove(const int board[64], int colour, int level, const int weights[64], HintSink* hints,
               RandomSource& rnd) {
  return Choose(board, colour, level, weights, hints, rnd);
}

MoveValues ValueMoves(const int board[64], int colour, int level, const int weights[64]) {
  MoveValues values;
  long long scores[64];
  const long long best =
      ScanLevel(board, colour, level, weights, scores, [&values](int s, long long value) {
        values.shown |= std::uint64_t{1} << s;
        values.value[s] = value;
      });
  if (best != kCannotPlay)
    for (int s = 0; s < 64; ++s)
      if (scores[s] == best) values.choices |= std::uint64_t{1} << s;
  return values;
}
