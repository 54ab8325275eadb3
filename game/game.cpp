// The turn flow of a game: start, the user's moves and passes, the
// computer's turn, take-back, reset, hints, level, cursor and the end of the
// game.
#include "game.h"

#include "play/gamelog.h"
#include "rules/history.h"
#include "rules/moves.h"

Game::Game(GameView& view, RandomSource& rnd) : view_(view), rnd_(rnd) {}

namespace {

bool OnBoard(int square) { return square >= 0 && square < 64; }

// History holds records 1..MaxMoveNumber. Play cannot get there: the game
// ends when the user's pass is followed by the computer's, so every user
// turn and the computer turn after it place at least one disc between them,
// except the last pair; with 60 empty squares that is at most 1 + 2 * 61
// records. A loaded log may hold more (records after the end of a game, or
// computer passes with moves, are accepted). Should a record not fit, the
// game ends with the result by score instead of writing past History.
bool EndIfHistoryFull(Game& game) {
  if (game.st.MoveNumber < MaxMoveNumber) return false;
  game.ShowFinalResult();
  // Not kept as a finished game: it isn't over by the end test, so its log
  // (which may end with the user's record) would not load again.
  game.NewGame();
  return true;
}

}  // namespace

void Game::NewGame() {
  view_.ResetDemoPicture();
  for (int s = 0; s < 64; ++s) {
    view_.PutPicture(s, Piece::green);
    st.Board[s] = Empty;
  }
  ResetPosition(st);  // discs, Scores, ActiveColor, MoveNumber, WriteIndex
  view_.PutPicture(27, Piece::white);
  view_.PutPicture(36, Piece::white);
  view_.PutPicture(35, Piece::black);
  view_.PutPicture(28, Piece::black);
  view_.SetScoreLabels(2, 2);
  view_.ClearLog();
  view_.ShowTurnState(TurnState::Idle, false);
  view_.ClearColourPictures();
}

void Game::Button5Click() {
  finishedLog_.clear();  // a new game: the save icon no longer offers the old one
  view_.ShowTurnState(TurnState::Starting, false);
  if (view_.MessageBox("先に行きますか？", "始めましょう", MessageKind::Question) == Answer::Yes) {
    view_.SetColourPictures(Piece::b, Piece::w);
    st.ActiveColor = Black;
    view_.ShowTurnState(TurnState::UserTurn, false);
    st.HumanColor = Black;
    st.ComputerColor = White;
    if (view_.HintChecked()) ShowHints();
  } else {
    view_.SetColourPictures(Piece::w, Piece::b);
    st.ActiveColor = 0;
    view_.ShowTurnState(TurnState::ComputerFirst, false);
    st.HumanColor = White;
    st.ComputerColor = Black;
    ComputerTurn();
  }
}

void Game::select(int square) {
  if (st.ActiveColor != st.HumanColor) return;
  if (!OnBoard(square)) return;
  if (!IsLegalMove(st.Board, st.HumanColor, square)) return;
  if (EndIfHistoryFull(*this)) return;
  RecordMove(st, st.HumanColor, square);
  PlayRecord(st.HumanColor);
  if (CheckGameOver() == 1) {
    EndGame();
    return;
  }
  st.ActiveColor = 0;
  ComputerTurn();
}

void Game::ComputerTurn() {
  if (view_.HintChecked()) HideHints();
  view_.ShowTurnState(TurnState::ComputerTurn, true);  // painted before the choice blocks painting
  view_.SetCursor(Cursor::HourGlass);
  if (EndIfHistoryFull(*this)) {
    view_.SetCursor(Cursor::Arrow);
    return;
  }
  const bool hints = view_.HintChecked();
  const int square =
      ChooseMove(st.Board, st.ComputerColor, st.Level, st.Weights, hints ? &view_ : nullptr, rnd_);
  if (square < NoMove)
    RecordMove(st, st.ComputerColor, square);
  else
    RecordPass(st);
  if (view_.HintChecked()) {
    // The hint pause: the computer's values and its choice stay on the board
    // until the user closes the box.
    if (square < NoMove) view_.DrawChoiceCircle(square);
    view_.MessageBox("わかりましたか？", "得点を表示します", MessageKind::Plain);
    HideHints();
  }
  PlayRecord(st.ComputerColor);
  st.ActiveColor = st.HumanColor;
  if (view_.HintChecked()) ShowHints();
  view_.SetCursor(Cursor::Arrow);
  view_.ShowTurnState(TurnState::UserTurn, false);
  if (CheckGameOver() == 1) EndGame();
}

