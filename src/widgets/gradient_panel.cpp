/*
 * Fills the whole widget with a top-to-bottom gradient between two colours, repainted when they
 * change.
 */
#include "widgets/gradient_panel.h"

#include <QLinearGradient>
#include <QPainter>

namespace versetta {

GradientPanel::GradientPanel(QColor top, QColor bottom, QWidget* parent)
    : QWidget(parent), top_(top), bottom_(bottom) {
  // Every pixel is painted, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void GradientPanel::SetColours(QColor top, QColor bottom) {
  top_ = top;
  bottom_ = bottom;
  update();
}

void GradientPanel::paintEvent(QPaintEvent* /*event*/) {
  QLinearGradient gradient(0, 0, 0, height());
  gradient.setColorAt(0, top_);
  gradient.setColorAt(1, bottom_);
  QPainter painter(this);
  painter.fillRect(rect(), gradient);
}

}  // namespace versetta
