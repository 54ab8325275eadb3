// A scripted user for whole games: picks a random legal square, or passes
// when there is none.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "fakeview.h"

inline bool IsResultBox(const MessageBoxCall& box) {
  return box.caption == "まいった" || box.caption == "なかなかやるな" ||
         box.caption == "まいったか";
}

inline int ResultBoxes(const FakeView& v) {
  int n = 0;
  for (const MessageBoxCall& b : v.boxes) n += IsResultBox(b);
  return n;
}

// Plays up to maxTurns user turns (a click on a random legal square, or the
// pass button when there is none). Returns true when a result box ended the
// game, false when it stopped at the user's turn.
inline bool PlayUserTurns(Game& g, FakeView& v, std::mt19937& user, int maxTurns) {
  const int before = ResultBoxes(v);
  for (int turn = 0; turn < maxTurns; ++turn) {
    if (ResultBoxes(v) != before) return true;
    std::vector<int> legal;
    for (int s = 0; s < 64; ++s)
      if (IsLegalMove(g.State().Board, g.State().HumanColor, s)) legal.push_back(s);
    if (legal.empty()) {
      g.Pass();
    } else {
      const int s = legal[std::uniform_int_distribution<int>(0, int(legal.size()) - 1)(user)];
      g.Play(s);
    }
  }
  return ResultBoxes(v) != before;
}
