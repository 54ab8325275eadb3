// The browser edition's side of the game: a GameView whose events reach the
// page's script (web/app.js), and the verbs the page calls when the user
// acts. The turn flow, the questions and the animations' frames and waits
// run here as in the window; a question or a wait gives the browser back its
// event loop (Asyncify) and the game carries on where it stood once the page
// answers or the time has passed.
//
// Files: a log or table the user picks is put into the module's in-memory
// file system under /picked, and one the game writes under /save is handed
// to the browser as a download; in between, the game reads and writes them
// with the same code as the desktop.
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "ai/choose.h"
#include "ai/random.h"
#include "ai/weights.h"
#include "game/game.h"
#include "game/ports.h"
#include "present/animation.h"
#include "present/boardscreen.h"
#include "present/helptext.h"
#include "present/tablescreen.h"
#include "rules/board.h"

// --- the page's side (web/app.js, Module.view) ---

// clang-format off
EM_JS(void, js_put_picture, (int square, const char* piece), {
  Module.view.putPicture(square, UTF8ToString(piece));
});
EM_JS(void, js_hint_number, (int square, const char* text, const char* fits, int plain), {
  Module.view.hintNumber(square, UTF8ToString(text), UTF8ToString(fits).split('\n'), plain !== 0);
});
EM_JS(void, js_choice_circle, (int square), { Module.view.choiceCircle(square); });
EM_JS(void, js_slide_to, (int x, int y), { Module.view.slideTo(x, y); });
EM_JS(void, js_click, (), { Module.view.click(); });
EM_JS(void, js_scores, (int user, int computer), { Module.view.scores(user, computer); });
EM_JS(void, js_log_line, (const char* line), { Module.view.logLine(UTF8ToString(line)); });
EM_JS(void, js_log_cleared, (), { Module.view.logCleared(); });
EM_JS(void, js_turn, (int state), { Module.view.turn(state); });
EM_JS(void, js_sides, (int colour), { Module.view.sides(colour); });
EM_JS(void, js_pointer, (int pointer), { Module.view.pointer(pointer); });
EM_JS(void, js_quit, (), { Module.view.quit(); });
EM_JS(void, js_demo_frame, (const char* piece), { Module.view.demoFrame(UTF8ToString(piece)); });
EM_JS(int, js_anim_interval, (), { return Module.view.animInterval(); });
EM_JS(int, js_hurried, (), { return Module.view.hurried() ? 1 : 0; });
EM_JS(void, js_download, (const char* path, const char* name), {
  Module.view.download(UTF8ToString(path), UTF8ToString(name));
});
EM_ASYNC_JS(int, js_ask, (const char* text, const char* caption, int kind), {
  return await Module.view.ask(UTF8ToString(text), UTF8ToString(caption), kind);
});
EM_ASYNC_JS(int, js_pick_file, (const char* accept, const char* path), {
  return await Module.view.pickFile(UTF8ToString(accept), UTF8ToString(path)) ? 1 : 0;
});
EM_ASYNC_JS(void, js_wait, (int ms), { await Module.view.wait(ms); });
EM_ASYNC_JS(void, js_paint_now, (), { await Module.view.paintNow(); });
// clang-format on

namespace {

constexpr char kPickedLog[] = "/picked/game.log";
constexpr char kPickedTable[] = "/picked/table.tbl";
constexpr char kSavedLog[] = "/save/ranvel.log";
constexpr char kSavedTable[] = "/save/ranvel.tbl";

class PageView final : public GameView {
 public:
  void GameCleared() override { Play(present::GameClearedSteps()); }

  void SquareShown(int square, SquareLook look) override { Put(square, present::PieceOf(look)); }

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
    screen_.ShowValue(square, value);
    const present::ValueText text = present::ValueTextOf(value);
    std::string fits;
    for (const std::string& fit : text.fits) fits += (fits.empty() ? "" : "\n") + fit;
    js_hint_number(square, text.full.c_str(), fits.c_str(), text.plain ? 1 : 0);
  }

