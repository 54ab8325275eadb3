#include "widgets/Fonts.h"

QStringList JapaneseFontFamilies() {
  return {QStringLiteral("ＭＳ Ｐゴシック"),  QStringLiteral("MS PGothic"),
          QStringLiteral("VL PGothic"),       QStringLiteral("IPAPGothic"),
          QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL Gothic"),
          QStringLiteral("IPAGothic")};
}

QFont JapaneseFont(int pixelSize, bool bold, bool italic) {
  QFont font;
  font.setFamilies(JapaneseFontFamilies());
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}
