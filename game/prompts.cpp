// The words of the game's message boxes.
#include <cstddef>
#include <iterator>

#include "game/ports.h"

namespace {

struct Fixed {
  Prompt prompt;
  const char* text;
  const char* caption;
  MessageKind kind;
};

// Rows in the order of Prompt.
constexpr Fixed kPrompts[] = {
    {Prompt::FirstMove, "先に行きますか？", "始めましょう", MessageKind::Question},
    {Prompt::HintPause, "わかりましたか？", "得点を表示します", MessageKind::Plain},
    {Prompt::PassRefused, "まだ手はあります！", "パスできません", MessageKind::Error},
    {Prompt::UserWon, "あなたの勝ち", "まいった", MessageKind::Info},
    {Prompt::Draw, "引き分け", "なかなかやるな", MessageKind::Warning},
    {Prompt::ComputerWon, "コンピュータの勝ち", "まいったか", MessageKind::Error},
    {Prompt::LogNotSaved, "ログを保存できませんでした。", "Ranvel", MessageKind::Error},
    {Prompt::LogNotRead, "ログを読み込めませんでした。", "Ranvel", MessageKind::Error},
    {Prompt::NotAGameLog, "正しい対戦ログではありません。", "Ranvel", MessageKind::Error},
    {Prompt::ResetOverGame, "いまの対局は消えます。リセットしますか？", "リセット",
     MessageKind::Caution},
    {Prompt::QuitOverGame, "いまの対局は消えます。終了しますか？", "終了", MessageKind::Caution},
    {Prompt::LoadOverGame, "いまの対局は消えます。ログを読み込みますか？", "ログのロード",
     MessageKind::Caution},
};

constexpr bool InPromptOrder() {
  for (size_t i = 0; i < std::size(kPrompts); ++i)
    if (static_cast<size_t>(kPrompts[i].prompt) != i) return false;
  return static_cast<size_t>(Prompt::LoadOverGame) == std::size(kPrompts) - 1;
}
static_assert(InPromptOrder());

}  // namespace

PromptWords WordsOf(Prompt prompt, const std::string& detail) {
  const Fixed& row = kPrompts[static_cast<size_t>(prompt)];
  PromptWords words{row.text, row.caption, row.kind};
  if (!detail.empty()) words.text += "\n" + detail;
  return words;
}
