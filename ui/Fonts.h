// The faces every text of the program's windows is drawn with. Header-only,
// so the main window and the secondary windows share one list without one
// window library linking the other.
#pragma once

#include <QFont>
#include <QStringList>

// "ＭＳ Ｐゴシック" first, then the Japanese faces of this system, the
// proportional ones (like that face) before the fixed-width ones; each
// character is drawn in the first face that has it.
inline QStringList JapaneseFontFamilies() {
  return {QStringLiteral("ＭＳ Ｐゴシック"),  QStringLiteral("MS PGothic"),
          QStringLiteral("VL PGothic"),       QStringLiteral("IPAPGothic"),
          QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL Gothic"),
          QStringLiteral("IPAGothic")};
}

// A font of those faces with a character height of pixelSize pixels.
inline QFont JapaneseFont(int pixelSize, bool bold = false, bool italic = false) {
  QFont font;
  font.setFamilies(JapaneseFontFamilies());
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}
