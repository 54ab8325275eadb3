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
#include "rules/board.h"
#include "rules/moves.h"

// The window's pictures by role: what the fake's cells and colour pictures
// show.
enum class Piece { green, white, black, wb, bw, h, w, b };

inline const char* PieceName(Piece p) {
  static const char* const names[] = {"green", "white", "black", "wb", "bw", "h", "w", "b"};
  return names[static_cast<int>(p)];
}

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
    static const Piece pieces[] = {Piece::green, Piece::white, Piece::black, Piece::h};
    PutPicture(square, pieces[static_cast<int>(look)]);
  }
  void DiscPlaced(int square, int colour, Mover by) override {
    if (by == Mover::User) {
      DrawCell(square, colour);
    } else {
      Add("SlidePiece " + std::to_string(square));
      for (int i = 0; i < 4; ++i) DrawCell(square, colour);
    }
    PlayClick();
  }
  void DiscTurned(int square, int colour) override {
    DrawCell(square, colour);
    PlayClick();
  }
  void DiscTakenBack(int square) override { DrawCell(square, Empty); }
  void DiscTurnedBack(int square, int colour) override { DrawCell(square, colour); }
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
  // The window's drawing: a picture put at once, a cell shown as a colour
  // (the flip frames then the disc, or the plain cell), a click.
  void PutPicture(int square, Piece picture) {
    Add("PutPicture " + std::to_string(square) + " " + PieceName(picture));
    Show(square, picture);
  }
  void DrawCell(int square, int colour) {
    Add("DrawCell " + std::to_string(square) + " " + std::to_string(colour));
    Show(square, colour == White ? Piece::white : colour == Black ? Piece::black : Piece::green);
  }
  void PlayClick() {
    Add("PlayClick");
    ++clicks;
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
