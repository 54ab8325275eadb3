// The weight-table screen "初段の評価値表": an 8 x 8 grid of texts that shows
// the game's level 2 weight table and edits it in place, with the rules and
// words of its buttons. Every edit is copied at once into all cells that the
// eight symmetries of the board map the edited cell to. The screen keeps no
// copy of the weights: it reads the game's table, and "ｾｯﾄ", "初期値", a
// file load and a save of numbers not yet set hand the game a new one.
//
// A front end shows the cells, passes the user's edits and clicks to the
// verbs, and answers the screen's questions through TableDialogs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/ports.h"

class Game;

namespace present {

// What the weight-table screen asks of its front end: message boxes and the
// two file dialogs. Each call returns once the user has answered.
class TableDialogs {
 public:
  virtual ~TableDialogs() = default;
  // Shows words (an error) until the user closes the box.
  virtual void Tell(const PromptWords& words) = 0;
  // Asks words, a question with Yes (the default) and No; true for Yes.
  virtual bool Ask(const PromptWords& words) = 0;
  // The path of a .tbl file to read or to write, or an empty text when the
  // user cancelled.
  virtual std::string ChooseTableToOpen() = 0;
  virtual std::string ChooseTableToSave() = 0;
};

// Reads text as a decimal integer in the 32-bit signed range: an optional
// sign and ASCII digits, with ASCII white space around them allowed. Returns
// false, value untouched, for anything else (an empty text, a lone sign,
// letters, full-width digits, a value out of range).
bool ReadCellValue(std::string_view text, int* value);

// Whether ch is kept when typed into a cell: a digit, backspace or DEL, or a
// minus sign where it would begin the cell's number (atStart). Everything
// else is dropped: other signs, spaces, letters, Enter, Tab, Escape, other
// control characters and all beyond ASCII, full-width digits included.
bool KeepsTyped(char32_t ch, bool atStart);

// What is left of typed (UTF-8) by KeepsTyped when it is typed into a cell
// between before, the text in front of the cursor, and after, the text
// behind it (or behind the selection it replaces). A minus sign begins the
// number only as the first character kept, with nothing before it and no
// minus sign after it.
std::string KeepTyped(std::string_view typed, std::string_view before, std::string_view after);

class TableScreen {
 public:
  // game and dialogs must outlive the screen. The cells start empty: Fill
  // shows the game's table.
  TableScreen(Game& game, TableDialogs& dialogs);

  // The text of cell (c, r): c is the board column A..H (0..7), r the board
  // row 1..8 (0..7).
  const std::string& Cell(int c, int r) const { return cells_[r * 8 + c]; }
  // Sets one cell, as the program does: nothing is mirrored.
  void SetCell(int c, int r, std::string_view text);

  // The user changed the text of cell (c, r) to text: the cell and every
  // image of it under the board's symmetries (8 cells, or 4 on a diagonal)
  // take it. Returns the cells whose text changed (index r * 8 + c), the
  // edited one first and its images in a fixed order.
  std::vector<int> Edit(int c, int r, std::string_view text);

  // Every cell the decimal form of its weight; nothing is mirrored. Also
  // "ﾘｾｯﾄ": unset edits are dropped.
  void Fill();

  // "ｾｯﾄ": stores the cells into the game's table in index order (A1, B1,
  // ..., H8). At a cell that is not a 32-bit integer it stops: the cells
  // before it are stored, the rest keep their weights, and the user is told.
  // Once all are stored the hints show the new values.
  void Set();

  // "初期値": the built-in table, shown in the grid and the hints.
  void UseDefaults();

  // Loads a .tbl file the user picks: the whole table or nothing. A file
  // that was refused (not a table, a value that is not an integer, ...)
  // says why; one that can't be opened is passed over in silence. Either
  // way a failed load leaves the weights and the grid, unset edits
  // included, as they are. The hints keep their numbers until shown again.
  void Load();

  // Saves the table the grid shows to a .tbl file the user picks. A grid
  // with a cell that is not a 32-bit integer is refused before anything is
  // asked. While the grid shows numbers "ｾｯﾄ" has not stored, the user is
  // asked to set them first, and they are set only together with the save;
  // otherwise the file would hold a table the pupil no longer sees.
  void Save();

 private:
  // Reads the cells into weights in index order. Returns the index of the
  // first cell that is not a 32-bit integer, the weights before it read and
  // the rest untouched, or -1 when all 64 were read.
  int ReadCells(int weights[64]) const;
  bool SetCellText(int index, std::string_view text);

  Game& game_;
  TableDialogs& dialogs_;
  std::string cells_[64];
};

}  // namespace present
