/*
 * Decodes an XPM array and converts it; a null image stays null.
 */
#include "widgets/XpmPicture.h"

QImage XpmPicture(const char* const* xpm) {
  return QImage(xpm).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
