#include "widgets/FitNumber.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>

namespace {

// The text of value counted in unit (10^4, 10^8 or 10^12) with its name.
QString Counted(long long value, long long unit, QChar name) {
  return QString::number(value / unit) + name;
}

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

FittedNumber FitNumber(long long value, const QFont& font, int width, int minPixels) {
  QStringList candidates = {QString::number(value)};
  const unsigned long long size = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
  const struct {
    long long unit;
    char16_t name;
  } units[] = {{10000LL, u'万'}, {100000000LL, u'億'}, {1000000000000LL, u'兆'}};
  for (const auto& u : units)
    if (size >= static_cast<unsigned long long>(u.unit))
      candidates << Counted(value, u.unit, QChar(u.name));
  FittedNumber fitted{candidates.last(), font};
  for (const QString& text : candidates) {
    QFont tried = font;
    if (Shrink(text, tried, width, minPixels)) return {text, tried};
    fitted = {text, tried};
  }
  return fitted;
}
