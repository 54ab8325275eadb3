// Column letters and row numbers beside a grid of cells.
#pragma once

#include <QLabel>

// A label whose blank-separated words stand one per cell of a grid: across
// the columns (the letters above a board) or down the rows (the numbers
// beside it), each centred in its cell, so that they line up with the grid
// in every face, whatever spacing the text itself has. text() keeps the text
// as it was given, blanks included. The background is the label's own
// (autoFillBackground and the palette's Window colour).
class CellLabel : public QLabel {
  Q_OBJECT

 public:
  // Where the cells lie along the label: cell i starts first + i * pitch
  // pixels from the label's left (or top) edge and is extent pixels long.
  // A grid that draws a line between its cells has an extent one less than
  // its pitch.
  struct Cells {
    int first = 0;
    int pitch = 0;
    int extent = 0;
  };

  CellLabel(const QString& text, Qt::Orientation orientation, Cells cells,
            QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Qt::Orientation orientation_;
  Cells cells_;
};
