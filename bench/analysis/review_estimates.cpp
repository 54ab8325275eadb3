// How steady and how right the review's estimates are, by way of estimating:
// on a few whole games (the tests' two and games of the levels against each
// other), every turn estimated by each way below, the turns with at most 20
// empty squares also judged exactly.
//
//   review_estimates [generated games]
//
// Per way, over all games:
// - zigzag: the mean absolute change of the value (Black's side) from one
//   turn to the next, in the estimated part (more than 20 empty squares) and
//   in the exact part (where the exact judge's own figure is the reference);
// - wobble: the mean distance of a turn's value from its two neighbours'
//   mean, estimated part; tilt: the same signed, + when it leans towards the
//   side to move (an evaluation that favours the mover makes the values
//   alternate from turn to turn);
// - error: the mean absolute difference from the exact value, exact part;
// - tilt in the exact part, the estimate's and the exact judge's, whose is
//   about the mean loss of a move: in games of weak players the position is
//   better for whoever is to move, and the values zigzag for real;
// - mistakes (a loss of 3 discs or more) in the exact part: how many the
//   estimate finds, how many of them the exact judge confirms, and how many
//   exact mistakes it misses; and how many it finds in the estimated part;
// - the CPU time of estimating the estimated part.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "ai/choose.h"
#include "ai/random.h"
#include "ai/weights.h"
#include "analysis/bitboard.h"
#include "analysis/midgame.h"
#include "bench/trained.h"
#include "play/notation.h"
#include "play/playthrough.h"
#include "review/review.h"
#include "rules/moves.h"
#include "tests/support/games.h"

namespace {

constexpr int kExactEmpties = 20;
constexpr int kMistake = 3;

int Discs(int estimate) {
  return (estimate + (estimate >= 0 ? kEstimateUnit / 2 : -kEstimateUnit / 2)) / kEstimateUnit;
}

// A way of estimating a position before a turn: its value and the value of
// the move played, from the mover's side, in discs.
struct Way {
  const char* name;
  // The depths searched before the move; each value is their mean.
  int (*depths)(int mover, int* out);  // returns how many
};

int Depth8(int, int* out) {
  out[0] = 8;
  return 1;
}
int Depth7(int, int* out) {
  out[0] = 7;
  return 1;
}
int Mean87(int, int* out) {
  out[0] = 7;
  out[1] = 8;
  return 2;
}
int Mean76(int, int* out) {
  out[0] = 6;
  out[1] = 7;
  return 2;
}
// Leaves always with Black to move (when nobody passes).
int Parity(int mover, int* out) {
  out[0] = mover == Black ? 8 : 7;
  return 1;
}

template <int d>
int Depth(int, int* out) {
  out[0] = d;
  return 1;
}

const Way kWays[] = {
    {"depth 8 (the review's)", Depth8},
    {"depth 7", Depth7},
    {"mean of 7 and 8", Mean87},
    {"mean of 6 and 7", Mean76},
    {"leaves Black to move (8/7)", Parity},
    {"depth 2", Depth<2>},
    {"depth 3", Depth<3>},
    {"depth 4", Depth<4>},
    {"depth 5", Depth<5>},
    {"depth 6", Depth<6>},
};

struct Estimate {
  int before = 0;  // mover's side
  int played = 0;
};

Estimate EstimateTurn(MidgameSearch& search, const TurnReview& t, const Way& way) {
  int depths[4];
  const int count = way.depths(t.mover, depths);
  const BitBoard b = BitBoardOf(t.before, t.mover);
  long long best = 0, played = 0;
  for (int i = 0; i < count; ++i) {
    MidgameBudget budget;
    budget.depth = depths[i];
    const MidgameResult r = search.Search(b, Trained(), false, budget);
    best += r.score;
    if (t.square >= 0 && !((r.best >> t.square) & 1)) {
      budget.depth = depths[i] - 1;
      played -= search
                    .Search(Play(b, t.square, Flips(t.square, b.mover, b.opponent)), Trained(),
                            false, budget)
                    .score;
    } else {
      played += r.score;
    }
  }
  Estimate e;
  e.before = Discs(static_cast<int>(best / count));
  e.played = std::min(e.before, Discs(static_cast<int>(played / count)));
  return e;
}

// A game of two levels against each other from a seed.
std::string LevelsGame(int black, int white, std::uint64_t seed) {
  SeededRandom rnd(seed);
  int board[64];
  SetOpeningBoard(board);
  std::string transcript;
  int mover = Black;
  for (int passes = 0; passes < 2;) {
    if (!HasLegalMove(board, mover)) {
      ++passes;
      mover = Opponent(mover);
      continue;
    }
    passes = 0;
    const int square =
        ChooseMove(board, mover, mover == Black ? black : white, DefaultWeights, nullptr, rnd);
    int next[64];
    PlayOnCopy(board, mover, square, next);
    std::copy(next, next + 64, board);
    transcript += SquareName(square);
    mover = Opponent(mover);
  }
  return transcript;
}

struct Tally {
  double zigzagEstimated = 0, zigzagExactPart = 0, error = 0, cpu = 0;
  double wobble = 0, tilt = 0, tiltExactPart = 0, lossEstimatedPart = 0;
  int stepsEstimated = 0, stepsExactPart = 0, exactTurns = 0, middles = 0, middlesExactPart = 0;
  int found = 0, confirmed = 0, missed = 0, foundEstimatedPart = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const int generated = argc > 1 ? std::atoi(argv[1]) : 6;
  std::vector<std::string> games{kLostGame, kBlunders};
  for (int i = 0; i < generated; ++i) games.push_back(LevelsGame(1 + i % 3, 3 - i % 3, 1000 + i));

