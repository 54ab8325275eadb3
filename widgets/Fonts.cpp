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
  // Only the faces this system has: a missing face is skipped when text is
  // drawn anyway, but asking for it first makes the toolkit sort every
  // installed face for a stand-in, several times before the first paint.
  static const QStringList families = [] {
    const QStringList installed = QFontDatabase::families();
    QStringList present;
    for (const QString& family : WantedFamilies())
      if (installed.contains(family, Qt::CaseInsensitive)) present << family;
    return present.isEmpty() ? WantedFamilies() : present;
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
