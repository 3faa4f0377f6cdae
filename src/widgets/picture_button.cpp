/*
 * Paints the cached picture at the widget's size with an opacity chosen from the down and hover
 * flags, and turns mouse events into Pressed, Released and Clicked; each change of a flag
 * repaints.
 */
#include "widgets/picture_button.h"

#include <QMouseEvent>
#include <QPainter>

namespace versetta {

namespace {
constexpr qreal kRestOpacity = 0.72;
constexpr qreal kDownOpacity = 0.5;
}  // namespace

PictureButton::PictureButton(const QString& resource, QWidget* parent)
    : QWidget(parent), picture_(resource) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
}

void PictureButton::paintEvent(QPaintEvent* /*event*/) {
  const QPixmap& pixmap = picture_.At(size(), devicePixelRatioF());
  QPainter painter(this);
  // Down wins over hover: 0.5 while pressed, 1.0 under the pointer, otherwise 0.72.
  painter.setOpacity(down_ ? kDownOpacity : (hovered_ ? 1.0 : kRestOpacity));
  painter.drawPixmap(0, 0, pixmap);
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
  down_ = true;
  update();
  emit Pressed(event->button());
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
  const bool was_down = down_;
  down_ = false;
  update();
  emit Released(event->button());
  // A click needs the press to have begun here and the left button released inside the rect;
  // dragging out before release gives Released but no Clicked.
  if (was_down && event->button() == Qt::LeftButton &&
      rect().contains(event->position().toPoint())) {
    emit Clicked();
  }
}

// A quick second click is one more press, never a double-click of the frame.
void PictureButton::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void PictureButton::enterEvent(QEnterEvent* /*event*/) {
  hovered_ = true;
  update();
}

void PictureButton::leaveEvent(QEvent* /*event*/) {
  hovered_ = false;
  update();
}

}  // namespace versetta
