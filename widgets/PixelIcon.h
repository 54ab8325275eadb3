// Button glyphs drawn pixel by pixel.
#pragma once

#include <QIcon>
#include <QPixmap>

// An icon of a pixel picture at its natural size, which a screen scaled 2
// or 3 times shows enlarged pixel for pixel (each pixel a square of 2 x 2
// or 3 x 3), where the toolkit would smooth it into a blur.
QIcon PixelIcon(const QPixmap& picture);
