#include "play/gamelog.h"

#include <cctype>
#include <climits>
#include <memory>
#include <string_view>

#include "rules/history.h"
#include "rules/moves.h"

std::string FormatGameLog(int humanColor, const MoveRecord history[], int moveNumber) {
  std::string text = std::to_string(humanColor) + " " + std::to_string(moveNumber) + "\r\n";
  for (int k = 1; k <= moveNumber; ++k) {
    for (int j = 0; j < EntryCount(history[k]); ++j) text += " " + std::to_string(history[k][j]);
    text += "\r\n";
  }
  return text;
}

namespace {

// Splits text into whitespace-separated tokens and converts each as a
// decimal 32-bit integer; a token that isn't one stops the reading.
class NumberReader {
 public:
  explicit NumberReader(const std::string& text) : text_(text) {}

  // Reads the next number into value. Returns false at the end of the text
  // (error stays empty) or on a token that isn't a 32-bit integer (error set).
  bool Next(int& value, std::string& error) {
    SkipSpace();
    if (pos_ == text_.size()) return false;
    const size_t start = pos_;
    while (pos_ < text_.size() && !IsSpace(text_[pos_])) ++pos_;
    ++index_;
    if (!Convert(std::string_view(text_).substr(start, pos_ - start), value)) {
      error = std::to_string(index_) + " 番目の項目が 32 ビットの整数ではありません。";
      return false;
    }
    return true;
  }

 private:
  static bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
  void SkipSpace() {
    while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
  }
  static bool Convert(std::string_view token, int& value) {
    size_t i = 0;
    bool negative = false;
    if (token[0] == '+' || token[0] == '-') {
      negative = token[0] == '-';
      i = 1;
    }
    if (i == token.size()) return false;
    long long v = 0;
    for (; i < token.size(); ++i) {
      if (token[i] < '0' || token[i] > '9') return false;
      v = v * 10 + (token[i] - '0');
      if (v > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (negative) v = -v;
    if (v > INT_MAX || v < INT_MIN) return false;
    value = static_cast<int>(v);
    return true;
  }

  const std::string& text_;
  size_t pos_ = 0;
  int index_ = 0;
};

std::string Mark(int colour) { return colour == White ? "○" : "●"; }

std::string MoveName(int k) { return std::to_string(k) + " 手目"; }

// Reads the numbers of the file into log.Records with their ranges checked.
std::string ReadNumbers(const std::string& text, GameLog& log) {
  NumberReader in(text);
  std::string error;
  auto need = [&](int& value, const std::string& what) {
    if (in.Next(value, error)) return true;
    if (error.empty()) error = "ファイルが途中で終わっています（" + what + "がありません）。";
    return false;
  };
  int humanColor = 0;
  int n = 0;
  if (!need(humanColor, "あなたの色")) return error;
  if (humanColor != White && humanColor != Black)
    return "あなたの色 " + std::to_string(humanColor) + " は 1 か 2 でなければなりません。";
  if (!need(n, "記録の数")) return error;
  if (n < 0 || n > MaxMoveNumber)
    return "記録の数 " + std::to_string(n) + " は 0 から " + std::to_string(MaxMoveNumber) +
           " まででなければなりません。";
  log.HumanColor = humanColor;
  log.Records.clear();
  for (int k = 1; k <= n; ++k) {
    int count = 0;
    if (!need(count, MoveName(k))) return error;
    if (count != 0 && (count < 2 || count > 20))
      return MoveName(k) + "の数 " + std::to_string(count) +
             " は 0 か 2 から 20 まででなければなりません。";
    std::vector<int> record{count};
    for (int j = 1; j <= count; ++j) {
      int square = 0;
      if (!need(square, MoveName(k) + "のマス")) return error;
      if (square < 0 || square > 63)
        return MoveName(k) + "のマス " + std::to_string(square) +
               " は 0 から 63 まででなければなりません。";
      record.push_back(square);
    }
    log.Records.push_back(std::move(record));
  }
  // Whatever follows record n is never read, as the game's own reader stops
  // there: a teacher may lower n to replay only the opening, and editors
  // leave comments, an end-of-file mark or padding behind.
  return {};
}

// Replays log.Records from the opening position as the turn flow would have
// played them and sets log.Over; returns the first fault found, or nothing.
std::string Replay(GameLog& log) {
  // A scratch state for RecordMove: History alone is 64 KiB.
  auto g = std::make_unique<GameState>();
  ResetPosition(*g);
  g->HumanColor = log.HumanColor;
  g->ComputerColor = log.ComputerColor();
  const int n = static_cast<int>(log.Records.size());
  for (int k = 1; k <= n; ++k) {
    const int* record = log.Records[k - 1].data();
    const int mover = log.MoverOf(k);
    const bool byUser = mover == log.HumanColor;
    // Records after a position where the game is over are not refused: a
    // loaded game is not tested for its end until the user's next turn, so
    // the game itself can go on past it and save such a log.
    if (IsPass(record)) {
      if (byUser && HasLegalMove(g->Board, mover))
        return MoveName(k) + "はパスですが、" + Mark(mover) + " には打てる手があります。";
      RecordPass(*g);
      continue;
    }
    const int placed = PlacedSquare(record);
    if (!IsLegalMove(g->Board, mover, placed))
      return MoveName(k) + "は " + Mark(mover) + " の打てる手ではありません。";
    const int flips = RecordMove(*g, mover, placed);
    if (flips != FlipCount(record)) return MoveName(k) + "の返す石の数が規則と合いません。";
    if (!SameRecord(g->History[k], record)) return MoveName(k) + "の返す石が規則と合いません。";
    ApplyRecord(*g, mover);
  }
  // A game in progress is saved on the user's turn, and take-back relies on
  // the colours of the last two records. A finished game ends with whoever
  // made its last turn.
  log.Over = IsGameOver(*g);
  if (n > 0 && log.MoverOf(n) != log.ComputerColor() && !log.Over)
    return "最後の記録がコンピュータの番のものではありません。";
  return {};
}

}  // namespace

GameLogResult ParseGameLog(const std::string& text) {
  GameLogResult result;
  result.error = ReadNumbers(text, result.log);
  if (!result.ok()) return result;
  GameLog& log = result.log;
  // Record 1 is White's only in a game where the user (White) took back the
  // computer's opening move and then moved. The opening moves of the two
  // colours are different squares, so a move on one of White's opening
  // squares tells such a game apart; the records alternate from there.
  log.FirstMover = Black;
  if (log.HumanColor == White && !log.Records.empty() && !IsPass(log.Records[0].data())) {
    int opening[64];
    SetOpeningBoard(opening);
    if (IsLegalMove(opening, White, PlacedSquare(log.Records[0].data()))) log.FirstMover = White;
  }
  result.error = Replay(log);
  return result;
}
