// Saving the game in progress (or the last finished game) as a .log file and
// loading one back by replaying its records.
#include "files.h"
#include "game.h"
#include "play/gamelog.h"

void Game::SpeedButton2Click() {
  std::string text;
  if (st.ActiveColor == st.HumanColor && st.MoveNumber > 0)
    text = FormatGameLog(st.HumanColor, st.History, st.MoveNumber);
  else if (st.ActiveColor == 0 && !finishedLog_.empty())
    text = finishedLog_;  // idle after a finished game: that game, complete
  else
    return;
  const std::string path = view_.AskSaveLogPath();
  if (path.empty()) return;
  const FileFailure failure = WriteFileSafely(path, text);
  if (failure)
    view_.MessageBox("ログを保存できませんでした。\n" + JapaneseText(failure), "Ranvel",
                     MessageKind::Error);
}

void Game::SpeedButton1Click() {
  const std::string path = view_.AskOpenLogPath();
  if (path.empty()) return;
  const FileRead file = ReadFileBounded(path, false);
  if (file.unopened) return;  // a file that can't be opened is passed over in silence
  // The whole file is checked before anything changes, so a refused file
  // leaves the game, the log list and the controls as they were.
  if (!file.ok()) {
    view_.MessageBox("ログを読み込めませんでした。\n" + JapaneseText(file.failure), "Ranvel",
                     MessageKind::Error);
    return;
  }
  const GameLogResult result = ParseGameLog(file.bytes);
  if (!result.ok()) {
    view_.MessageBox("正しい対戦ログではありません。\n" + result.error, "Ranvel",
                     MessageKind::Error);
    return;
  }
  const GameLog& log = result.log;
  finishedLog_.clear();
  NewGame();
  st.HumanColor = log.HumanColor;
  st.ComputerColor = log.ComputerColor();
  view_.ShowTurnState(TurnState::Starting, false);
  if (st.HumanColor == Black)
    view_.SetColourPictures(Piece::b, Piece::w);
  else
    view_.SetColourPictures(Piece::w, Piece::b);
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
  if (view_.HintChecked()) ShowHints();
  view_.ShowTurnState(TurnState::UserTurn, false);
}
