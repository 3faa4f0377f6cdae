// The practice sheet as a PDF document, and the page it is set on: A4, or US Letter
// where the locale's paper is Letter, with margins of 15 mm. The document carries the
// text's title as its own and embeds every font it uses.
//
//   QByteArray pdf = SheetPdf(sheet, LocalPaperSize());   // the file's bytes
#pragma once

#include <QByteArray>
#include <QPageSize>
#include <QPagedPaintDevice>

#include "paper/sheet_painter.h"

namespace versetta {

inline constexpr double kPaperMarginMillimetres = 15;

// The paper of the locale the program runs in (LC_PAPER, then the territory).
QPageSize LocalPaperSize();

// Sets `device` (a PDF writer, a printer) to `size`, upright, with the sheet's margins.
void SetUpPage(QPagedPaintDevice& device, const QPageSize& size);

// The whole document. Needs a QGuiApplication, for the fonts.
QByteArray SheetPdf(const PaperSheet& sheet, const QPageSize& size);

// The width a row of `font` may have on a page of `size`, and the measure that goes
// with it (for wrapping a text to the page before it becomes a sheet).
struct PaperMeasure {
  WidthFunction Width;
  int TextWidth = 0;
};
PaperMeasure SheetMeasure(const QFont& font, const QPageSize& size);

}  // namespace versetta
