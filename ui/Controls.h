// The main window's own kinds of control: shapes, pictures with a drawing
// surface, its check box style and list rows.
#pragma once

#include <QImage>
#include <QProxyStyle>
#include <QStyledItemDelegate>
#include <QWidget>

// A filled shape with a one-pixel black outline.
class TShape : public QWidget {
  Q_OBJECT

 public:
  enum Kind { Circle, RoundRect };

  TShape(Kind kind, const QColor& brush, QWidget* parent = nullptr);

  Kind kind() const { return kind_; }
  QColor brushColor() const { return brush_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Kind kind_;
  QColor brush_;
};

// A picture shown at the control's top-left corner at its natural size,
// clipped to the control; transparent pixels show what lies beneath. The
// picture doubles as the drawing surface (canvas()): drawing on it shows at
// the next paint, or at once after a repaint(). It has the pixels of the
// layout: on a screen scaled k times each is shown as a k x k square.
class TImage : public QWidget {
  Q_OBJECT

 public:
  explicit TImage(QWidget* parent = nullptr);

  void setPicture(const QImage& picture);
  const QImage& picture() const { return picture_; }
  void clearPicture();
  // The drawing surface. When the control has no picture yet, a surface of
  // the control's own size is made, filled white.
  QImage& canvas();

 signals:
  void mouseMoved(int x, int y);     // any move over the control, buttons or not
  void mouseReleased(int x, int y);  // a button released after a press on it

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
};

// The style of the window's check boxes: the application's own, with a
// smaller gap between the box and its caption, so that a caption of the
// window's bold face fits the narrow room at the window's right edge.
class CompactCheckBoxStyle : public QProxyStyle {
 public:
  explicit CompactCheckBoxStyle(QObject* parent) : QProxyStyle() { setParent(parent); }
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override {
    if (metric == PM_CheckBoxLabelSpacing) return 3;
    // The box is 13 layout pixels square whatever the screen's DPI, so that
    // it grows with the rest of the window on a scaled screen.
    if (metric == PM_IndicatorWidth || metric == PM_IndicatorHeight) return 13;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

// List rows of a fixed height in pixels (the item height of a list box).
class ItemHeightDelegate : public QStyledItemDelegate {
 public:
  ItemHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  int height_;
};
