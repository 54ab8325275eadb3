// Pixel pictures compiled into the program as XPM arrays.
#pragma once

#include <QImage>

// The picture of an XPM array, read by the toolkit's XPM reader, as ARGB32
// premultiplied (the form the board's canvas and the icons are drawn from).
QImage XpmPicture(const char* const* xpm);
