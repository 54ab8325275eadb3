// The weight table editor "初段の評価値表": the window of the weight-table
// screen (present/tablescreen.h), which holds the grid's texts and every rule
// and word of the editor. The window shows the screen's cells in a table
// widget, passes the user's edits and clicks to it, and answers its
// questions with message boxes and file dialogs.
#pragma once

#include <QString>
#include <QWidget>

#include "present/tablescreen.h"
#include "widgets/FileDialogs.h"

class CellLabel;
class Game;
class QEvent;
class QPushButton;
class QTableWidget;
class QToolButton;

class TForm3 : public QWidget, private present::TableDialogs {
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

  // The character filter of the grid and its in-place editor
  // (present::KeepsTyped): key becomes the null character unless it is kept.
  static void StringGrid1KeyPress(QChar& key, bool atStart = false);

  // The mirror rule (present::TableScreen::Edit), run whenever the user
  // changes the text of cell (c, r) and again when editing of the cell ends:
  // value goes into the cell and every image of it under the board's
  // symmetries.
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
  // The screen's text of cell (c, r), or of all cells, into the table
  // widget.
  void ShowCell(int c, int r);
  void ShowCells();

  // The screen's questions: message boxes owned by this window, and its
  // two file dialogs.
  void Tell(const PromptWords& words) override;
  bool Ask(const PromptWords& words) override;
  std::string ChooseTableToOpen() override;
  std::string ChooseTableToSave() override;

  present::TableScreen screen_;
  // OpenDialog1 and SaveDialog1 of the weight tables, with their folder.
  FileKind tableFiles_{QStringLiteral("評価表(*.tbl)"), QStringLiteral("tbl")};
};
