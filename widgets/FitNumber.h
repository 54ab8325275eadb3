// Numbers drawn in a small fixed space: a board square, a grid cell.
#pragma once

#include <QFont>
#include <QString>

struct FittedNumber {
  QString text;
  QFont font;
};

// The text and font that show value within width pixels, starting from
// font: the number in full at the largest pixel size from font's own down to
// minPixels that fits; failing that, counted in 万, 億 or 兆 (the units
// large numbers are read in), rounded toward zero, the finest unit that fits
// at any of those sizes; failing all, the coarsest unit at minPixels.
FittedNumber FitNumber(long long value, const QFont& font, int width, int minPixels);
