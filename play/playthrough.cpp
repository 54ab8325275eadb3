/*
 * Keeps a game's state and the colours of its movers in step, one mover per record. Move, Pass and
 * Load each put a record at History[MoveNumber] first and then call Play, which applies it and, if
 * wanted, logs it. OutlookOf reads the result to tell whose turn follows.
 */
#include "play/playthrough.h"

#include "play/logline.h"
#include "rules/history.h"
#include "rules/moves.h"

Playthrough::Playthrough(bool keepLog) : state_(std::make_unique<GameState>()), keepLog_(keepLog) {
  Reset();
}

void Playthrough::Reset() {
  ResetPosition(*state_);
  movers_.clear();
  lines_.clear();
}

void Playthrough::Play(int colour) {
  movers_.push_back(colour);
  ApplyRecord(*state_, colour);
  if (keepLog_) lines_.push_back(PlayedLine(*state_, colour));
}

void Playthrough::Move(int colour, int square) {
  RecordMove(*state_, colour, square);
  Play(colour);
}

void Playthrough::Pass(int colour) {
  RecordPass(*state_);
  Play(colour);
}

void Playthrough::Load(const GameLog& log) {
  Reset();
  GameState& st = *state_;
  const int n = static_cast<int>(log.Records.size());
  for (int k = 1; k <= n; ++k) {
    const std::vector<int>& record = log.Records[k - 1];
    std::copy(record.begin(), record.end(), st.History[k]);
    st.MoveNumber = k;
    Play(log.MoverOf(k));
  }
}

Outlook OutlookOf(const Playthrough& game, int firstMover) {
  const GameState& st = game.State();
  Outlook o;
  const int n = game.Records();
  const int next = n == 0 ? firstMover : Opponent(game.MoverOf(n));
  // Two recorded passes end the game even if a move exists; the second test sees the end before
  // those passes are recorded.
  if (IsGameOver(st) ||
      (!HasLegalMove(st.Board, next) && !HasLegalMove(st.Board, Opponent(next)))) {
    o.over = true;
    return o;
  }
  if (HasLegalMove(st.Board, next)) {
    o.toMove = next;
  } else {
    // The other side must have a move here, or the test above would have returned.
    o.toMove = Opponent(next);
    o.passing = next;
  }
  return o;
}
