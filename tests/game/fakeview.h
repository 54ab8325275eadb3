// A GameView that records every call as a line of text, keeps a model of
// what the window would show, answers message boxes and file dialogs from a
// script, and never waits. Plus a pinned RandomSource and board fixtures.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/ports.h"
#include "rules/board.h"
#include "rules/moves.h"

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
  static const char* const names[] = {"Plain", "Info", "Warning", "Error", "Question"};
  return names[static_cast<int>(k)];
}

inline const char* CursorName(Cursor c) {
  static const char* const names[] = {"Arrow", "No", "HourGlass"};
  return names[static_cast<int>(c)];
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
  Cursor cursor = Cursor::Arrow;
  int clicks = 0;
  bool closed = false;

  // --- the script ---
  bool hints = false;
  std::deque<Answer> answers;  // message box answers; empty: Yes to a question, else OK
  std::string savePath, openPath;
  // Called at every message box before it is answered, and after every
  // SetScoreLabels (the moments when the game state is consistent).
  std::function<void(const MessageBoxCall&)> onMessageBox;
  std::function<void()> onScores;

  FakeView() {
    for (int s = 0; s < 64; ++s) {
      cell[s] = Piece::green;
      number[s] = -1;
    }
  }

  void PutPicture(int square, Piece picture) override {
    Add("PutPicture " + std::to_string(square) + " " + PieceName(picture));
    Show(square, picture);
  }
  void DrawCell(int square, int colour) override {
    Add("DrawCell " + std::to_string(square) + " " + std::to_string(colour));
    Show(square, colour == White ? Piece::white : colour == Black ? Piece::black : Piece::green);
  }
  void SlidePiece(int square) override { Add("SlidePiece " + std::to_string(square)); }
  void DrawHintNumber(int square, long long value) override {
    Add("DrawHintNumber " + std::to_string(square) + " " + std::to_string(value));
    number[square] = value;
  }
  void DrawChoiceCircle(int square) override {
    Add("DrawChoiceCircle " + std::to_string(square));
    circle = square;
  }
  void ResetDemoPicture() override { Add("ResetDemoPicture"); }
  void SetScoreLabels(int l1, int l2) override {
    Add("SetScoreLabels " + std::to_string(l1) + " " + std::to_string(l2));
    label1 = l1;
    label2 = l2;
    if (onScores) onScores();
  }
  void AddLogItem(const std::string& line) override {
    Add("AddLogItem " + line);
    log.push_back(line);
  }
  void ClearLog() override {
    Add("ClearLog");
    log.clear();
  }
  void ShowTurnState(TurnState s, bool repaintNow) override {
    Add(std::string("ShowTurnState ") + StateName(s) + " " + std::to_string(repaintNow));
    state = s;
  }
  void SetColourPictures(Piece user, Piece computer) override {
    Add(std::string("SetColourPictures ") + PieceName(user) + " " + PieceName(computer));
    hasPictures = true;
    userPicture = user;
    computerPicture = computer;
  }
  void ClearColourPictures() override {
    Add("ClearColourPictures");
    hasPictures = false;
  }
  bool HintChecked() override { return hints; }
  void SetCursor(Cursor c) override {
    Add(std::string("SetCursor ") + CursorName(c));
    cursor = c;
  }
  void CloseMainWindow() override {
    Add("CloseMainWindow");
    closed = true;
  }
  void PlayClick() override {
    Add("PlayClick");
    ++clicks;
  }
  Answer MessageBox(const std::string& text, const std::string& caption,
                    MessageKind kind) override {
    Add("MessageBox " + text + "|" + caption + "|" + KindName(kind));
    boxes.push_back({text, caption, kind});
    if (onMessageBox) onMessageBox(boxes.back());
    if (!answers.empty()) {
      const Answer a = answers.front();
      answers.pop_front();
      return a;
    }
    return kind == MessageKind::Question ? Answer::Yes : Answer::Ok;
  }
  std::string AskSaveLogPath() override {
    Add("AskSaveLogPath");
    return savePath;
  }
  std::string AskOpenLogPath() override {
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

// Sets the board from 64 characters ('.' empty, 'W' White, 'B' Black; other
// characters such as spaces are skipped) and the scores to match.
inline void SetBoard(GameState& g, const std::string& diagram) {
  int s = 0;
  for (char ch : diagram) {
    if (ch == '.' || ch == 'W' || ch == 'B')
      g.Board[s++] = ch == '.' ? Empty : ch == 'W' ? White : Black;
  }
  g.Scores[White] = g.Scores[Black] = 0;
  for (int i = 0; i < 64; ++i)
    if (g.Board[i] != Empty) ++g.Scores[g.Board[i]];
}

// Number of discs on the board.
inline int DiscCount(const GameState& g) {
  int n = 0;
  for (int s = 0; s < 64; ++s) n += g.Board[s] != Empty;
  return n;
}
