// Move playback: applying and taking back the records of History with their
// log lines, discs and scores.
#include <string>

#include "game.h"
#include "play/logline.h"

void Game::AddLogLine(int colour, const std::string& text) {
  view_.LogLineAdded(LogLine(st.MoveNumber, colour, text));
}

void Game::PlayRecord(int colour) {
  const MoveRecord& record = st.History[st.MoveNumber];
  const int count = record[0];
  if (count < 1) {
    AddLogLine(colour, "パス");
    return;
  }
  const int placed = record[count];
  st.Board[placed] = colour;
  AddLogLine(colour, PlacementText(placed));  // the line comes before any disc
  view_.DiscPlaced(placed, colour, colour == st.HumanColor ? Mover::User : Mover::Computer);
  // Each turned disc is set and shown before the next one is touched.
  for (int i = 1; i < count; ++i) {
    const int s = record[i];
    st.Board[s] = colour;
    view_.DiscTurned(s, colour);
  }
  st.Scores[colour] += count;
  st.Scores[Opponent(colour)] -= count - 1;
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
  const MoveRecord& record = st.History[st.MoveNumber];
  const int count = record[0];
  if (count > 0) {
    const int placed = record[count];
    st.Board[placed] = Empty;
    view_.DiscTakenBack(placed);
    for (int i = 1; i < count; ++i) {
      const int s = record[i];
      st.Board[s] = Opponent(colour);
      view_.DiscTurnedBack(s, Opponent(colour));
    }
    st.Scores[Opponent(colour)] += count - 1;
    st.Scores[colour] -= count;
    view_.ScoresChanged(st.Scores[st.HumanColor], st.Scores[st.ComputerColor]);
  }
  AddLogLine(colour, "戻す");  // with the record's own number, passes included
  st.MoveNumber -= 1;
}
