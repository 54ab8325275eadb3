// The faces every text of the program's windows is drawn with.
#pragma once

#include <QFont>
#include <QStringList>

// The face the windows ask for: the first of "ＭＳ Ｐゴシック" and the
// Japanese faces that stand in for it (the proportional ones, like that
// face, before the fixed-width ones) that this system has. A character the
// face lacks is drawn in a face the system's font configuration offers for
// it. On a system with none of them, the whole list, so that the font
// configuration's own stand-ins for those names apply.
QStringList JapaneseFontFamilies();

// A font of that face with a character height of pixelSize pixels.
QFont JapaneseFont(int pixelSize, bool bold = false, bool italic = false);
