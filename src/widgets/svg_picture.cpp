#include "widgets/svg_picture.h"

#include <QPainter>
#include <QSvgRenderer>

namespace versetta {

SvgPicture::SvgPicture(const QString& resource, QWidget* parent)
    : QWidget(parent), renderer_(new QSvgRenderer(resource, this)) {}

QPixmap SvgPicture::Render(QSvgRenderer& renderer, QSize size, qreal pixel_ratio) {
  QPixmap pixmap(size * pixel_ratio);
  pixmap.setDevicePixelRatio(pixel_ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return pixmap;
}

void SvgPicture::paintEvent(QPaintEvent* /*event*/) {
  const qreal ratio = devicePixelRatioF();
  if (cache_.deviceIndependentSize().toSize() != size() || cache_.devicePixelRatio() != ratio) {
    cache_ = Render(*renderer_, size(), ratio);
  }
  QPainter painter(this);
  painter.drawPixmap(0, 0, cache_);
}

}  // namespace versetta
