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

#include <algorithm>
#include <string>

#include "ai/choose.h"
#include "ai/random.h"
#include "ai/weights.h"
#include "game/game.h"
#include "game/ports.h"
#include "game/weightsfile.h"
#include "rules/board.h"

// --- the page's side (web/app.js, Module.view) ---

// clang-format off
EM_JS(void, js_put_picture, (int square, int piece), { Module.view.putPicture(square, piece); });
EM_JS(void, js_hint_number, (int square, const char* value), {
  Module.view.hintNumber(square, UTF8ToString(value));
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
EM_JS(void, js_demo_frame, (int piece), { Module.view.demoFrame(piece); });
EM_JS(int, js_anim_interval, (), { return Module.view.animInterval(); });
EM_JS(int, js_hurried, (), { return Module.view.hurried() ? 1 : 0; });
EM_JS(void, js_download, (const char* path, const char* name), {
  Module.view.download(UTF8ToString(path), UTF8ToString(name));
});
EM_JS(void, js_show_error, (const char* text), { Module.view.showError(UTF8ToString(text)); });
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

// The pictures of the board, in the order of the page's picture set.
enum class Piece { green, white, black, wb, bw, h, w, b };

// The board's place in the window and its cell size, in layout pixels, and
// the home of the computer's colour picture (Image3), which slides.
constexpr int kBoardLeft = 16, kBoardTop = 48, kCell = 25;
constexpr int kSlideHomeX = 136, kSlideHomeY = 8;

constexpr char kPickedLog[] = "/picked/game.log";
constexpr char kPickedTable[] = "/picked/table.tbl";
constexpr char kSavedLog[] = "/save/ranvel.log";
constexpr char kSavedTable[] = "/save/ranvel.tbl";

class PageView final : public GameView {
 public:
  void GameCleared() override { js_demo_frame(static_cast<int>(Piece::black)); }

  void SquareShown(int square, SquareLook look) override {
    static constexpr Piece kLooks[] = {Piece::green, Piece::white, Piece::black, Piece::h};
    Put(square, kLooks[static_cast<int>(look)]);
  }

  void DiscPlaced(int square, int colour, Mover by) override {
    if (by == Mover::User) {
      DrawCell(square, colour);
    } else {
      // The computer's disc slides in from its colour picture and turns over
      // four times where it lands.
      SlidePiece(square);
      for (int i = 0; i < 4; ++i) DrawCell(square, colour);
    }
    Click();
  }

  void DiscTurned(int square, int colour) override {
    DrawCell(square, colour);
    Click();
  }

  void DiscTakenBack(int square) override { DrawCell(square, Empty); }
  void DiscTurnedBack(int square, int colour) override { DrawCell(square, colour); }

  void MoveValueShown(int square, long long value) override {
    js_hint_number(square, std::to_string(value).c_str());
  }

  void ComputerChoiceShown(int square) override { js_choice_circle(square); }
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
    switch (js_ask(words.text.c_str(), words.caption.c_str(), static_cast<int>(words.kind))) {
      case 1:
        return Answer::Yes;
      case 2:
        return Answer::No;
      default:
        return Answer::Ok;
    }
  }

  std::string ChooseLogToSave() override { return kSavedLog; }

  std::string ChooseLogToOpen() override {
    return js_pick_file(".log", kPickedLog) ? kPickedLog : std::string();
  }

  // The animation panel's demonstration: three turns of the demo disc at the
  // slider's interval, read at every wait.
  void Demo() {
    for (int i = 0; i < 3; ++i) {
      for (Piece frame : {Piece::bw, Piece::wb, Piece::white}) {
        js_demo_frame(static_cast<int>(frame));
        js_wait(js_anim_interval());
      }
    }
    js_demo_frame(static_cast<int>(Piece::black));
  }

 private:
  void Put(int square, Piece piece) { js_put_picture(square, static_cast<int>(piece)); }

  // A loaded log replays while the turn state is Starting; a key or click
  // during the replay hurries it: the rest is shown without animation or
  // clicks.
  bool Hurried() const { return turnState_ == TurnState::Starting && js_hurried(); }

  void Hold(int ms) {
    if (!Hurried()) js_wait(ms);
  }

  void Click() {
    if (!Hurried()) js_click();
  }

  // The cell as colour: the plain cell for Empty, the two flip frames then
  // the disc for White or Black with 50 ms between frames.
  void DrawCell(int square, int colour) {
    if (colour != White && colour != Black) {
      if (colour == Empty) Put(square, Piece::green);
      return;
    }
    const Piece first = colour == White ? Piece::bw : Piece::wb;
    const Piece second = colour == White ? Piece::wb : Piece::bw;
    const Piece disc = colour == White ? Piece::white : Piece::black;
    if (Hurried()) {
      Put(square, disc);
      return;
    }
    Put(square, first);
    Hold(50);
    Put(square, second);
    Hold(50);
    Put(square, disc);
  }

  // Image3 from its home toward the square's cell in 20 whole steps, which
  // end short of the cell by the remainder of the division, and back home.
  void SlidePiece(int square) {
    if (Hurried()) return;
    const int tx = kBoardLeft + Column(square) * kCell;
    const int ty = kBoardTop + Row(square) * kCell;
    const int dx = (tx - kSlideHomeX) / 20;
    const int dy = (ty - kSlideHomeY) / 20;
    for (int i = 1; i <= 20 && !Hurried(); ++i) {
      js_slide_to(kSlideHomeX + dx * i, kSlideHomeY + dy * i);
      Hold(10);
    }
    js_slide_to(kSlideHomeX, kSlideHomeY);
  }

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
int tableBuffer[64];

}  // namespace

// --- the verbs the page calls ---

extern "C" {

EMSCRIPTEN_KEEPALIVE void ranvel_init() {
  mkdir("/picked", 0755);
  mkdir("/save", 0755);
  game.UseDefaultWeights();
  game.SetLevel(0);
  game.NewGame();
}

EMSCRIPTEN_KEEPALIVE int ranvel_level_count() { return LevelCount; }
EMSCRIPTEN_KEEPALIVE const char* ranvel_level_name(int level) { return kLevelNames[level]; }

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
EMSCRIPTEN_KEEPALIVE int ranvel_user_may_place(int square) { return game.UserMayPlace(square); }
EMSCRIPTEN_KEEPALIVE void ranvel_demo() { view.Demo(); }

EMSCRIPTEN_KEEPALIVE void ranvel_save_log() {
  game.SaveLog();
  DownloadIfWritten(kSavedLog, "ranvel.log");
}

EMSCRIPTEN_KEEPALIVE void ranvel_load_log() {
  game.LoadLog();
  unlink(kPickedLog);
}

// --- the weight editor ---

// The game's level 2 table, and a buffer of 64 values the page fills before
// ranvel_set_weights or ranvel_save_table.
EMSCRIPTEN_KEEPALIVE const int* ranvel_weights() { return game.Weights(); }
EMSCRIPTEN_KEEPALIVE int* ranvel_table_buffer() { return tableBuffer; }

EMSCRIPTEN_KEEPALIVE void ranvel_set_weights() { game.SetWeights(tableBuffer); }
EMSCRIPTEN_KEEPALIVE void ranvel_use_default_weights() { game.UseDefaultWeights(); }
EMSCRIPTEN_KEEPALIVE void ranvel_refresh_hints() { game.RefreshHintsForWeights(); }

// Asks for a .tbl file and loads it into the game's table whole or not at
// all. Returns 1 when loaded; a refused file is shown as an error, one that
// could not be opened is passed over in silence.
EMSCRIPTEN_KEEPALIVE int ranvel_load_table() {
  if (!js_pick_file(".tbl", kPickedTable)) return 0;
  int weights[64];
  std::copy(game.Weights(), game.Weights() + 64, weights);
  std::string reason;
  const bool loaded = LoadWeightsFile(kPickedTable, weights, &reason);
  unlink(kPickedTable);
  if (!loaded) {
    if (!reason.empty()) js_show_error(("評価表を読み込めませんでした。\n" + reason).c_str());
    return 0;
  }
  game.SetWeights(weights);
  return 1;
}

// Saves the game's table as a download.
EMSCRIPTEN_KEEPALIVE void ranvel_save_table() {
  std::string reason;
  if (!SaveWeightsFile(kSavedTable, game.Weights(), &reason)) {
    js_show_error(("評価表を保存できませんでした。\n" + reason).c_str());
    return;
  }
  DownloadIfWritten(kSavedTable, "ranvel.tbl");
}

}  // extern "C"
