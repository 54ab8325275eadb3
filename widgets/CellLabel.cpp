/*
 * Paints each word of the label's text in its own grid cell, working the positions out afresh from
 * text() and the cell geometry on every paint.
 */
#include "widgets/CellLabel.h"

#include <QPainter>

CellLabel::CellLabel(const QString& text, Qt::Orientation orientation, Cells cells, QWidget* parent)
    : QLabel(text, parent), orientation_(orientation), cells_(cells) {}

void CellLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().color(QPalette::WindowText));
  const QStringList words = text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (int i = 0; i < words.size(); ++i) {
    // With first 4 and pitch 20, word 2 starts at pixel 44.
    const int start = cells_.first + i * cells_.pitch;
    const QRect cell = orientation_ == Qt::Horizontal ? QRect(start, 0, cells_.extent, height())
                                                      : QRect(0, start, width(), cells_.extent);
    p.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, words[i]);
  }
}
