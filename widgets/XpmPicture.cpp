#include "widgets/XpmPicture.h"

#include <cstdio>
#include <cstring>

namespace {

QImage GeneralReader(const char* const* xpm) {
  return QImage(xpm).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// "#RRGGBB" as an opaque colour, or "None" as transparent; false for any
// other colour value.
bool ParseColour(const char* value, QRgb& out) {
  if (std::strcmp(value, "None") == 0) {
    out = 0;
    return true;
  }
  if (value[0] != '#' || std::strlen(value) != 7) return false;
  QRgb rgb = 0;
  for (int i = 1; i < 7; ++i) {
    const char c = value[i];
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return false;
    rgb = rgb << 4 | static_cast<QRgb>(digit);
  }
  out = 0xFF000000u | rgb;
  return true;
}

}  // namespace

QImage XpmPicture(const char* const* xpm) {
  int width = 0, height = 0, colours = 0, perPixel = 0;
  if (std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &perPixel) != 4 ||
      perPixel != 1 || width <= 0 || height <= 0 || colours <= 0 || colours > 256)
    return GeneralReader(xpm);
  QRgb table[256] = {};
  bool known[256] = {};
  for (int i = 0; i < colours; ++i) {
    // "<character> c <colour>"
    const char* line = xpm[1 + i];
    if (line[0] == '\0' || std::strncmp(line + 1, " c ", 3) != 0) return GeneralReader(xpm);
    const auto key = static_cast<unsigned char>(line[0]);
    if (!ParseColour(line + 4, table[key])) return GeneralReader(xpm);
    known[key] = true;
  }
  QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < height; ++y) {
    const char* row = xpm[1 + colours + y];
    auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < width; ++x) {
      // A short row ends at its terminating zero, which is never a key.
      const auto key = static_cast<unsigned char>(row[x]);
      if (key == 0 || !known[key]) return GeneralReader(xpm);
      out[x] = table[key];
    }
  }
  return picture;
}
