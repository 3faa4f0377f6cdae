// The practice sheet painted page by page on a canvas (a PDF document, a printer), as the
// practice view shows it: its rows as they are (never wrapped again, never cut by a
// page's end), the practice font at its size, made smaller only where the widest
// row would not fit the page, the scheme's colours and its picture tiled under the
// text, covered words as grey bars,
// digits in blue, the line numbers when the view shows them, and over every page a
// line with the text's title and the page number. A covered word is a bar and
// nothing else: its letters are never drawn, so text taken out of the page holds
// only what the view shows. Right-to-left rows are set against the right edge and
// ordered by the bidirectional algorithm, as in the view.
//
// Rows of Latin letters and signs (below the combining marks), read left to right,
// are set glyph by glyph from each character's own glyph and advance, as the view
// measures them, without a text layout; the glyphs of many such rows go to the page
// together. Every other row is laid out whole.
//
//   SheetPainter sheet(paper_sheet, printer);   // page size and margins set
//   QPainter painter(&printer);
//   PainterCanvas canvas(painter, printer);
//   sheet.Paint(canvas);
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPagedPaintDevice>
#include <QString>

#include "engine/text_model.h"
#include "engine/view_rows.h"
#include "paper/paper_layout.h"

namespace versetta {

class SheetCanvas;

struct PaperSheet {
  QString Title;
  const ViewRows* Rows = nullptr;  // the view's rows with their cover marks
  QFont Font;                      // the practice font, sized in points
  QColor TextColor{0, 0, 0};
  QColor Background{0xFF, 0xFF, 0xFF};
  QImage Picture;  // tiled over the background as the view tiles it; null for none
  bool LineNumbers = false;
  QColor GutterBackground{0x80, 0x80, 0x80};
  QColor NumberColor{0xC0, 0xC0, 0xC0};
};

class SheetPainter {
 public:
  // Lays `sheet` out on the pages of `device`, whose page size, margins and
  // resolution are set. Both must outlive the painter.
  SheetPainter(const PaperSheet& sheet, QPagedPaintDevice& device);

  int PageCount() const { return layout_.PageCount(RowCount()); }
  const PaperLayout& Layout() const { return layout_; }
  // 1, or less where the widest row would not fit the page at the practice font's size.
  double FontScale() const { return scale_; }
  // The width a row may have at the practice font's size, in the units of Measure.
  int TextWidth() const;
  // The width of text in the practice font, at its size, in the device's units;
  // formatting codes (the cover marks) take no room. For wrapping a text to the page.
  WidthFunction Measure() const;

  // Paints every page, the first on the page the canvas is on.
  void Paint(SheetCanvas& canvas) const;

 private:
  class CharGlyphs;
  struct Ink;

  int RowCount() const;
  void PaintPage(SheetCanvas& canvas, int page, CharGlyphs& glyphs) const;
  void PaintNumbers(SheetCanvas& canvas, int first, int last, CharGlyphs& glyphs) const;
  // Adds a row of simple characters to `ink`; false, with nothing added, for any other.
  bool SetSimpleRow(SheetCanvas& canvas, int row, double top, CharGlyphs& glyphs, Ink& ink) const;
  void PaintLaidOutRow(SheetCanvas& canvas, int row, double top) const;

  const PaperSheet& sheet_;
  QPagedPaintDevice& device_;
  QFont font_;  // the practice font, scaled
  QFont header_font_;
  double scale_ = 1;
  double inset_ = 0;         // room between the gutter or the page's edge and the text
  double gutter_width_ = 0;  // 0 without line numbers
  double ascent_ = 0;
  double number_baseline_ = 0;  // below a row's top, for a number set in the middle of its row
  PaperLayout layout_;
};

}  // namespace versetta
