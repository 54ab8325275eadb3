#include "widgets/FitNumber.h"

#include <QFontInfo>
#include <QFontMetrics>

namespace {

// font at the largest pixel size from its own down to minPixels at which
// text is at most width wide; false when none is.
bool Shrink(const QString& text, QFont& font, int width, int minPixels) {
  int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
  for (; pixels >= minPixels; --pixels) {
    font.setPixelSize(pixels);
    if (QFontMetrics(font).horizontalAdvance(text) <= width) return true;
  }
  font.setPixelSize(minPixels);
  return false;
}

}  // namespace

FittedNumber FitNumber(const std::vector<std::string>& texts, const QFont& font, int width,
                       int minPixels) {
  FittedNumber fitted{QString::fromStdString(texts.back()), font};
  for (const std::string& utf8 : texts) {
    const QString text = QString::fromStdString(utf8);
    QFont tried = font;
    if (Shrink(text, tried, width, minPixels)) return {text, tried};
    fitted = {text, tried};
  }
  return fitted;
}