void Game::Button3Click() {
  if (HasLegalMove(st.Board, st.HumanColor)) {
    view_.MessageBox("まだ手はあります！", "パスできません", MessageKind::Error);
    return;
  }
  if (EndIfHistoryFull(*this)) return;
  st.ActiveColor = 0;
  RecordPass(st);
  AddLogLine(st.HumanColor, "パス");
  ComputerTurn();
}

void Game::Button1Click() {
  if (st.ActiveColor != st.HumanColor) return;
  UndoRecord(st.ComputerColor);
  UndoRecord(st.HumanColor);
  if (view_.HintChecked()) {
    HideHints();
    ShowHints();
  }
}

void Game::Button4Click() { NewGame(); }

void Game::Button2Click() { view_.CloseMainWindow(); }

void Game::CheckBox1Click() {
  if (st.ActiveColor == st.HumanColor && view_.HintChecked())
    ShowHints();
  else
    HideHints();
}

void Game::ShowHints() {
  for (int s = 0; s < 64; ++s)
    if (st.Board[s] == Empty && IsLegalMove(st.Board, st.HumanColor, s))
      view_.PutPicture(s, Piece::h);
  // The level's scan must record nothing, so ActiveColor is 0 around it. The
  // earlier value comes back afterwards: outside the user's turn (the weight
  // editor refreshes while no game runs) the board must not start accepting
  // moves.
  const int active = st.ActiveColor;
  st.ActiveColor = 0;
  ChooseMove(st.Board, st.HumanColor, st.Level, st.Weights, view_.HintChecked() ? &view_ : nullptr,
             rnd_);
  st.ActiveColor = active;
}

void Game::HideHints() {
  for (int s = 0; s < 64; ++s)
    if (st.Board[s] == Empty) view_.PutPicture(s, Piece::green);
}

void Game::ComboBox1Change(int itemIndex) {
  if (itemIndex < 0 || itemIndex >= LevelCount) return;  // no item selected: Level stays valid
  st.Level = itemIndex;
  if (st.ActiveColor != 0 && st.ActiveColor == st.HumanColor && view_.HintChecked()) ShowHints();
}

bool Game::UserMayPlace(int square) const {
  return OnBoard(square) && IsLegalMove(st.Board, st.HumanColor, square);
}

void Game::think(int square) { view_.SetCursor(UserMayPlace(square) ? Cursor::Arrow : Cursor::No); }

void Game::carrow() { view_.SetCursor(Cursor::Arrow); }

int Game::CheckGameOver() {
  // A side wiped out gets the same box as the count would give it.
  if (!IsGameOver(st)) return 0;
  ShowFinalResult();
  return 1;
}

void Game::ShowFinalResult() {
  const int h = st.Scores[st.HumanColor];
  const int c = st.Scores[st.ComputerColor];
  if (h > c)
    view_.MessageBox("あなたの勝ち", "まいった", MessageKind::Info);
  else if (h == c)
    view_.MessageBox("引き分け", "なかなかやるな", MessageKind::Warning);
  else
    view_.MessageBox("コンピュータの勝ち", "まいったか", MessageKind::Error);
}

void Game::EndGame() {
  finishedLog_ = FormatGameLog(st.HumanColor, st.History, st.MoveNumber);
  NewGame();
}

void Game::RefreshHintsForWeights() {
  // Before the first game ActiveColor and HumanColor are both 0: not a turn.
  if (st.ActiveColor != 0 && st.ActiveColor == st.HumanColor && view_.HintChecked()) ShowHints();
}
