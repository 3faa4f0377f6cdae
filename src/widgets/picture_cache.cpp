#include "widgets/picture_cache.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <utility>

namespace versetta {

PictureCache::PictureCache(QString svg_resource) : svg_resource_(std::move(svg_resource)) {}

PictureCache::~PictureCache() = default;

const QPixmap& PictureCache::At(QSize size, qreal pixel_ratio) {
  if (pixmap_.deviceIndependentSize().toSize() == size && pixmap_.devicePixelRatio() == pixel_ratio)
    return pixmap_;
  if (pixel_ratio == 1.0) {
    const QString rendered = RenderedName(svg_resource_, size);
    QImage image;
    if (QFile::exists(rendered) && image.load(rendered, "PNG") && image.size() == size) {
      pixmap_ = QPixmap::fromImage(std::move(image));
      return pixmap_;
    }
  }
  if (renderer_ == nullptr) renderer_ = std::make_unique<QSvgRenderer>(svg_resource_);
  pixmap_ = Render(*renderer_, size, pixel_ratio);
  return pixmap_;
}

QPixmap PictureCache::Render(QSvgRenderer& renderer, QSize size, qreal pixel_ratio) {
  QPixmap pixmap(size * pixel_ratio);
  pixmap.setDevicePixelRatio(pixel_ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return pixmap;
}

QString PictureCache::RenderedName(const QString& svg_resource, QSize size) {
  const qsizetype slash = svg_resource.lastIndexOf(u'/');
  qsizetype dot = svg_resource.lastIndexOf(u'.');
  if (dot <= slash) dot = svg_resource.size();
  return svg_resource.left(slash + 1) + QStringLiteral("rendered/") +
         svg_resource.mid(slash + 1, dot - slash - 1) +
         QStringLiteral("-%1x%2.png").arg(size.width()).arg(size.height());
}

}  // namespace versetta
