// The turn flow of a game: start, the user's moves and passes, the
// computer's turn, take-back, reset, hints, level, pointer and the end of
// the game; and the settings the front end reports.
#include "game/game.h"

#include <algorithm>

#include "ai/weights.h"
#include "play/gamelog.h"
#include "rules/history.h"
#include "rules/moves.h"

Game::Game(GameView& view, RandomSource& rnd, FileStore& files)
    : view_(view), rnd_(rnd), files_(files) {}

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
  if (game.State().MoveNumber < MaxMoveNumber) return false;
  game.ShowFinalResult();
  // Not kept as a finished game: it isn't over by the end test, so its log
  // (which may end with the user's record) would not load again.
  game.NewGame();
  return true;
}

}  // namespace

// --- settings ---

void Game::SetHints(bool on) {
  hints_ = on;
  if (st.ActiveColor == st.HumanColor && hints_)
    ShowHints();
  else
    HideHints();
}

void Game::SetLevel(int level) {
  if (level < 0 || level >= LevelCount) return;  // no level picked: Level stays valid
  level_ = level;
  if (UsersTurn() && hints_) ShowHints();
}

void Game::SetWeights(const int weights[64]) { std::copy(weights, weights + 64, weights_); }

void Game::UseDefaultWeights() { ResetWeights(weights_); }

void Game::RefreshHintsForWeights() {
  // Before the first game ActiveColor and HumanColor are both 0: not a turn.
  if (UsersTurn() && hints_) ShowHints();
}

// --- turn flow ---

void Game::NewGame() {
  view_.GameCleared();
  for (int s = 0; s < 64; ++s) {
    view_.SquareShown(s, SquareLook::Empty);
    st.Board[s] = Empty;
  }
  ResetPosition(st);  // discs, Scores, ActiveColor, MoveNumber
  view_.SquareShown(27, SquareLook::White);
  view_.SquareShown(36, SquareLook::White);
  view_.SquareShown(35, SquareLook::Black);
  view_.SquareShown(28, SquareLook::Black);
  view_.ScoresChanged(2, 2);
  view_.LogCleared();
  view_.TurnChanged(TurnState::Idle);
  view_.SidesChanged(Empty);
}

void Game::Start() {
  finishedLog_.clear();  // a new game: saving no longer offers the old one
  view_.TurnChanged(TurnState::Starting);
  if (Ask(Prompt::FirstMove) == Answer::Yes) {
    view_.SidesChanged(Black);
    st.ActiveColor = Black;
    view_.TurnChanged(TurnState::UserTurn);
    st.HumanColor = Black;
    st.ComputerColor = White;
    if (hints_) ShowHints();
  } else {
    view_.SidesChanged(White);
    st.ActiveColor = 0;
    view_.TurnChanged(TurnState::ComputerFirst);
    st.HumanColor = White;
    st.ComputerColor = Black;
    ComputerTurn();
  }
}

void Game::Play(int square) {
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
  if (hints_) HideHints();
  view_.TurnChanged(TurnState::ComputerTurn);
  view_.PointerChanged(Pointer::Busy);
  if (EndIfHistoryFull(*this)) {
    view_.PointerChanged(Pointer::Normal);
    return;
  }
  const int square = ChooseMove(st.Board, st.ComputerColor, level_, weights_, ValueSink(), rnd_);
  if (square < NoMove)
    RecordMove(st, st.ComputerColor, square);
  else
    RecordPass(st);
  if (hints_) {
    // The hint pause: the computer's values and its choice stay on the board
    // until the user closes the box.
    if (square < NoMove) view_.ComputerChoiceShown(square);
    Ask(Prompt::HintPause);
    HideHints();
  }
  PlayRecord(st.ComputerColor);
  st.ActiveColor = st.HumanColor;
  if (hints_) ShowHints();
  view_.PointerChanged(Pointer::Normal);
  view_.TurnChanged(TurnState::UserTurn);
  if (CheckGameOver() == 1) EndGame();
}

void Game::Pass() {
  if (HasLegalMove(st.Board, st.HumanColor)) {
    Ask(Prompt::PassRefused);
    return;
  }
  if (EndIfHistoryFull(*this)) return;
  st.ActiveColor = 0;
  RecordPass(st);
  AddLogLine(st.HumanColor, "パス");
  ComputerTurn();
}

void Game::TakeBack() {
  if (st.ActiveColor != st.HumanColor) return;
  // A take-back removes a pair of turns, the computer's and the user's before
  // it. With fewer than two records there is no such pair: at the user's
  // first turn nothing is on the board yet, and when the computer opened the
  // game (the user plays White) taking back its move alone would hand the
  // first move of the game to White.
  if (st.MoveNumber < 2) return;
  UndoRecord(st.ComputerColor);
  UndoRecord(st.HumanColor);
  if (hints_) {
    HideHints();
    ShowHints();
  }
}

void Game::Quit() { view_.QuitRequested(); }

void Game::ResetAsking() {
  if (GameInProgress() && Ask(Prompt::ResetOverGame) != Answer::Yes) return;
  NewGame();
}

void Game::QuitAsking() {
  if (GameInProgress() && Ask(Prompt::QuitOverGame) != Answer::Yes) return;
  Quit();
}

void Game::ShowHints() {
  for (int s = 0; s < 64; ++s)
    if (st.Board[s] == Empty && IsLegalMove(st.Board, st.HumanColor, s))
      view_.SquareShown(s, SquareLook::Hint);
  // The level's scan on the user's colour: its values reach the view, its
  // choice is dropped.
  ChooseMove(st.Board, st.HumanColor, level_, weights_, ValueSink(), rnd_);
}

void Game::HideHints() {
  for (int s = 0; s < 64; ++s)
    if (st.Board[s] == Empty) view_.SquareShown(s, SquareLook::Empty);
}

bool Game::UserMayPlace(int square) const {
  return OnBoard(square) && IsLegalMove(st.Board, st.HumanColor, square);
}

void Game::PointerOverBoard(int square) {
  view_.PointerChanged(UserMayPlace(square) ? Pointer::Normal : Pointer::NoPlace);
}

void Game::PointerOverBackground() { view_.PointerChanged(Pointer::Normal); }

int Game::CheckGameOver() {
  // A side wiped out gets the same box as the count would give it.
  if (!IsGameOver(st)) return 0;
  ShowFinalResult();
  return 1;
}

void Game::ShowFinalResult() {
  const int h = st.Scores[st.HumanColor];
  const int c = st.Scores[st.ComputerColor];
  Ask(h > c ? Prompt::UserWon : h == c ? Prompt::Draw : Prompt::ComputerWon);
}

void Game::EndGame() {
  finishedLog_ = FormatGameLog(st.HumanColor, st.History, st.MoveNumber);
  NewGame();
}
