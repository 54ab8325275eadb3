// Saving the game in progress (or the last finished game) as a .log file and
// loading one back by replaying its records.
#include "game/files.h"
#include "game/game.h"
#include "play/gamelog.h"

void Game::SaveLog() {
  std::string text;
  if (st.ActiveColor == st.HumanColor && st.MoveNumber > 0)
    text = FormatGameLog(st.HumanColor, st.History, st.MoveNumber);
  else if (st.ActiveColor == 0 && !finishedLog_.empty())
    text = finishedLog_;  // idle after a finished game: that game, complete
  else
    return;
  const std::string path = view_.ChooseLogToSave();
  if (path.empty()) return;
  const FileFailure failure = files_.Write(path, text);
  if (failure) view_.Ask(Prompt::LogNotSaved, JapaneseText(failure));
}

void Game::LoadLog() {
  const std::string path = view_.ChooseLogToOpen();
  if (path.empty()) return;
  const FileRead file = files_.Read(path);
  if (file.unopened) return;  // a file that can't be opened is passed over in silence
  // The whole file is checked before anything changes, so a refused file
  // leaves the game, its log and its turn state as they were.
  if (!file.ok()) {
    view_.Ask(Prompt::LogNotRead, JapaneseText(file.failure));
    return;
  }
  const GameLogResult result = ParseGameLog(file.bytes);
  if (!result.ok()) {
    view_.Ask(Prompt::NotAGameLog, result.error);
    return;
  }
  if (GameInProgress() && Ask(Prompt::LoadOverGame) != Answer::Yes) return;
  const GameLog& log = result.log;
  finishedLog_.clear();
  NewGame();
  st.HumanColor = log.HumanColor;
  st.ComputerColor = log.ComputerColor();
  view_.TurnChanged(TurnState::Starting);
  view_.SidesChanged(st.HumanColor);
  ReplayLog(log);
  if (log.Over) {
    // A finished game (saved while idle after it, or a complete game
    // converted from a transcript; its last record may be the user's, which
    // take-back can't undo as a computer turn) ends as a game ends in play.
    CheckGameOver();
    EndGame();
    return;
  }
  st.ActiveColor = st.HumanColor;
  if (hints_) ShowHints();
  view_.TurnChanged(TurnState::UserTurn);
}
