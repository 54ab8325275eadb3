// How the board view makes an animation frame visible and then holds it.
#pragma once

#include <QThread>
#include <QWidget>

// Every repaint and wait of the animations goes through one Pacer, so that a
// test can record the frames and the waits without sleeping. This base class
// is the real thing: the window uses it as it is.
class Pacer {
 public:
  virtual ~Pacer() = default;

  // Paints widget (and what lies beneath it) before returning, so the frame
  // is on the screen before the wait that follows. update() would only show
  // the last frame once the handler returns.
  virtual void Repaint(QWidget* widget) { widget->repaint(); }

  // Blocks the user-interface thread for ms milliseconds.
  virtual void Wait(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }
};
