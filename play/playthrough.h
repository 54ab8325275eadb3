// A game played or replayed without a window: each turn is recorded into
// History and applied to the board by the rules' own functions, with the log
// line the game window shows for it, so the records, the board and the log
// are exactly those of the game window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "play/gamelog.h"
#include "rules/board.h"

class Playthrough {
 public:
  // keepLog: collect the log lines (a match leaves it off).
  explicit Playthrough(bool keepLog = true);

  // Back to the opening position with no records and no log lines.
  void Reset();
  // Records and plays colour's move on square. Precondition: legal, and
  // Records() < MaxMoveNumber.
  void Move(int colour, int square);
  // Records and plays a pass of colour. Precondition: Records() < MaxMoveNumber.
  void Pass(int colour);
  // Replays a checked game log record by record from the opening position,
  // as the game's loader does.
  void Load(const GameLog& log);

  const GameState& State() const { return *state_; }
  int Records() const { return state_->MoveNumber; }
  // Colour that made record k, 1 <= k <= Records().
  int MoverOf(int k) const { return movers_[k - 1]; }
  // The game window's log list: one line per record.
  const std::vector<std::string>& LogLines() const { return lines_; }

 private:
  // Applies History[MoveNumber], made by colour, and logs it.
  void Play(int colour);

  std::unique_ptr<GameState> state_;  // on the heap: History alone is 64 KiB
  std::vector<int> movers_;
  std::vector<std::string> lines_;
  bool keepLog_;
};

// What follows the records of a game.
struct Outlook {
  bool over = false;  // neither side can move, or the last two turns were passes
  // The colour whose move comes next (0 when over). A side without a legal
  // move passes automatically, so this is a side that has one.
  int toMove = 0;
  // The colour that passes before toMove moves (0 when none).
  int passing = 0;
};
// firstMover: the colour to move when the game has no records yet (Black,
// or the user's colour of a log with none: the game gives the user the move).
Outlook OutlookOf(const Playthrough& game, int firstMover = Black);
