// The main window's controls as one table: where each lies, its caption and
// tooltip, its shortcut key and what screen readers are told about it. The
// window (ui/Unit1.cpp, ui/KeyboardPlay.cpp, ui/Accessibility.cpp) builds its
// controls from it, and the build writes it into the page's layout.js
// (LayoutJson, web/pagedata.cpp) instead of the page keeping a copy.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "game/ports.h"

namespace present {

// A control's place in its parent, in layout pixels.
struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct Control {
  const char* name;    // the window's object name and the page's element id
  const char* parent;  // "Form1" (the window itself) or the group it lies in
  Rect geometry;
  const char* text = "";     // caption, title or label text; "" for none
  const char* tooltip = "";  // "" when the caption says it
  // The shortcut key in portable text ("S", "Ctrl+Q", "F1"); "" for none.
  const char* key = "";
  // The key asks before it ends a game in progress instead of clicking the
  // control (the control itself acts at once).
  bool keyAsks = false;
  // The screen readers' name; nullptr when the control's own text is its
  // name (a text that changes during a game, such as a disc count).
  const char* accessibleName = nullptr;
  const char* description = "";
  // False for the window's controls that the page leaves out (the row says
  // why).
  bool onPage = true;
};

// Every control of the main window, the window itself first, each parent
// before the controls inside it.
std::span<const Control> MainWindowControls();

// The row of the control named name; std::out_of_range when the table has
// none.
const Control& MainControl(std::string_view name);

// The tooltip a control shows: its tooltip; with a key, its tooltip or
// caption followed by the key in parentheses ("ログのロード (Ctrl+O)",
// "開始 (S)").
std::string ToolTipOf(const Control& control);

// How the window shows each turn state: the turn marker's left edge (its
// top stays 8) and whether the game's buttons (パス, 待った, リセット) or
// 開始 alone can be clicked.
struct TurnLook {
  int markerLeft;
  bool gameButtons;
};
TurnLook TurnLookOf(TurnState state);

// The table and the turn looks as a JSON object for the page:
// {"controls": [{"name": ..., "parent": ..., "geometry": [x, y, w, h],
// "text", "tooltip" (as shown: ToolTipOf), "key", "keyAsks",
// "accessibleName" (null: its own text), "description", "onPage"}, ...],
// "turnLooks": {"<TurnState value>": {"markerLeft", "gameButtons"}}}.
std::string LayoutJson();

}  // namespace present
