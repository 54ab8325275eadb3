#include "ui/Controls.h"

#include <QMouseEvent>
#include <QPainter>

// --- TShape ---

TShape::TShape(Kind kind, const QColor& brush, QWidget* parent)
    : QWidget(parent), kind_(kind), brush_(brush) {}

void TShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(brush_);
  // The outline's pixels lie inside the control: the last column and row
  // are width() - 1 and height() - 1.
  const QRect r(0, 0, width() - 1, height() - 1);
  if (kind_ == Circle) {
    const int side = qMin(width(), height()) - 1;
    p.drawEllipse(QRect((width() - 1 - side) / 2, (height() - 1 - side) / 2, side, side));
  } else {
    const qreal radius = qMin(width(), height()) / 8.0;
    p.drawRoundedRect(r, radius, radius);
  }
}

// --- TImage ---

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::setPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

void TImage::clearPicture() {
  picture_ = QImage();
  update();
}

QImage& TImage::canvas() {
  if (picture_.isNull()) {
    picture_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    picture_.fill(Qt::white);
    // 96 dots per inch, the layout's own, whatever the screen's density:
    // text drawn on it in points has the same pixels at every scale.
    constexpr int kDotsPerMeter = 3780;
    picture_.setDotsPerMeterX(kDotsPerMeter);
    picture_.setDotsPerMeterY(kDotsPerMeter);
  }
  return picture_;
}

void TImage::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter p(this);
  // Enlarged by a scaled screen pixel for pixel (nearest neighbour), never
  // smoothed.
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(0, 0, picture_);
}

void TImage::mousePressEvent(QMouseEvent* event) {
  // Accepting the press makes the release come back to this control.
  event->accept();
}

void TImage::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  emit mouseMoved(pos.x(), pos.y());
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  emit mouseReleased(pos.x(), pos.y());
}

// --- ItemHeightDelegate ---

QSize ItemHeightDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
  return QSize(QStyledItemDelegate::sizeHint(option, index).width(), height_);
}