  constexpr int kWayCount = sizeof kWays / sizeof kWays[0];
  Tally tally[kWayCount];
  Tally exact;
  for (const std::string& transcript : games) {
    Playthrough game;
    if (const std::string fault = PlayTranscript(transcript.c_str(), game); !fault.empty()) {
      std::fprintf(stderr, "%s\n", fault.c_str());
      return 1;
    }
    ReviewOptions options;
    options.exactEmpties = kExactEmpties;
    options.exactValueOfEveryMove = false;
    const GameReview judged = *ReviewGame(game, options);
    const int n = static_cast<int>(judged.turns.size());
    const int first = judged.firstExact;
    for (int k = first; k + 1 < n; ++k) {
      exact.zigzagExactPart +=
          std::abs(judged.turns[k + 1].valueBefore - judged.turns[k].valueBefore);
      ++exact.stepsExactPart;
    }
    for (int k = first + 1; k + 1 < n; ++k) {
      const double off = judged.turns[k].valueBefore -
                         (judged.turns[k - 1].valueBefore + judged.turns[k + 1].valueBefore) / 2.0;
      exact.tilt += judged.turns[k].mover == Black ? off : -off;
      ++exact.middles;
      exact.error += judged.turns[k].loss;  // the exact losses' mean, for the tilt's sake
      ++exact.exactTurns;
    }
    for (int w = 0; w < kWayCount; ++w) {
      MidgameSearch search;
      std::vector<int> value(n);  // Black's side
      std::vector<int> loss(n);
      for (int k = 0; k < n; ++k) {
        const TurnReview& t = judged.turns[k];
        const std::clock_t start = std::clock();
        const Estimate e = EstimateTurn(search, t, kWays[w]);
        if (k < first) tally[w].cpu += double(std::clock() - start) / CLOCKS_PER_SEC;
        const int sign = t.mover == Black ? 1 : -1;
        value[k] = sign * e.before;
        loss[k] = e.before - e.played;
      }
      Tally& s = tally[w];
      for (int k = 0; k + 1 < n; ++k) {
        const int step = std::abs(value[k + 1] - value[k]);
        if (k + 1 < first) {
          s.zigzagEstimated += step;
          ++s.stepsEstimated;
        } else if (k >= first) {
          s.zigzagExactPart += step;
          ++s.stepsExactPart;
        }
      }
      // A turn's value against its neighbours' mean, in the estimated part:
      // its size (wobble), and its sign by who moves (tilt: how much the
      // value leans to the side to move, from Black's side).
      for (int k = 1; k + 1 < n; ++k) {
        const double off = value[k] - (value[k - 1] + value[k + 1]) / 2.0;
        const double tilt = judged.turns[k].mover == Black ? off : -off;
        if (k + 1 < first) {
          s.wobble += std::abs(off);
          s.tilt += tilt;
          ++s.middles;
          s.lossEstimatedPart += loss[k];
        } else if (k > first) {
          s.tiltExactPart += tilt;
          ++s.middlesExactPart;
        }
      }
      if (transcript == kBlunders) {
        std::printf("%s, kBlunders, Black's side:", kWays[w].name);
        for (int k = 0; k < n; ++k) std::printf("%s%d", k == first ? " | " : " ", value[k]);
        std::printf("\n  Black's estimated losses:");
        for (int k = 0; k < n; k += 2) std::printf("%s%d", k == first ? " | " : " ", loss[k]);
        std::printf("\n");
      }
      for (int k = 0; k < n; ++k) {
        const TurnReview& t = judged.turns[k];
        if (k < first) {
          s.foundEstimatedPart += loss[k] >= kMistake;
          continue;
        }
        s.error += std::abs(value[k] - t.valueBefore);
        ++s.exactTurns;
        const bool estimatedMistake = loss[k] >= kMistake, exactMistake = t.loss >= kMistake;
        s.found += estimatedMistake;
        s.confirmed += estimatedMistake && exactMistake;
        s.missed += exactMistake && !estimatedMistake;
      }
    }
  }
  std::printf(
      "%zu games; the exact judge in the exact part: zigzag %.2f discs, tilt %.2f, mean loss of a "
      "move %.2f\n",
      games.size(), exact.zigzagExactPart / std::max(exact.stepsExactPart, 1),
      exact.tilt / std::max(exact.middles, 1), exact.error / std::max(exact.exactTurns, 1));
  std::printf("%-28s %7s %7s %7s %9s %7s %7s %7s %16s %7s %9s %7s\n", "way", "zz est", "wobble",
              "tilt", "loss est", "zz ex", "tilt ex", "error", "found/confirmed", "missed",
              "est part", "cpu s");
  for (int w = 0; w < kWayCount; ++w) {
    const Tally& s = tally[w];
    std::printf("%-28s %7.2f %7.2f %7.2f %9.2f %7.2f %7.2f %7.2f %9d/%-6d %7d %9d %7.2f\n",
                kWays[w].name, s.zigzagEstimated / std::max(s.stepsEstimated, 1),
                s.wobble / std::max(s.middles, 1), s.tilt / std::max(s.middles, 1),
                s.lossEstimatedPart / std::max(s.middles, 1),
                s.zigzagExactPart / std::max(s.stepsExactPart, 1),
                s.tiltExactPart / std::max(s.middlesExactPart, 1),
                s.error / std::max(s.exactTurns, 1), s.found, s.confirmed, s.missed,
                s.foundEstimatedPart, s.cpu / static_cast<double>(games.size()));
  }
  return 0;
}
