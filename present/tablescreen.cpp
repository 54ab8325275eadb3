#include "present/tablescreen.h"

#include <algorithm>

#include "game/game.h"
#include "game/weightsfile.h"

namespace present {

namespace {

bool AsciiSpace(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// The boxes of the screen. Errors carry the program's name as caption.
PromptWords ErrorWords(std::string text) { return {std::move(text), "Ranvel", MessageKind::Error}; }

std::string CellName(int index) {
  return std::string(1, static_cast<char>('A' + index % 8)) + std::to_string(index / 8 + 1);
}

}  // namespace

bool ReadCellValue(std::string_view text, int* value) {
  while (!text.empty() && AsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && AsciiSpace(text.back())) text.remove_suffix(1);
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  if (text.empty()) return false;
  // The size is checked at every digit, so it stays within long long.
  constexpr long long kLargest = 2147483648LL;  // the size of the smallest int
  long long size = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return false;
    size = size * 10 + (ch - '0');
    if (size > kLargest) return false;
  }
  if (!negative && size == kLargest) return false;
  *value = static_cast<int>(negative ? -size : size);
  return true;
}

bool KeepsTyped(char32_t ch, bool atStart) {
  const bool digit = ch >= U'0' && ch <= U'9';
  const bool sign = ch == U'-' && atStart;
  return digit || sign || ch == 8 || ch == 127;
}

std::string KeepTyped(std::string_view typed, std::string_view before, std::string_view after) {
  const bool atStart = before.empty() && (after.empty() || after.front() != '-');
  // Every byte of a character beyond ASCII is 0x80 or more and is dropped,
  // so the text need not be decoded.
  std::string kept;
  for (char ch : typed)
    if (KeepsTyped(static_cast<unsigned char>(ch), atStart && kept.empty())) kept += ch;
  return kept;
}

TableScreen::TableScreen(Game& game, TableDialogs& dialogs) : game_(game), dialogs_(dialogs) {}

bool TableScreen::SetCellText(int index, std::string_view text) {
  if (cells_[index] == text) return false;
  cells_[index] = text;
  return true;
}

void TableScreen::SetCell(int c, int r, std::string_view text) { SetCellText(r * 8 + c, text); }

std::vector<int> TableScreen::Edit(int c, int r, std::string_view text) {
  std::vector<int> changed;
  auto put = [&](int cc, int rr) {
    if (SetCellText(rr * 8 + cc, text)) changed.push_back(rr * 8 + cc);
  };
  put(c, r);
  // The transposes first; on either diagonal they are the cell itself or
  // the images below.
  if (c != r && c + r != 7) {
    put(r, c);
    put(7 - r, c);
    put(r, 7 - c);
    put(7 - r, 7 - c);
  }
  put(7 - c, r);
  put(c, 7 - r);
  put(7 - c, 7 - r);
  return changed;
}

void TableScreen::Fill() {
  for (int i = 0; i < 64; ++i) SetCellText(i, std::to_string(game_.Weights()[i]));
}

int TableScreen::ReadCells(int weights[64]) const {
  for (int i = 0; i < 64; ++i)
    if (!ReadCellValue(cells_[i], &weights[i])) return i;
  return -1;
}

void TableScreen::Set() {
  int weights[64];
  std::copy(game_.Weights(), game_.Weights() + 64, weights);
  const int bad = ReadCells(weights);
  // On a bad cell the cells before it are stored; the rest keep their values.
  game_.SetWeights(weights);
  if (bad >= 0) {
    dialogs_.Tell(ErrorWords("'" + cells_[bad] + "' は整数ではありません."));
    return;
  }
  game_.RefreshHintsForWeights();
}

void TableScreen::UseDefaults() {
  game_.UseDefaultWeights();
  Fill();
  game_.RefreshHintsForWeights();
}

void TableScreen::Load() {
  const std::string path = dialogs_.ChooseTableToOpen();
  if (path.empty()) return;
  int weights[64];
  std::copy(game_.Weights(), game_.Weights() + 64, weights);
  std::string reason;
  if (!LoadWeightsFile(path, weights, &reason)) {
    if (!reason.empty()) dialogs_.Tell(ErrorWords("評価表を読み込めませんでした。\n" + reason));
    return;
  }
  game_.SetWeights(weights);
  Fill();
}

void TableScreen::Save() {
  int shown[64] = {};
  const int bad = ReadCells(shown);
  if (bad >= 0) {
    dialogs_.Tell(ErrorWords(CellName(bad) + " の '" + cells_[bad] +
                             "' は整数ではありません。\n評価表は保存していません。"));
    return;
  }
  const int* stored = game_.Weights();
  const bool unset = !std::equal(shown, shown + 64, stored);
  if (unset && !dialogs_.Ask({"表の数字はまだｾｯﾄされていません。\n"
                              "表示されている数字をｾｯﾄして保存しますか？",
                              "評価表のセーブ", MessageKind::Question}))
    return;
  const std::string path = dialogs_.ChooseTableToSave();
  if (path.empty()) return;
  if (unset) {
    game_.SetWeights(shown);  // as "ｾｯﾄ" does
    game_.RefreshHintsForWeights();
  }
  std::string reason;
  if (!SaveWeightsFile(path, game_.Weights(), &reason))
    dialogs_.Tell(ErrorWords("評価表を保存できませんでした。\n" + reason));
}

}  // namespace present
