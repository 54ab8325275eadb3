// The game flow: move playback with its log lines, the turn flow of a whole
// game from start to result, and saving and loading game logs. It owns the
// game state and talks to the window only through GameView.
#pragma once

#include <string>

#include "ai/choose.h"
#include "game/ports.h"
#include "play/gamelog.h"
#include "rules/board.h"

class Game {
 public:
  // view and rnd must outlive the game. The constructor only stores them;
  // the window's construction runs ResetWeights and NewGame at its own steps.
  Game(GameView& view, RandomSource& rnd);

  GameState st;  // Board, History, MoveNumber, ..., Level, Weights

  // --- playback ---
  // Appends "<MoveNumber> : <mark> <text>" to the log list.
  void AddLogLine(int colour, const std::string& text);
  // Applies History[MoveNumber] forward as a move of colour.
  void PlayRecord(int colour);
  // Reverts History[MoveNumber], made by colour, and steps MoveNumber back;
  // nothing at all when MoveNumber is 0.
  void UndoRecord(int colour);
  // Copies the records of a checked log into History and plays each one
  // forward from the current position (the opening one); MoveNumber ends at
  // the last record. ActiveColor, controls and the end test are the caller's.
  void ReplayLog(const GameLog& log);

  // --- turn flow ---
  void NewGame();
  void Button5Click();  // "開始"
  // Mouse-up on the board: square is the one under the pointer, or -1 when
  // the pointer is off the board (a drag that started on it ends anywhere).
  void select(int square);
  void ComputerTurn();
  void Button3Click();    // "パス"
  void Button1Click();    // "待った"
  void Button4Click();    // "リセット"
  void Button2Click();    // "終了"
  void CheckBox1Click();  // "ヒント" toggled (reads view.HintChecked())
  void ShowHints();
  void HideHints();
  void ComboBox1Change(int itemIndex);  // 0..3
  void think(int square);               // mouse-move over the board; square as select's
  void carrow();                        // mouse-move over the window background
  int CheckGameOver();                  // 1 when over (result shown), else 0
  void ShowFinalResult();
  // Ends the game whose result box has been closed: keeps its records as the
  // last finished game, then NewGame (the idle state).
  void EndGame();
  // think's rule, also the keyboard's focus frame: true on a square of the
  // board where the user's colour may place a disc, whoever's turn it is.
  bool UserMayPlace(int square) const;

  // The weight editor's refresh after "ｾｯﾄ" and "初期値": ShowHints during the
  // user's turn while hints are on; nothing otherwise.
  void RefreshHintsForWeights();

  // --- game log files ---
  // Saves the game in progress on the user's turn, or the last finished game
  // while idle after it.
  void SpeedButton2Click();
  // Loads a game and replays it; a game that is already over then ends.
  void SpeedButton1Click();

 private:
  // The .log text of the last finished game, kept from its end until the
  // next game starts or is loaded; empty when there is none.
  std::string finishedLog_;

  GameView& view_;
  RandomSource& rnd_;
};
