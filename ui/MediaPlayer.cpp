#include "ui/MediaPlayer.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "present/layout.h"
#include "ui/MediaBackend.h"

namespace {

// A button picture, 16 x 16, drawn in ink (the record button's dot in red
// unless greyed), for a screen scaled scale times: scale x scale pixels to
// each pixel of the picture.
QPixmap PlayerGlyph(int index, const QColor& ink, int scale) {
  QPixmap pm(16 * scale, 16 * scale);
  pm.setDevicePixelRatio(scale);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  auto triangle = [&](qreal x, bool right) {
    QPainterPath path;
    if (right) {
      path.moveTo(x, 3);
      path.lineTo(x + 5, 8);
      path.lineTo(x, 13);
    } else {
      path.moveTo(x + 5, 3);
      path.lineTo(x, 8);
      path.lineTo(x + 5, 13);
    }
    path.closeSubpath();
    p.drawPath(path);
  };
  switch (index) {
    case 0:  // play
      triangle(5, true);
      break;
    case 1:  // pause
      p.drawRect(4, 3, 3, 10);
      p.drawRect(9, 3, 3, 10);
      break;
    case 2:  // stop
      p.drawRect(4, 4, 8, 8);
      break;
    case 3:  // next
      triangle(2, true);
      triangle(7, true);
      p.drawRect(12, 3, 2, 10);
      break;
    case 4:  // previous
      p.drawRect(2, 3, 2, 10);
      triangle(4, false);
      triangle(9, false);
      break;
    case 5:  // step
      triangle(5, true);
      p.drawRect(11, 3, 2, 10);
      break;
    case 6:  // back
      p.drawRect(3, 3, 2, 10);
      triangle(6, false);
      break;
    case 7:  // record
      if (ink == Qt::black) p.setBrush(QColor(255, 0, 0));
      p.drawEllipse(QRectF(4, 4, 8, 8));
      break;
    case 8: {  // eject
      QPainterPath path;
      path.moveTo(8, 3);
      path.lineTo(13, 9);
      path.lineTo(3, 9);
      path.closeSubpath();
      p.drawPath(path);
      p.drawRect(3, 11, 10, 2);
      break;
    }
  }
  p.end();
  return pm;
}

// A button's glyph, black on an active button and light grey on an
// inactive one, drawn when the button first shows it, for the screen's own
// scale rather than enlarged, and kept. Drawing all of them up front, for
// every scale and both states, was a noticeable part of building the window.
class GlyphEngine : public QIconEngine {
 public:
  explicit GlyphEngine(int index) : index_(index) {}

  QIconEngine* clone() const override { return new GlyphEngine(index_); }
  bool isNull() override { return false; }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    return (QSize(16, 16) * ScaleFor(size)).boundedTo(size);
  }

  // size is in device pixels: 16 x 16 times the screen's scale.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    const int scale = ScaleFor(size);
    QPixmap& glyph = drawn_[mode == QIcon::Disabled][scale - 1];
    if (glyph.isNull())
      glyph =
          PlayerGlyph(index_, mode == QIcon::Disabled ? QColor(160, 160, 160) : Qt::black, scale);
    return glyph;
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
  }

 private:
  // 1, 2 or 3: the scale whose glyph fits size best.
  static int ScaleFor(const QSize& size) {
    return std::clamp((std::min(size.width(), size.height()) + 8) / 16, 1, 3);
  }

  int index_;
  QPixmap drawn_[2][3];  // [inactive][scale - 1]
};

}  // namespace

TMediaPlayer::TMediaPlayer(QWidget* parent) : QWidget(parent) {
  // The buttons are the layout's rows inside the bar, in their order.
  int i = 0;
  for (const present::Control& c : present::MainWindowControls()) {
    if (c.parent != std::string_view("MediaPlayer1") || i == kButtonCount) continue;
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(c.name));
    b->setToolTip(QString::fromUtf8(c.tooltip));
    b->setIcon(QIcon(new GlyphEngine(i)));
    b->setIconSize(QSize(16, 16));
    b->setGeometry(c.geometry.x, c.geometry.y, c.geometry.width, c.geometry.height);
    b->setFocusPolicy(Qt::TabFocus);
    b->setEnabled(false);
    buttons_[i++] = b;
  }
}

void TMediaPlayer::Open(int timeoutMs) {
  // Why the file can't be played, in the box that ends the start-up.
  const auto cannotPlay = [this](const QString& error) {
    return std::runtime_error(QStringLiteral("「%1」を再生できません（%2）。")
                                  .arg(fileName_, MediaErrorText(error))
                                  .toStdString());
  };
  QString error;
  if (!media_ && !(media_ = LoadMediaBackend(&error))) throw cannotPlay(error);
  if (!player_) {
    player_ = media_->createPlayer(this);
    connect(buttons_[0], &QToolButton::clicked, this, &TMediaPlayer::Play);
    connect(buttons_[1], &QToolButton::clicked, this, [this] { media_->pause(*player_); });
    connect(buttons_[2], &QToolButton::clicked, this, [this] { media_->stop(*player_); });
  }
  error = media_->open(*player_, fileName_, timeoutMs);
  if (!error.isEmpty()) throw cannotPlay(error);
  open_ = true;
  // A wave file can be played, paused and stopped; it has no tracks to skip
  // to, no frames to step through, nothing to record into and no medium to
  // eject.
  for (int i = 0; i < 3; ++i) buttons_[i]->setEnabled(true);
}

void TMediaPlayer::Play() { media_->play(*player_, fileName_); }
