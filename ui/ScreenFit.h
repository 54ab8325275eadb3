// The scale the windows are shown at: the desktop's, unless the main window
// would then run off the screen.
#pragma once

#include <QSize>

// For the running application: the factor to set as QT_SCALE_FACTOR, before
// the application object is built anew, that brings the primary screen's
// scale down to the largest whole scale at which a window of layout pixels,
// with its frame, fits the screen's free area (else 1). 1 when the window
// fits at the desktop's scale, when the screen is unknown, and when a scale
// was asked for with QT_SCALE_FACTOR (it is kept as asked).
double ScaleFactorToFit(QSize layout);
