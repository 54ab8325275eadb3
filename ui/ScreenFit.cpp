#include "ui/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace {

// Room a window manager's frame takes around a window, in layout pixels at
// a scale of 1: borders and a title bar. The real frame is known only once
// the window is shown; this is a generous stand-in for choosing a scale.
constexpr QSize kFrameAllowance{16, 48};

// The largest whole scale, at most desktopScale, at which a window of
// layout pixels, with a frame of kFrameAllowance at the desktop's scale,
// fits in available (device pixels); 1 when it fits at no scale.
int LargestFittingScale(QSize layout, QSize available, int desktopScale) {
  const QSize frame = kFrameAllowance * desktopScale;
  for (int scale = desktopScale; scale > 1; --scale) {
    const QSize whole = layout * scale + frame;
    if (whole.width() <= available.width() && whole.height() <= available.height()) return scale;
  }
  return 1;
}

}  // namespace

double ScaleFactorToFit(QSize layout) {
  if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) return 1;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 1;
  // The rounding policy makes the desktop's scale a whole number.
  const int desktopScale = std::max(1, static_cast<int>(std::lround(screen->devicePixelRatio())));
  if (desktopScale == 1) return 1;
  const QSize available = screen->availableGeometry().size() * desktopScale;
  const int scale = LargestFittingScale(layout, available, desktopScale);
  return static_cast<double>(scale) / desktopScale;
}
