// Looks up a control of a window by its object name (the control's name in
// the window layout). A missing control ends the test program at once: every
// later check on it would be meaningless.
#pragma once

#include <QLatin1String>
#include <QWidget>
#include <QtGlobal>

template <typename T = QWidget>
T* FindControl(const QWidget* window, const char* name) {
  T* w = window->findChild<T*>(QLatin1String(name));
  if (!w) qFatal("no control %s", name);
  return w;
}
