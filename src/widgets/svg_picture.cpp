/*
 * Paints by asking its PictureCache for a pixmap at the widget's size and pixel ratio, drawn at
 * the top-left corner.
 */
#include "widgets/svg_picture.h"

#include <QPainter>

namespace versetta {

SvgPicture::SvgPicture(const QString& resource, QWidget* parent)
    : QWidget(parent), picture_(resource) {}

void SvgPicture::paintEvent(QPaintEvent* /*event*/) {
  const QPixmap& pixmap = picture_.At(size(), devicePixelRatioF());
  QPainter painter(this);
  painter.drawPixmap(0, 0, pixmap);
}

}  // namespace versetta
