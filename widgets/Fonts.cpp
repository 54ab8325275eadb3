#include "widgets/Fonts.h"

#include <QFontDatabase>

namespace {

// Every face the windows would like, in order of preference.
QStringList WantedFamilies() {
  return {QStringLiteral("ＭＳ Ｐゴシック"),  QStringLiteral("MS PGothic"),
          QStringLiteral("VL PGothic"),       QStringLiteral("IPAPGothic"),
          QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL Gothic"),
          QStringLiteral("IPAGothic")};
}

}  // namespace

QStringList JapaneseFontFamilies() {
  // One installed face rather than the list: for a font of several faces
  // the toolkit sorts every installed face by closeness to each of them
  // before anything is drawn, which was a fifth of the work before the
  // main window first showed. With one face, that search happens only
  // when a character is missing from it.
  static const QStringList families = [] {
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : WantedFamilies())
      if (installed.contains(family, Qt::CaseInsensitive)) return QStringList{family};
    return WantedFamilies();
  }();
  return families;
}

QFont JapaneseFont(int pixelSize, bool bold, bool italic) {
  QFont font;
  font.setFamilies(JapaneseFontFamilies());
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}
