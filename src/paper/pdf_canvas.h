// A practice sheet written as a PDF document of Versetta's own: each box, picture and
// run of glyphs in a few operators, a row's glyphs in one string wherever they stand
// where their advances put them, and the fonts made from the glyphs in use (see
// PdfGlyphFonts). Everything is set in the device units the sheet was laid out in.
//
//   PdfCanvas canvas(page_points, origin_points, 1200);
//   sheet_painter.Paint(canvas);
//   QByteArray pdf = canvas.Finish(title);
#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "paper/pdf_file.h"
#include "paper/pdf_glyph_fonts.h"
#include "paper/sheet_canvas.h"

namespace versetta {

class PdfCanvas final : public SheetCanvas {
 public:
  // Pages of `page` points, painted from `origin` (points in from the page's top left)
  // in units of `dots_per_inch`. The first page is begun.
  PdfCanvas(QSizeF page, QPointF origin, double dots_per_inch);

  void NewPage() override;
  void FillRect(const QRectF& box, const QColor& colour) override;
  void FillPicture(const QRectF& box, const QColor& background, const QImage& picture,
                   double pixel) override;
  void DrawGlyphs(const QRawFont& font, const QList<quint32>& glyphs, const QList<QPointF>& places,
                  const QColor& colour, const GlyphText& text) override;

  // The document, with `title` as its own.
  QByteArray Finish(const QString& title);

 private:
  struct Picture {
    qint64 key;
    QRgb background;
    double pixel;
    QPointF from;
    int object;  // the tiling pattern
  };

  void BeginPage();
  void EndPage();
  void SetFill(const QColor& colour);
  // The numbers of a matrix that takes units `unit` device units wide (y downwards,
  // their origin at the device point `from`) to the page.
  void AppendPageMatrix(std::string& out, double unit, QPointF from) const;
  // The pattern that tiles `picture` from `from`; an index of pictures_.
  int PicturePattern(const QImage& picture, const QColor& background, double pixel, QPointF from);

  PdfFile file_;
  PdfGlyphFonts fonts_;
  QSizeF page_size_;
  QPointF origin_;
  double scale_;              // points a device unit
  std::string page_start_;    // places the device units on the page
  std::string page_;          // what the open page shows
  std::optional<QRgb> fill_;  // the page's fill colour, once set
  std::vector<int> pages_;
  std::vector<Picture> pictures_;
  int page_tree_ = 0;
  int resources_ = 0;
};

}  // namespace versetta
