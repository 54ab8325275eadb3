// A GameView that records what the main window would do with each event as a
// line of text (the drawing call, the click, the box), keeps a model of what
// the window would show, answers questions and file choices from a script,
// and never waits. Plus a pinned RandomSource and a disc count.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/ports.h"
#include "present/animation.h"
#include "rules/board.h"
#include "rules/moves.h"

// The window's pictures by role: what the fake's cells and colour pictures
// show.
using Piece = present::Piece;
using present::PieceName;

inline const char* StateName(TurnState s) {
  static const char* const names[] = {"Idle", "Starting", "UserTurn", "ComputerFirst",
                                      "ComputerTurn"};
  return names[static_cast<int>(s)];
}

inline const char* KindName(MessageKind k) {
  static const char* const names[] = {"Plain", "Info", "Warning", "Error", "Question", "Caution"};
  return names[static_cast<int>(k)];
}

// The window's cursor for each pointer meaning.
inline const char* CursorName(Pointer p) {
  static const char* const names[] = {"Arrow", "No", "HourGlass"};
  return names[static_cast<int>(p)];
}

struct MessageBoxCall {
  std::string text;
  std::string caption;
  MessageKind kind = MessageKind::Plain;
};

class FakeView : public GameView {
 public:
  // --- the record ---
  std::vector<std::string> calls;
  std::vector<MessageBoxCall> boxes;

  // --- the model of the window ---
  Piece cell[64];   // picture last drawn in each cell
  int number[64];   // hint number drawn over the cell, -1 for none
  int circle = -1;  // square with the choice circle, -1 for none
  int label1 = 0, label2 = 0;
  std::vector<std::string> log;
  TurnState state = TurnState::Idle;
  bool hasPictures = false;
  Piece userPicture = Piece::green, computerPicture = Piece::green;
  Pointer cursor = Pointer::Normal;
  int clicks = 0;
  bool closed = false;

  // --- the script ---
  std::deque<Answer> answers;  // message box answers; empty: Yes to a question, else OK
  std::string savePath, openPath;
  // Called at every message box before it is answered, and after every
  // change of the scores (the moments when the game state is consistent).
  std::function<void(const MessageBoxCall&)> onMessageBox;
  std::function<void()> onScores;

  FakeView() {
    for (int s = 0; s < 64; ++s) {
      cell[s] = Piece::green;
      number[s] = -1;
    }
  }

  void GameCleared() override { Add("ResetDemoPicture"); }
  void SquareShown(int square, SquareLook look) override {
    PutPicture(square, present::PieceOf(look));
  }
  // The board's animations, as the window plays them.
  void DiscPlaced(int square, int colour, Mover by) override {
    Play(present::DiscPlacedSteps(square, colour, by));
  }
  void DiscTurned(int square, int colour) override {
    Play(present::DiscTurnedSteps(square, colour));
  }
  void DiscTakenBack(int square) override { Play(present::DiscTakenBackSteps(square)); }
  void DiscTurnedBack(int square, int colour) override {
    Play(present::DiscTurnedBackSteps(square, colour));
  }
  void MoveValueShown(int square, long long value) override {
    Add("DrawHintNumber " + std::to_string(square) + " " + std::to_string(value));
    number[square] = value;
  }
  void ComputerChoiceShown(int square) override {
    Add("DrawChoiceCircle " + std::to_string(square));
    circle = square;
  }
  void ScoresChanged(int l1, int l2) override {
    Add("SetScoreLabels " + std::to_string(l1) + " " + std::to_string(l2));
    label1 = l1;
    label2 = l2;
    if (onScores) onScores();
  }
  void LogLineAdded(const std::string& line) override {
    Add("AddLogItem " + line);
    log.push_back(line);
  }
  void LogCleared() override {
    Add("ClearLog");
    log.clear();
  }
  void TurnChanged(TurnState s) override {
    // The computer's turn is painted at once, before its choice blocks
    // painting.
    Add(std::string("ShowTurnState ") + StateName(s) + " " +
        std::to_string(s == TurnState::ComputerTurn));
    state = s;
  }
  void SidesChanged(int userColour) override {
    if (userColour == Empty) {
      Add("ClearColourPictures");
      hasPictures = false;
      return;
    }
    const Piece user = userColour == Black ? Piece::b : Piece::w;
    const Piece computer = userColour == Black ? Piece::w : Piece::b;
    Add(std::string("SetColourPictures ") + PieceName(user) + " " + PieceName(computer));
    hasPictures = true;
    userPicture = user;
    computerPicture = computer;
  }
  void PointerChanged(Pointer p) override {
    Add(std::string("SetCursor ") + CursorName(p));
    cursor = p;
  }
  void QuitRequested() override {
    Add("CloseMainWindow");
    closed = true;
  }
  Answer Ask(Prompt prompt, const std::string& detail) override {
    const PromptWords words = WordsOf(prompt, detail);
    Add("MessageBox " + words.text + "|" + words.caption + "|" + KindName(words.kind));
    boxes.push_back({words.text, words.caption, words.kind});
    if (onMessageBox) onMessageBox(boxes.back());
    if (!answers.empty()) {
      const Answer a = answers.front();
      answers.pop_front();
      return a;
    }
    if (words.kind == MessageKind::Caution) return Answer::No;
    return words.kind == MessageKind::Question ? Answer::Yes : Answer::Ok;
  }
  std::string ChooseLogToSave() override {
    Add("AskSaveLogPath");
    return savePath;
  }
  std::string ChooseLogToOpen() override {
    Add("AskOpenLogPath");
    return openPath;
  }

  // Number of recorded calls that begin with prefix.
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& c : calls)
      if (c.rfind(prefix, 0) == 0) ++n;
    return n;
  }
  // The recorded calls that begin with prefix, in order.
  std::vector<std::string> Matching(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }

 private:
  void Add(std::string line) { calls.push_back(std::move(line)); }
  // The window's drawing: a picture put at once.
  void PutPicture(int square, Piece picture) {
    Add("PutPicture " + std::to_string(square) + " " + PieceName(picture));
    Show(square, picture);
  }
  // An animation's steps, without waiting. Each is recorded by where it
  // ends: a cell coming to rest as "DrawCell square colour" (the flip
  // frames before it unrecorded), the computer's colour picture back home as
  // "SlidePiece square" (the square it slid to), and each click.
  void Play(const present::Steps& steps) {
    for (const present::Step& step : steps) {
      switch (step.kind) {
        case present::StepKind::Picture:
          if (step.lasting) {
            const int colour = step.piece == Piece::white   ? White
                               : step.piece == Piece::black ? Black
                                                            : Empty;
            Add("DrawCell " + std::to_string(step.square) + " " + std::to_string(colour));
          }
          Show(step.square, step.piece);
          break;
        case present::StepKind::Slide:
          if (step.lasting) Add("SlidePiece " + std::to_string(step.square));
          break;
        case present::StepKind::Click:
          Add("PlayClick");
          ++clicks;
          break;
        default:
          break;
      }
    }
  }
  void Show(int square, Piece picture) {
    cell[square] = picture;
    number[square] = -1;
    if (circle == square) circle = -1;
  }
};

// A RandomSource with a fixed sequence (the classic rand() recurrence).
class PinnedRandom final : public RandomSource {
 public:
  explicit PinnedRandom(unsigned seed = 1) : state_(seed) {}
  int Next() override {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ >> 16) & 0x7fff);
  }

 private:
  unsigned state_;
};

// Number of discs on the board.
inline int DiscCount(const GameState& g) {
  int n = 0;
  for (int s = 0; s < 64; ++s) n += g.Board[s] != Empty;
  return n;
}
