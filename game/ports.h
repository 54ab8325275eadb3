// What the game flow needs from the window around it: the board view, the
// controls, the click sound, message boxes and file dialogs. The main window
// implements GameView with real widgets, real repaints and real waits; tests
// implement it with a recorder, so a whole game runs with no widgets and no
// real waits.
#pragma once

#include <string>

#include "ai/choose.h"

// Picture roles of the piece set.
enum class Piece { green, white, black, wb, bw, h, w, b };

// The application-wide mouse cursor.
enum class Cursor { Arrow, No, HourGlass };

// Where the game stands, as far as the window shows it: the turn marker's
// place and which game buttons can be clicked. The window decides how each
// state looks.
enum class TurnState {
  Idle,           // no game runs: only "開始" can be clicked
  Starting,       // a game begins (the first-move question is open, or a loaded
                  // log replays): "パス", "待った", "リセット" can be clicked, no
                  // turn is shown yet
  UserTurn,       // the user moves
  ComputerFirst,  // the computer will make the game's first move
  ComputerTurn,   // the computer chooses and plays its move
};

// What a message box tells the user, which sets its icon and buttons.
enum class MessageKind {
  Plain,     // OK, no icon
  Info,      // OK, information icon
  Warning,   // OK, warning icon
  Error,     // OK, error icon
  Question,  // Yes (the default) and No, no icon
};

// The button that closed a message box. A question closed any other way
// (Escape, the title bar) answers No.
enum class Answer { Ok, Yes, No };

class GameView : public HintSink {
 public:
  // --- board view (Image1 and the sliding Image3) ---
  // Draws the picture in the square's cell; no repaint, no wait.
  virtual void PutPicture(int square, Piece picture) = 0;
  // Shows the cell as colour (the Board value): the plain cell for Empty, the
  // two flip frames then the disc for White or Black, each frame repainted at
  // once with a 50 ms wait between frames.
  virtual void DrawCell(int square, int colour) = 0;
  // Slides Image3 from its home toward the square's cell and back home.
  virtual void SlidePiece(int square) = 0;
  // DrawHintNumber(square, value) comes from HintSink.
  // The red hollow circle inside the chosen cell; no repaint.
  virtual void DrawChoiceCircle(int square) = 0;
  // Draws the black disc on the animation demo picture Image4.
  virtual void ResetDemoPicture() = 0;

  // --- controls ---
  virtual void SetScoreLabels(int label1, int label2) = 0;  // Label1, Label2
  virtual void AddLogItem(const std::string& line) = 0;     // end of LogBox
  virtual void ClearLog() = 0;
  // Shows the state with the turn marker and the game buttons; repaintNow
  // repaints the marker at once (before a long computation that blocks
  // painting).
  virtual void ShowTurnState(TurnState state, bool repaintNow) = 0;
  // Image2 and Image3: the user's and the computer's colour pictures (Piece::w
  // or Piece::b), or cleared.
  virtual void SetColourPictures(Piece user, Piece computer) = 0;
  virtual void ClearColourPictures() = 0;
  virtual bool HintChecked() = 0;  // CheckBox1 "ヒント"
  virtual void SetCursor(Cursor cursor) = 0;
  virtual void CloseMainWindow() = 0;

  // --- sound ---
  // One asynchronous click, only while CheckBox2 "sound" is checked.
  virtual void PlayClick() = 0;

  // --- dialogs ---
  // A modal message box; returns the button that closed it.
  virtual Answer MessageBox(const std::string& text, const std::string& caption,
                            MessageKind kind) = 0;
  // The main window's SaveDialog1 / OpenDialog1 for game logs; an empty
  // result means the user cancelled.
  virtual std::string AskSaveLogPath() = 0;
  virtual std::string AskOpenLogPath() = 0;
};

// A view that shows nothing and never waits: no pictures, labels, log lines,
// cursor or sound; every message box is answered with its default button
// (Yes or OK) and every file dialog is cancelled. Whole games run on it in the
// command-line tool; tests derive from it and override only what they watch.
class NullGameView : public GameView {
 public:
  void DrawHintNumber(int, long long) override {}
  void PutPicture(int, Piece) override {}
  void DrawCell(int, int) override {}
  void SlidePiece(int) override {}
  void DrawChoiceCircle(int) override {}
  void ResetDemoPicture() override {}
  void SetScoreLabels(int, int) override {}
  void AddLogItem(const std::string&) override {}
  void ClearLog() override {}
  void ShowTurnState(TurnState, bool) override {}
  void SetColourPictures(Piece, Piece) override {}
  void ClearColourPictures() override {}
  bool HintChecked() override { return false; }
  void SetCursor(Cursor) override {}
  void CloseMainWindow() override {}
  void PlayClick() override {}
  Answer MessageBox(const std::string&, const std::string&, MessageKind kind) override {
    return kind == MessageKind::Question ? Answer::Yes : Answer::Ok;
  }
  std::string AskSaveLogPath() override { return {}; }
  std::string AskOpenLogPath() override { return {}; }
};
