#include "widgets/picture_cache.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QResource>
#include <QSvgRenderer>
#include <utility>

namespace versetta {

namespace {

// The pixels the build rendered, kept as they are so that showing them costs no
// decoding (a PNG would be read through the image plugins, loading every one of
// them). A null pixmap where there is no copy of that size.
QPixmap LoadRendered(const QString& name, QSize size) {
  const QResource resource(name);
  if (!resource.isValid()) return {};
  const QByteArray bytes = resource.uncompressedData();  // no copy when stored as is
  if (bytes.size() != qsizetype{PictureCache::kBytesPerPixel} * size.width() * size.height())
    return {};
  const QImage pixels(reinterpret_cast<const uchar*>(bytes.constData()), size.width(),
                      size.height(), PictureCache::kBytesPerPixel * size.width(),
                      PictureCache::kRenderedFormat);
  return QPixmap::fromImage(pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

}  // namespace

PictureCache::PictureCache(QString svg_resource) : svg_resource_(std::move(svg_resource)) {}

PictureCache::~PictureCache() = default;

const QPixmap& PictureCache::At(QSize size, qreal pixel_ratio) {
  if (pixmap_.deviceIndependentSize().toSize() == size && pixmap_.devicePixelRatio() == pixel_ratio)
    return pixmap_;
  if (pixel_ratio == 1.0) {
    pixmap_ = LoadRendered(RenderedName(svg_resource_, size), size);
    if (!pixmap_.isNull()) return pixmap_;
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
         QStringLiteral("-%1x%2.rgba").arg(size.width()).arg(size.height());
}

}  // namespace versetta
