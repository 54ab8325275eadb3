// A GameView for the editor's tests: it records the level's values shown on
// the board, answers "先に行きますか？" with Yes, and does nothing else, so a
// game runs with no main window and no waits.
#pragma once

#include <map>

#include "game/ports.h"

class RecordingView : public NullGameView {
 public:
  std::map<int, long long> numbers;  // square -> last value shown there
  int hintDraws = 0;                 // values shown so far

  void MoveValueShown(int square, long long value) override {
    numbers[square] = value;
    ++hintDraws;
  }
};
