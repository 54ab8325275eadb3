// Pixel pictures compiled into the program as XPM arrays.
#pragma once

#include <QImage>

// The picture of an XPM array, as ARGB32 premultiplied. The form the
// program's own pictures are written in (one character per pixel, each
// colour "#RRGGBB" or "None") is read here directly, at a small part of the
// cost of the toolkit's general reader; any other form goes to that reader.
QImage XpmPicture(const char* const* xpm);
