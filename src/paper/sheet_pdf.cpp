#include "paper/sheet_pdf.h"

#include <langinfo.h>
#include <locale.h>

#include <QBuffer>
#include <QLocale>
#include <QPageLayout>
#include <QPdfWriter>

#include "paper/pdf_canvas.h"

namespace versetta {
namespace {

constexpr int kResolution = 1200;  // dots an inch: glyphs placed to a fiftieth of a point

bool LocaleWantsLetter() {
  // glibc knows the paper of every locale; LC_PAPER chooses it as it would for lpr.
  if (const locale_t paper = newlocale(LC_PAPER_MASK, "", locale_t{})) {
    const auto height = reinterpret_cast<std::intptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, paper));
    const auto width = reinterpret_cast<std::intptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, paper));
    freelocale(paper);
    if (height > 0 && width > 0) return height == 279 && width == 216;
  }
  const QLocale locale = QLocale::system();
  switch (locale.territory()) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Philippines:
    case QLocale::Chile:
    case QLocale::Colombia:
      return true;
    default:
      return locale.measurementSystem() == QLocale::ImperialUSSystem;
  }
}

void SetUpWriter(QPdfWriter& writer, const QString& title, const QPageSize& size) {
  writer.setResolution(kResolution);
  writer.setTitle(title);
  writer.setCreator(QStringLiteral("Versetta"));
  SetUpPage(writer, size);
}

}  // namespace

QPageSize LocalPaperSize() {
  return QPageSize(LocaleWantsLetter() ? QPageSize::Letter : QPageSize::A4);
}

void SetUpPage(QPagedPaintDevice& device, const QPageSize& size) {
  const double margin = kPaperMarginMillimetres;
  device.setPageLayout(QPageLayout(size, QPageLayout::Portrait,
                                   QMarginsF(margin, margin, margin, margin),
                                   QPageLayout::Millimeter));
}

QByteArray SheetPdf(const PaperSheet& sheet, const QPageSize& size) {
  // The writer, never painted on, lends the sheet its page and its font metrics; the
  // document itself is written by a canvas of ours.
  QByteArray unused;
  QBuffer buffer(&unused);
  QPdfWriter writer(&buffer);
  SetUpWriter(writer, sheet.Title, size);
  const SheetPainter painter_of_sheet(sheet, writer);
  const QPageLayout page = writer.pageLayout();
  PdfCanvas canvas(page.fullRect(QPageLayout::Point).size(),
                   page.paintRect(QPageLayout::Point).topLeft(), writer.resolution());
  painter_of_sheet.Paint(canvas);
  return canvas.Finish(sheet.Title);
}

PaperMeasure SheetMeasure(const QFont& font, const QPageSize& size) {
  QByteArray unused;
  QBuffer buffer(&unused);
  QPdfWriter writer(&buffer);
  SetUpWriter(writer, QString(), size);
  const ViewRows no_rows;
  PaperSheet sheet;
  sheet.Rows = &no_rows;
  sheet.Font = font;
  const SheetPainter painter_of_sheet(sheet, writer);
  // The measure keeps the metrics it made, not the writer.
  return {painter_of_sheet.Measure(), painter_of_sheet.TextWidth()};
}

}  // namespace versetta
