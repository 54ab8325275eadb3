// The game flow: move playback with its log lines, the turn flow of a whole
// game from start to result, and saving and loading game logs. It owns the
// game state and its settings, and talks to its front end only through
// GameView. The front end calls the verbs below when the user acts or one of
// its controls changes.
#pragma once

#include <string>

#include "ai/choose.h"
#include "game/files.h"
#include "game/ports.h"
#include "play/gamelog.h"
#include "rules/board.h"

class Game {
 public:
  // view, rnd and files must outlive the game. The constructor only stores
  // them; the front end sets the weights and runs NewGame at its own steps.
  // The log files are read and saved through files.
  Game(GameView& view, RandomSource& rnd, FileStore& files = DiskFiles());

  // Board, History, MoveNumber, Scores and whose turn it is, read-only: it
  // changes only through the verbs below.
  const GameState& State() const { return st; }

  // --- settings ---
  // The hint option turned on or off: the user's markers and values appear
  // during the user's turn when on; otherwise every empty square is shown
  // plain.
  void SetHints(bool on);
  bool HintsOn() const { return hints_; }
  // The computer's level 0..3; any other value (no level picked) leaves it.
  // During the user's turn with hints on, the new level's values are shown
  // at once.
  void SetLevel(int level);
  int Level() const { return level_; }
  // The level 2 weight table, live from the next move choice. The values on
  // the board stay as they are until the next hint display.
  void SetWeights(const int weights[64]);
  // The level 2 weight table in use (64 entries).
  const int* Weights() const { return weights_; }
  // SetWeights with the built-in table.
  void UseDefaultWeights();
  // After the weights were changed from the weight editor: the hints are
  // shown anew during the user's turn while hints are on; nothing otherwise.
  void RefreshHintsForWeights();

  // --- playback ---
  // Appends "<MoveNumber> : <mark> <text>" to the log.
  void AddLogLine(int colour, const std::string& text);
  // Applies History[MoveNumber] forward as a move of colour.
  void PlayRecord(int colour);
  // Reverts History[MoveNumber], made by colour, and steps MoveNumber back;
  // nothing at all when MoveNumber is 0.
  void UndoRecord(int colour);
  // Copies the records of a checked log into History and plays each one
  // forward from the current position (the opening one); MoveNumber ends at
  // the last record. ActiveColor, the turn state and the end test are the
  // caller's.
  void ReplayLog(const GameLog& log);

  // --- turn flow ---
  // The opening position and the idle state.
  void NewGame();
  // Starts a game: asks who moves first; the computer moves at once when it
  // does.
  void Start();
  // The user plays on square: square is the one under the pointer, or -1
  // when the pointer is off the board (a drag that started on it ends
  // anywhere). Anything but a legal move on the user's turn is ignored.
  void Play(int square);
  void ComputerTurn();
  // The user passes; refused with a message while the user has a move.
  void Pass();
  // Takes back the computer's last turn and the user's turn before it;
  // nothing while fewer than two records stand (the computer's opening move
  // is never taken back).
  void TakeBack();
  // The user ends the program.
  void Quit();
  // The reset and quit of the keyboard, which a slip of a finger can press:
  // while a game is in progress the user is asked first, and No (the
  // default answer) keeps the game.
  void ResetAsking();
  void QuitAsking();
  // The user's turn of a game with at least one record: what a reset, a
  // quit or a loaded log would throw away.
  bool GameInProgress() const { return UsersTurn() && st.MoveNumber > 0; }
  void ShowHints();
  void HideHints();
  // The pointer moves over the board (square as Play's), or over the
  // window's background.
  void PointerOverBoard(int square);
  void PointerOverBackground();
  int CheckGameOver();  // 1 when over (result shown), else 0
  void ShowFinalResult();
  // Ends the game whose result box has been closed: keeps its records as the
  // last finished game, then NewGame (the idle state).
  void EndGame();
  // True on a square of the board where the user's colour may place a disc,
  // whoever's turn it is: the pointer's and the keyboard's rule.
  bool UserMayPlace(int square) const;

  // --- game log files ---
  // Saves the game in progress on the user's turn, or the last finished game
  // while idle after it.
  void SaveLog();
  // Loads a game and replays it; a game that is already over then ends. A
  // readable log asks before it replaces a game in progress.
  void LoadLog();
  // The .log text of the last finished game, played or loaded, from its end
  // until the next game starts or is loaded; empty when there is none.
  const std::string& FinishedLog() const { return finishedLog_; }

 private:
  // The tests' fixture (tests/game/gamefixture.h) sets up positions in st
  // that no verb reaches, such as a board drawn by hand.
  friend class GameFixture;

  // Passes the level's values on to the view as MoveValueShown.
  class MoveValues final : public HintSink {
   public:
    explicit MoveValues(GameView& view) : view_(view) {}
    void DrawHintNumber(int square, long long value) override {
      view_.MoveValueShown(square, value);
    }

   private:
    GameView& view_;
  };

  Answer Ask(Prompt prompt) { return view_.Ask(prompt, std::string()); }
  // Where the level's values go: the view while hints are on, nowhere else.
  HintSink* ValueSink() { return hints_ ? &values_ : nullptr; }
  bool UsersTurn() const { return st.ActiveColor != 0 && st.ActiveColor == st.HumanColor; }

  // The .log text of the last finished game, kept from its end until the
  // next game starts or is loaded; empty when there is none.
  std::string finishedLog_;

  GameState st;
  // The player's settings.
  bool hints_ = false;
  int level_ = 0;         // the computer's level 0..3
  int weights_[64] = {};  // level 2's evaluation weights

  GameView& view_;
  MoveValues values_{view_};
  RandomSource& rnd_;
  FileStore& files_;
};
