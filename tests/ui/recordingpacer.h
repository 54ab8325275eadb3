// A Pacer that records every frame and wait of an animation instead of
// sleeping: each repaint still paints, and the widget's pixels and position
// are kept as they were at that moment.
#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <functional>

#include "ui/Pacer.h"

class RecordingPacer : public Pacer {
 public:
  struct Frame {
    QWidget* widget;
    QPoint pos;
    QImage pixels;
  };

  void Repaint(QWidget* widget) override {
    Pacer::Repaint(widget);
    frames.append({widget, widget->pos(), widget->grab().toImage()});
  }
  void Wait(int ms) override {
    waits.append(ms);
    if (onWait) onWait(static_cast<int>(waits.size()));
  }
  void Clear() {
    frames.clear();
    waits.clear();
  }

  QList<Frame> frames;
  QList<int> waits;
  std::function<void(int waitCount)> onWait;  // runs after each recorded wait
};
