// Build step: renders SVG pictures at the pixel sizes they have in the window, at
// a pixel ratio of 1 and with the very function the widgets paint them with, so the
// program can show them without reading the SVG. Each file holds the bare pixels in
// the layout PictureCache reads:
//
//   render_pictures SVG WIDTHxHEIGHT OUT.rgba [SVG WIDTHxHEIGHT OUT.rgba ...]
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <QSvgRenderer>
#include <cstdio>

#include "widgets/picture_cache.h"

namespace {

// "28x28" as a size; an invalid size for anything else.
QSize ParseSize(const QString& text) {
  static const QRegularExpression kPattern(QStringLiteral("^([1-9][0-9]{0,3})x([1-9][0-9]{0,3})$"));
  const QRegularExpressionMatch match = kPattern.match(text);
  if (!match.hasMatch()) return {};
  return QSize(match.captured(1).toInt(), match.captured(2).toInt());
}

int Fail(const QString& message) {
  std::fprintf(stderr, "render_pictures: %s\n", qPrintable(message));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // A build machine has no display, and none is needed to paint into a pixmap.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = QGuiApplication::arguments().mid(1);
  if (args.isEmpty() || args.size() % 3 != 0) {
    return Fail(QStringLiteral("usage: render_pictures SVG WIDTHxHEIGHT OUT.rgba ..."));
  }
  for (qsizetype i = 0; i < args.size(); i += 3) {
    const QString& svg = args[i];
    const QSize size = ParseSize(args[i + 1]);
    const QString& out = args[i + 2];
    if (!size.isValid()) return Fail(QStringLiteral("not a size: %1").arg(args[i + 1]));
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) return Fail(QStringLiteral("cannot read %1").arg(svg));
    const QImage image = versetta::PictureCache::Render(renderer, size, 1.0)
                             .toImage()
                             .convertToFormat(versetta::PictureCache::kRenderedFormat);
    QFile file(out);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    const qsizetype row_bytes = qsizetype{versetta::PictureCache::kBytesPerPixel} * size.width();
    for (int y = 0; written && y < size.height(); ++y) {
      written =
          file.write(reinterpret_cast<const char*>(image.constScanLine(y)), row_bytes) == row_bytes;
    }
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
      file.remove();
      return Fail(QStringLiteral("cannot write %1").arg(out));
    }
  }
  return 0;
}
