#include "widgets/FocusRing.h"

#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>

namespace {

// The application's style with the ring drawn over a focused button.
class FocusRingStyle final : public QProxyStyle {
 public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    QProxyStyle::drawControl(element, option, painter, widget);
    // Only the focus that came from the keyboard: a button clicked with the
    // mouse shows none, as with the style's own ring.
    const State focus = State_HasFocus | State_KeyboardFocusChange;
    if (element != CE_PushButton || (option->state & focus) != focus) return;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::black);
    const QRect r = option->rect.adjusted(1, 1, -1, -1);
    painter->drawRect(QRect(r.left(), r.top(), r.width(), 2));
    painter->drawRect(QRect(r.left(), r.bottom() - 1, r.width(), 2));
    painter->drawRect(QRect(r.left(), r.top(), 2, r.height()));
    painter->drawRect(QRect(r.right() - 1, r.top(), 2, r.height()));
    painter->restore();
  }
};

}  // namespace

void ShowButtonFocusPlainly(QWidget* window) {
  auto* style = new FocusRingStyle;
  style->setParent(window);
  for (QPushButton* button : window->findChildren<QPushButton*>()) button->setStyle(style);
}