  void ComputerChoiceShown(int square) override {
    screen_.ShowChoice(square);
    js_choice_circle(square);
  }
  void ScoresChanged(int user, int computer) override { js_scores(user, computer); }
  void LogLineAdded(const std::string& line) override { js_log_line(line.c_str()); }
  void LogCleared() override { js_log_cleared(); }

  void TurnChanged(TurnState state) override {
    turnState_ = state;
    js_turn(static_cast<int>(state));
    // The computer's choice that follows its turn's start would hold the
    // marker back until the move is played.
    if (state == TurnState::ComputerTurn) js_paint_now();
  }

  void SidesChanged(int userColour) override { js_sides(userColour); }
  void PointerChanged(Pointer pointer) override { js_pointer(static_cast<int>(pointer)); }
  void QuitRequested() override { js_quit(); }

  Answer Ask(Prompt prompt, const std::string& detail) override {
    const PromptWords words = WordsOf(prompt, detail);
    // The page answers with an Answer's value (present/enumnames.h, read by
    // the page from its layout.js).
    return static_cast<Answer>(
        js_ask(words.text.c_str(), words.caption.c_str(), static_cast<int>(words.kind)));
  }

  std::string ChooseLogToSave() override { return kSavedLog; }

  std::string ChooseLogToOpen() override {
    return js_pick_file(".log", kPickedLog) ? kPickedLog : std::string();
  }

  // The animation panel's demonstration.
  void Demo() { Play(present::DemoSteps()); }

  // What the board shows, as the page was told.
  const present::BoardScreen& screen() const { return screen_; }

 private:
  void Put(int square, present::Piece piece) {
    screen_.Put(square, piece);
    js_put_picture(square, present::PieceName(piece));
  }

  // A loaded log replays while the turn state is Starting; a key or click
  // during the replay hurries it: the rest is shown without animation or
  // clicks.
  bool Hurried() const { return turnState_ == TurnState::Starting && js_hurried(); }

  // Plays an animation's steps frame by frame: the page shows each picture
  // as it comes and the game waits out each hold. Once hurried, only the
  // lasting steps.
  void Play(const present::Steps& steps) {
    for (const present::Step& step : steps) {
      if (!step.lasting && Hurried()) continue;
      switch (step.kind) {
        case present::StepKind::Picture:
          Put(step.square, step.piece);
          break;
        case present::StepKind::DemoPicture:
          js_demo_frame(present::PieceName(step.piece));
          break;
        case present::StepKind::Slide:
          js_slide_to(step.x, step.y);
          break;
        case present::StepKind::Click:
          js_click();
          break;
        case present::StepKind::Hold:
          js_wait(step.ms);
          break;
        case present::StepKind::HoldInterval:
          js_wait(js_anim_interval());
          break;
      }
    }
  }

  present::BoardScreen screen_;
  TurnState turnState_ = TurnState::Idle;
};

// Hands a file the game has just written under /save to the browser as a
// download named name, and removes it.
void DownloadIfWritten(const char* path, const char* name) {
  struct stat info {};
  if (stat(path, &info) != 0) return;
  js_download(path, name);
  unlink(path);
}

PageView view;
StdRandom randomSource;
Game game(view, randomSource);

// The weight editor's boxes are the page's; a table the user picks is read
// from /picked, and one saved goes to /save, then to a download.
class PageTableDialogs final : public present::TableDialogs {
 public:
  void Tell(const PromptWords& words) override {
    js_ask(words.text.c_str(), words.caption.c_str(), static_cast<int>(words.kind));
  }
  bool Ask(const PromptWords& words) override {
    return static_cast<Answer>(js_ask(words.text.c_str(), words.caption.c_str(),
                                      static_cast<int>(words.kind))) == Answer::Yes;
  }
  std::string ChooseTableToOpen() override {
    return js_pick_file(".tbl", kPickedTable) ? kPickedTable : std::string();
  }
  std::string ChooseTableToSave() override { return kSavedTable; }
};

PageTableDialogs tableDialogs;
present::TableScreen table(game, tableDialogs);

}  // namespace

// --- the verbs the page calls ---

