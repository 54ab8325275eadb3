// The scale the windows are shown at: the desktop's, unless the main window
// would then run off the screen.
#pragma once

#include <QSize>

// Room a window manager's frame takes around a window, in layout pixels at
// a scale of 1: borders and a title bar. The real frame is known only once
// the window is shown; this is a generous stand-in for choosing a scale.
inline constexpr QSize kFrameAllowance{16, 48};

// The largest whole scale, at most desktopScale, at which a window of
// layout pixels, with a frame of kFrameAllowance at the desktop's scale,
// fits in available (device pixels); 1 when it fits at no scale.
// Preconditions: desktopScale >= 1.
int LargestFittingScale(QSize layout, QSize available, int desktopScale);

// For the running application: the factor to set as QT_SCALE_FACTOR, before
// the application object is built anew, that brings the primary screen's
// scale down to LargestFittingScale for a window of layout pixels. 1 when
// the window fits at the desktop's scale, when the screen is unknown, and
// when a scale was asked for with QT_SCALE_FACTOR (it is kept as asked).
double ScaleFactorToFit(QSize layout);
