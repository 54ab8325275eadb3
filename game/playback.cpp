// Move playback: the records of History applied and taken back (by the rules'
// ApplyRecord and TakeBackRecord), told to the view with their log lines,
// discs and scores.
#include <string>

#include "game/game.h"
#include "play/logline.h"
#include "rules/history.h"

void Game::AddLogLine(int colour, const std::string& text) {
  view_.LogLineAdded(LogLine(st.MoveNumber, colour, text));
}

void Game::PlayRecord(int colour) {
  const MoveRecord& record = st.History[st.MoveNumber];
  ApplyRecord(st, colour);
  if (IsPass(record)) {
    AddLogLine(colour, "パス");
    return;
  }
  const int placed = PlacedSquare(record);
  AddLogLine(colour, PlacementText(placed));  // the line comes before any disc
  view_.DiscPlaced(placed, colour, colour == st.HumanColor ? Mover::User : Mover::Computer);
  for (int i = 0; i < FlipCount(record); ++i) view_.DiscTurned(FlippedSquare(record, i), colour);
  view_.ScoresChanged(st.Scores[st.HumanColor], st.Scores[st.ComputerColor]);
}

void Game::ReplayLog(const GameLog& log) {
  const int n = static_cast<int>(log.Records.size());
  for (int k = 1; k <= n; ++k) {
    const std::vector<int>& record = log.Records[k - 1];
    for (size_t j = 0; j < record.size(); ++j) st.History[k][j] = record[j];
  }
  for (int k = 1; k <= n; ++k) {
    st.MoveNumber = k;
    PlayRecord(log.MoverOf(k));
  }
  st.MoveNumber = n;
}

void Game::UndoRecord(int colour) {
  if (st.MoveNumber <= 0) return;
  const int number = st.MoveNumber;
  const MoveRecord& record = st.History[number];
  TakeBackRecord(st, colour);
  if (!IsPass(record)) {
    view_.DiscTakenBack(PlacedSquare(record));
    for (int i = 0; i < FlipCount(record); ++i)
      view_.DiscTurnedBack(FlippedSquare(record, i), Opponent(colour));
    view_.ScoresChanged(st.Scores[st.HumanColor], st.Scores[st.ComputerColor]);
  }
  // The line carries the record's own number, passes included.
  view_.LogLineAdded(LogLine(number, colour, "戻す"));
}
