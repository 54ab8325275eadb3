// What the game tells the front end around it, in the game's own terms:
// discs placed, turned and taken back, what the squares show while hints are
// on, scores, log lines, whose turn it is, the questions it asks and the
// files it needs. The main window turns these events into pictures,
// animations, sound and controls; a recording view keeps them as they come,
// so a whole game runs with no widgets and no real waits.
//
// The game never asks the front end for state: it owns its settings (hints,
// level, weights), and the front end reports each change of its controls
// through one of the game's verbs.
#pragma once

#include <string>

// Who made a move.
enum class Mover { User, Computer };

// What a square shows when it is shown at once, without an animation.
enum class SquareLook {
  Empty,  // the plain cell
  White,  // a White disc
  Black,  // a Black disc
  Hint,   // empty, marked as a square where the user may place a disc
};

// What the pointer stands for over the window.
enum class Pointer {
  Normal,   // the user may act there
  NoPlace,  // over a square where the user's colour can't place a disc
  Busy,     // the computer chooses and plays its move
};

// Where the game stands: whose turn it is and which of the game's actions the
// user may take. The front end decides how each state looks.
enum class TurnState {
  Idle,           // no game runs: only starting one is possible
  Starting,       // a game begins (the first-move question is open, or a loaded
                  // log replays): pass, take-back and reset are possible, no
                  // turn is shown yet
  UserTurn,       // the user moves
  ComputerFirst,  // the computer will make the game's first move
  ComputerTurn,   // the computer chooses and plays its move; nothing is painted
                  // while it chooses unless it is painted at once
};

// What a message box tells the user, which sets its icon and buttons.
enum class MessageKind {
  Plain,     // OK, no icon
  Info,      // OK, information icon
  Warning,   // OK, warning icon
  Error,     // OK, error icon
  Question,  // Yes (the default) and No, no icon
  Caution,   // Yes and No (the default), warning icon: Yes loses something
};

// The button that closed a message box. A question closed any other way
// (Escape, the title bar) answers No.
enum class Answer { Ok, Yes, No };

// The game's questions and notices.
enum class Prompt {
  FirstMove,    // will the user move first (and play Black)?
  HintPause,    // the computer's values and its choice are on the board
  PassRefused,  // the user asked to pass while a move exists
  UserWon,      // the game's result
  Draw,
  ComputerWon,
  LogNotSaved,    // a game log could not be written; detail: the cause
  LogNotRead,     // a game log could not be read; detail: the cause
  NotAGameLog,    // a file is not a game log the game could have written; detail: why
  ResetOverGame,  // the reset key pressed during a game: discard it?
  QuitOverGame,   // the quit key pressed during a game: discard it and quit?
  LoadOverGame,   // a log is about to replace the game in progress
};

// The words of a message box.
struct PromptWords {
  std::string text;
  std::string caption;
  MessageKind kind = MessageKind::Plain;
};

// The words of prompt, with detail (the cause, for the file prompts) on a
// line of its own after the text.
PromptWords WordsOf(Prompt prompt, const std::string& detail);

class GameView {
 public:
  virtual ~GameView() = default;

  // --- the board ---
  // A new game is being set up; the squares, scores, log, turn and sides
  // that follow show it.
  virtual void GameCleared() = 0;
  // The square shows look at once.
  virtual void SquareShown(int square, SquareLook look) = 0;
  // A disc of colour placed on square, with one click: the user's disc turns
  // in once; the computer's disc slides in from its colour picture and turns
  // over four times where it lands.
  virtual void DiscPlaced(int square, int colour, Mover by) = 0;
  // A disc turned over to colour by the move being played, with one click.
  virtual void DiscTurned(int square, int colour) = 0;
  // A take-back: the placed disc leaves square, which shows the plain cell.
  virtual void DiscTakenBack(int square) = 0;
  // A take-back: a disc turned back over to colour, without a click.
  virtual void DiscTurnedBack(int square, int colour) = 0;
  // While hints are on: the value that the level gives square, a legal move,
  // over what the square shows, in square order.
  virtual void MoveValueShown(int square, long long value) = 0;
  // The square the computer has chosen, shown over its values until the
  // hint pause ends.
  virtual void ComputerChoiceShown(int square) = 0;

  // --- the game around the board ---
  virtual void ScoresChanged(int user, int computer) = 0;
  // A line at the end of the game's log.
  virtual void LogLineAdded(const std::string& line) = 0;
  virtual void LogCleared() = 0;
  virtual void TurnChanged(TurnState state) = 0;
  // The user's colour (Black or White) once a game has sides, Empty when no
  // game runs.
  virtual void SidesChanged(int userColour) = 0;
  virtual void PointerChanged(Pointer pointer) = 0;
  // The user ends the program.
  virtual void QuitRequested() = 0;

  // --- questions ---
  // Asks or tells the user what prompt stands for, in the words of
  // WordsOf(prompt, detail), and waits for the answer.
  virtual Answer Ask(Prompt prompt, const std::string& detail) = 0;
  // The game log file to write, or to read; an empty result means the user
  // cancelled.
  virtual std::string ChooseLogToSave() = 0;
  virtual std::string ChooseLogToOpen() = 0;
};

// A view that shows nothing and never waits: every question is answered with
// its default button (Yes or OK) and every file choice is cancelled. Whole
// games run on it in the command-line tool; other views derive from it and
// override only what they watch.
class NullGameView : public GameView {
 public:
  void GameCleared() override {}
  void SquareShown(int, SquareLook) override {}
  void DiscPlaced(int, int, Mover) override {}
  void DiscTurned(int, int) override {}
  void DiscTakenBack(int) override {}
  void DiscTurnedBack(int, int) override {}
  void MoveValueShown(int, long long) override {}
  void ComputerChoiceShown(int) override {}
  void ScoresChanged(int, int) override {}
  void LogLineAdded(const std::string&) override {}
  void LogCleared() override {}
  void TurnChanged(TurnState) override {}
  void SidesChanged(int) override {}
  void PointerChanged(Pointer) override {}
  void QuitRequested() override {}
  Answer Ask(Prompt prompt, const std::string&) override {
    return prompt == Prompt::FirstMove ? Answer::Yes : Answer::Ok;
  }
  std::string ChooseLogToSave() override { return {}; }
  std::string ChooseLogToOpen() override { return {}; }
};
