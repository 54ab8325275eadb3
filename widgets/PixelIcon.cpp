/*
 * Adds unsmoothed enlargements to the icon beside the original picture.
 */
#include "widgets/PixelIcon.h"

QIcon PixelIcon(const QPixmap& picture) {
  QIcon icon(picture);
  for (int scale = 2; scale <= 3; ++scale) {
    QPixmap enlarged =
        picture.scaled(picture.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // Keeps the logical size: 32 pixels at ratio 2 count as 16.
    enlarged.setDevicePixelRatio(scale);
    icon.addPixmap(enlarged);
  }
  return icon;
}
