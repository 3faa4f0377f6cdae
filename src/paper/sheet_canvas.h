// What a practice sheet is painted with: pages of filled boxes, a tiled picture and
// glyphs, in the device units of the page it is laid out on. PainterCanvas paints
// through a QPainter (a printer); PdfCanvas writes a PDF document of its own.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QString>

class QPainter;
class QPagedPaintDevice;

namespace versetta {

// The characters a list of glyphs was shaped from, so that text copied out of the sheet
// reads as it was written.
struct GlyphText {
  // A cluster: the next `glyphs` glyphs drawn stand together for `length` characters
  // from `from`.
  struct Cluster {
    int glyphs = 0;
    int from = 0;
    int length = 0;
  };
  QString characters;
  // Empty: a glyph for each character, in the order drawn.
  QList<Cluster> clusters;
};

class SheetCanvas {
 public:
  virtual ~SheetCanvas() = default;

  // Ends the page painted so far; what follows goes on a new one.
  virtual void NewPage() = 0;
  virtual void FillRect(const QRectF& box, const QColor& colour) = 0;
  // `background` over `box`, and `picture` tiled over it from the box's top left, a
  // pixel of the picture `pixel` units wide.
  virtual void FillPicture(const QRectF& box, const QColor& background, const QImage& picture,
                           double pixel) = 0;
  // Glyphs of `font` in `colour`, each with its origin (on the baseline) at its place,
  // standing for `text`.
  virtual void DrawGlyphs(const QRawFont& font, const QList<quint32>& glyphs,
                          const QList<QPointF>& places, const QColor& colour,
                          const GlyphText& text) = 0;
};

class PainterCanvas final : public SheetCanvas {
 public:
  // `painter` is active on `device`.
  PainterCanvas(QPainter& painter, QPagedPaintDevice& device)
      : painter_(painter), device_(device) {}

  void NewPage() override;
  void FillRect(const QRectF& box, const QColor& colour) override;
  void FillPicture(const QRectF& box, const QColor& background, const QImage& picture,
                   double pixel) override;
  void DrawGlyphs(const QRawFont& font, const QList<quint32>& glyphs, const QList<QPointF>& places,
                  const QColor& colour, const GlyphText& text) override;

 private:
  QPainter& painter_;
  QPagedPaintDevice& device_;
};

}  // namespace versetta
