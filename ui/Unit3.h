// The weight table editor "初段の評価値表": an 8 x 8 grid that shows the live
// level 2 weight table of the game and edits it in place. Every edit is copied
// at once into all cells that the eight symmetries of the board map the
// edited cell to. The editor keeps no copy of the weights: it reads the
// game's table, and "ｾｯﾄ", "初期値", a file load and a save of numbers not
// yet set hand the game a new one.
#pragma once

#include <QString>
#include <QWidget>

#include "widgets/FileDialogs.h"

class CellLabel;
class Game;
class QEvent;
class QPushButton;
class QTableWidget;
class QToolButton;

class TForm3 : public QWidget {
  Q_OBJECT

 public:
  // game must outlive the window. The grid is filled from the game's weights
  // at once, so they must be set before the editor is built.
  explicit TForm3(Game& game, QWidget* parent = nullptr);
  ~TForm3() override;

  // Text of grid cell (column c, row r); c is the board column A..H, r the
  // board row 1..8.
  QString Cell(int c, int r) const;
  void SetCell(int c, int r, const QString& text);

  // Sets every cell to the decimal form of its weight. Does not mirror.
  void FillWeightGrid();

  // The character filter of the grid and its in-place editor: key is kept
  // only if it is a digit, backspace or DEL, or a minus sign where it would
  // begin the cell's number (atStart), and becomes the null character
  // otherwise (other signs, spaces, letters, Enter, Tab, Escape, control
  // characters and everything beyond ASCII, full-width digits and half-width
  // katakana included).
  static void StringGrid1KeyPress(QChar& key, bool atStart = false);

  // The mirror rule, run whenever the user changes the text of cell (c, r)
  // and again when editing of the cell ends: value goes into every image of
  // the cell under the board's symmetries (8 cells, or 4 on a diagonal).
  // The cell itself already holds value.
  void StringGrid1SetEditText(int c, int r, const QString& value);

  void Button1Click();       // "ｾｯﾄ": store the grid into the weights
  void Button2Click();       // "ﾘｾｯﾄ": discard unstored edits
  void Button3Click();       // "初期値": back to the built-in table
  void SpeedButton1Click();  // load a .tbl file
  void SpeedButton2Click();  // save the table the grid shows to a .tbl file

  CellLabel* Label3;
  CellLabel* Label5;
  QToolButton* SpeedButton1;
  QToolButton* SpeedButton2;
  QTableWidget* StringGrid1;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button3;

 protected:
  // OpenDialog1 and SaveDialog1: the chosen path, or an empty text when the
  // user cancelled.
  virtual QString AskOpenPath();
  virtual QString AskSavePath();

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class WeightCellDelegate;

  // Runs the character filter over what a key press or an input method
  // commit would type into target. Returns true when the event is used up.
  bool FilterTyping(QObject* target, QEvent* event);
  void ShowError(const QString& text);
  // Reads the 64 cell texts into weights in index order. Returns the index of
  // the first text that is not a 32-bit decimal integer, the weights before
  // it read and the rest untouched, or -1 when all 64 were read.
  int ReadGrid(int weights[64]) const;
  // Whether to set the numbers the grid shows and save them.
  bool AskSetBeforeSave();

  Game& game_;
  // OpenDialog1 and SaveDialog1 of the weight tables, with their folder.
  FileKind tableFiles_{QStringLiteral("評価表(*.tbl)"), QStringLiteral("tbl")};
};