extern "C" {

EMSCRIPTEN_KEEPALIVE void ranvel_init() {
  mkdir("/picked", 0755);
  mkdir("/save", 0755);
  game.UseDefaultWeights();
  table.Fill();
  game.SetLevel(0);
  game.NewGame();
}

EMSCRIPTEN_KEEPALIVE int ranvel_level_count() { return LevelCount; }
EMSCRIPTEN_KEEPALIVE const char* ranvel_level_name(int level) { return kLevelNames[level]; }

// The help window's text, the page's edition (UTF-8, alive until the next call).
EMSCRIPTEN_KEEPALIVE const char* ranvel_help_text() {
  static std::string text;
  text = present::HelpText(present::Edition::page);
  return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void ranvel_start() { game.Start(); }
EMSCRIPTEN_KEEPALIVE void ranvel_play(int square) { game.Play(square); }
EMSCRIPTEN_KEEPALIVE void ranvel_pass() { game.Pass(); }
EMSCRIPTEN_KEEPALIVE void ranvel_take_back() { game.TakeBack(); }
EMSCRIPTEN_KEEPALIVE void ranvel_new_game() { game.NewGame(); }
EMSCRIPTEN_KEEPALIVE void ranvel_reset_asking() { game.ResetAsking(); }
EMSCRIPTEN_KEEPALIVE void ranvel_quit() { game.Quit(); }
EMSCRIPTEN_KEEPALIVE void ranvel_quit_asking() { game.QuitAsking(); }
EMSCRIPTEN_KEEPALIVE void ranvel_set_hints(int on) { game.SetHints(on != 0); }
EMSCRIPTEN_KEEPALIVE void ranvel_set_level(int level) { game.SetLevel(level); }
EMSCRIPTEN_KEEPALIVE void ranvel_pointer_over_board(int square) { game.PointerOverBoard(square); }
EMSCRIPTEN_KEEPALIVE void ranvel_pointer_over_background() { game.PointerOverBackground(); }
EMSCRIPTEN_KEEPALIVE void ranvel_demo() { view.Demo(); }

// A square's words for screen readers, and the keyboard's focus frame on it
// ("solid" or "dashed"), as the window has them.
EMSCRIPTEN_KEEPALIVE const char* ranvel_describe_square(int square) {
  static std::string words;
  words = present::DescribeSquare(square, view.screen().square(square), game.UserMayPlace(square));
  return words.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* ranvel_focus_frame(int square) {
  return present::FocusFrameName(present::FocusFrameOf(true, game.UserMayPlace(square)));
}

EMSCRIPTEN_KEEPALIVE void ranvel_save_log() {
  game.SaveLog();
  DownloadIfWritten(kSavedLog, "ranvel.log");
}

EMSCRIPTEN_KEEPALIVE void ranvel_load_log() {
  game.LoadLog();
  unlink(kPickedLog);
}

// --- the weight editor (present/tablescreen.h) ---

// The text of cell index (r * 8 + c), UTF-8, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* ranvel_table_cell(int index) {
  return table.Cell(index % 8, index / 8).c_str();
}

// The user changed cell (c, r) to text: it and its images take it.
EMSCRIPTEN_KEEPALIVE void ranvel_table_edit(int c, int r, const char* text) {
  table.Edit(c, r, text);
}

// What is kept of typed going into a cell between before and after.
EMSCRIPTEN_KEEPALIVE const char* ranvel_table_keep_typed(const char* typed, const char* before,
                                                         const char* after) {
  static std::string kept;
  kept = present::KeepTyped(typed, before, after);
  return kept.c_str();
}

EMSCRIPTEN_KEEPALIVE void ranvel_table_fill() { table.Fill(); }                 // ﾘｾｯﾄ
EMSCRIPTEN_KEEPALIVE void ranvel_table_set() { table.Set(); }                   // ｾｯﾄ
EMSCRIPTEN_KEEPALIVE void ranvel_table_use_defaults() { table.UseDefaults(); }  // 初期値

EMSCRIPTEN_KEEPALIVE void ranvel_table_load() {
  table.Load();
  unlink(kPickedTable);
}

EMSCRIPTEN_KEEPALIVE void ranvel_table_save() {
  table.Save();
  DownloadIfWritten(kSavedTable, "ranvel.tbl");
}

}  // extern "C"
