// The main window's own kinds of control: shapes, pictures with a drawing
// surface, and the media player bar.
#pragma once

#include <QImage>
#include <QProxyStyle>
#include <QStyledItemDelegate>
#include <QWidget>

class QMediaPlayer;
struct MediaBackend;
class QToolButton;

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
// the next paint, or at once after a repaint().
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

// A label whose blank-separated words stand one per board cell: across the
// columns (the column letters above the board) or down the rows (the row
// numbers beside it), each centred in its cell. text() keeps the label's
// text as it was given, blanks included.
class CellLabel : public QWidget {
  Q_OBJECT

 public:
  CellLabel(const QString& text, Qt::Orientation orientation, int cellSize,
            QWidget* parent = nullptr);
  QString text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  Qt::Orientation orientation_;
  int cellSize_;
};

// The media player bar: nine buttons (play, pause, stop, next, previous,
// step, back, record, eject) over a media player for one sound file. Open()
// loads the file; the buttons the player can serve for it (play, pause,
// stop) are enabled only once it has loaded, the others stay inactive.
class TMediaPlayer : public QWidget {
  Q_OBJECT

 public:
  explicit TMediaPlayer(QWidget* parent = nullptr);

  void setFileName(const QString& fileName) { fileName_ = fileName; }
  QString fileName() const { return fileName_; }
  // Loads the media system (MediaBackend.h) and the file, and waits (at most
  // timeoutMs, taking no user input) until the media system has either
  // loaded it or given up. Throws std::runtime_error with a Japanese message
  // naming the file and the media system's error text, or "原因不明のエラー"
  // when it gives none.
  void Open(int timeoutMs = 10000);
  bool isOpen() const { return open_; }
  // The play button: plays the file from where it stands, from its start
  // when stopped.
  void Play();
  QMediaPlayer* player() const { return player_; }
  QToolButton* button(int index) const { return buttons_[index]; }

  static constexpr int kButtonCount = 9;

 private:
  QString fileName_;
  bool open_ = false;
  const MediaBackend* media_ = nullptr;
  QMediaPlayer* player_ = nullptr;
  QToolButton* buttons_[kButtonCount] = {};
};
