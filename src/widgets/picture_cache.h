// The pixmap of one SVG picture at a widget's size. At a pixel ratio of 1 it takes
// the copy rendered when the program was built, where there is one for that size,
// so a start at the designed size parses no SVG; any other size or ratio renders
// the SVG, read the first time it is needed.
//
// A pre-rendered copy holds the bare pixels in kRenderedFormat, rows top to bottom
// without padding, and nothing else: its size is in its name.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <memory>

class QSvgRenderer;

namespace versetta {

class PictureCache {
 public:
  // Byte order fixed, so the copies do not depend on the machine that made them.
  static constexpr QImage::Format kRenderedFormat = QImage::Format_RGBA8888_Premultiplied;
  static constexpr int kBytesPerPixel = 4;

  explicit PictureCache(QString svg_resource);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The picture at `size` (device-independent pixels) and `pixel_ratio`; kept until
  // either changes.
  const QPixmap& At(QSize size, qreal pixel_ratio);

  // Whether the SVG had to be read (a size or ratio with no pre-rendered copy).
  bool UsesSvg() const { return renderer_ != nullptr; }

  // Renders the SVG stretched over `size` on transparency; the pixmap carries
  // `pixel_ratio`. The build renders the pre-rendered copies with this too.
  static QPixmap Render(QSvgRenderer& renderer, QSize size, qreal pixel_ratio);

  // Where the copy of `svg_resource` pre-rendered at `size` is looked for:
  // ":/pictures/close.svg" at 28x28 is ":/pictures/rendered/close-28x28.rgba".
  static QString RenderedName(const QString& svg_resource, QSize size);

 private:
  QString svg_resource_;
  std::unique_ptr<QSvgRenderer> renderer_;
  QPixmap pixmap_;
};

}  // namespace versetta
