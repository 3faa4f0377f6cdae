/*
 * Paints a sheet directly through a QPainter on a paged device, forwarding each canvas call to it.
 */
#include "paper/sheet_canvas.h"

#include <QGlyphRun>
#include <QPagedPaintDevice>
#include <QPainter>

namespace versetta {

void PainterCanvas::NewPage() { device_.newPage(); }

void PainterCanvas::FillRect(const QRectF& box, const QColor& colour) {
  painter_.fillRect(box, colour);
}

void PainterCanvas::FillPicture(const QRectF& box, const QColor& background, const QImage& picture,
                                double pixel) {
  painter_.fillRect(box, background);
  // The transform is saved and restored so the scaling reaches only the picture. After it, the
  // brush tiles from the box's top left.
  painter_.save();
  painter_.translate(box.topLeft());
  painter_.scale(pixel, pixel);
  painter_.fillRect(QRectF(QPointF(0, 0), box.size() / pixel), QBrush(picture));
  painter_.restore();
}

void PainterCanvas::DrawGlyphs(const QRawFont& font, const QList<quint32>& glyphs,
                               const QList<QPointF>& places, const QColor& colour,
                               const GlyphText& /*text*/) {
  QGlyphRun run;
  run.setRawFont(font);
  run.setGlyphIndexes(glyphs);
  run.setPositions(places);
  painter_.setPen(colour);
  painter_.drawGlyphRun(QPointF(0, 0), run);
}

}  // namespace versetta
