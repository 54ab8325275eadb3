// Numbers drawn in a small fixed space: a board square, a grid cell.
#pragma once

#include <QFont>
#include <QString>
#include <string>
#include <vector>

struct FittedNumber {
  QString text;
  QFont font;
};

// The text and font that show a number within width pixels, starting from
// font. texts are the number's texts, finest first (UTF-8; in full, then
// counted in larger units): the first that fits at the largest pixel size
// from font's own down to minPixels; failing all, the last at minPixels.
// texts must not be empty.
FittedNumber FitNumber(const std::vector<std::string>& texts, const QFont& font, int width,
                       int minPixels);
