// The faces every text of the program's windows is drawn with.
#pragma once

#include <QFont>
#include <QStringList>

// "ＭＳ Ｐゴシック" first, then the Japanese faces of this system, the
// proportional ones (like that face) before the fixed-width ones; each
// character is drawn in the first face that has it.
QStringList JapaneseFontFamilies();

// A font of those faces with a character height of pixelSize pixels.
QFont JapaneseFont(int pixelSize, bool bold = false, bool italic = false);
