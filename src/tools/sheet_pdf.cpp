/*
 * Writes PDF sheets when built with VERSETTA_SHEET_PDF; otherwise it provides empty versions, and
 * PdfAvailable reports false. The constructor makes sure a QGuiApplication exists, choosing the
 * offscreen platform unless one is already set. PageMeasure and Write both use the same designed
 * font on the locale's paper, so rows wrapped with the measure fit the page that Write lays out.
 */
#include "tools/sheet_pdf.h"

#include <cstdint>
#include <span>

#include "storage/file_io.h"

#ifdef VERSETTA_SHEET_PDF
#include <QGuiApplication>
#include <memory>

#include "paper/sheet_pdf.h"
#endif

namespace versetta {

#ifdef VERSETTA_SHEET_PDF
namespace {

constexpr int kDesignedPointSize = 10;

QFont DesignedFont() {
  QFont font(QStringLiteral("Courier New"), kDesignedPointSize);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

}  // namespace

bool PdfAvailable() { return true; }

// Fonts need a GUI application; no window is ever shown, so no display is needed.
struct PdfSheetWriter::Gui {
  // argc and argv are kept in the struct because QGuiApplication holds on to them for as long as
  // it lives, and the struct lives as long as the writer.
  int argc = 1;
  char name[16] = "versetta-data";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QGuiApplication> application;
};

PdfSheetWriter::PdfSheetWriter() : gui_(std::make_unique<Gui>()) {
  // An application that already exists is used as it is and is not owned by the writer.
  if (QCoreApplication::instance() != nullptr) return;
  // A QT_QPA_PLATFORM set in the environment is respected; only when none is set is the offscreen
  // platform chosen.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  gui_->application = std::make_unique<QGuiApplication>(gui_->argc, gui_->argv);
}

PdfSheetWriter::~PdfSheetWriter() = default;

SheetPageMeasure PdfSheetWriter::PageMeasure() const {
  PaperMeasure measure = SheetMeasure(DesignedFont(), LocalPaperSize());
  return {std::move(measure.Width), measure.TextWidth};
}

void PdfSheetWriter::Write(const std::string& path, const std::u16string& title,
                           const ViewRows& rows) const {
  PaperSheet sheet;
  sheet.Title = QString::fromStdU16String(title);
  // The sheet points at the caller's rows, which outlive the SheetPdf call below.
  sheet.Rows = &rows;
  sheet.Font = DesignedFont();
  const QByteArray bytes = SheetPdf(sheet, LocalPaperSize());
  // The whole PDF is built in memory first, so a failure while laying it out touches no file.
  NamingTheFileOnFailure(path, [&] {
    WriteFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                        static_cast<std::size_t>(bytes.size())));
  });
}

#else

// Stubs for builds without Qt; SheetCommand checks PdfAvailable before it makes a writer.
struct PdfSheetWriter::Gui {};
bool PdfAvailable() { return false; }
PdfSheetWriter::PdfSheetWriter() = default;
PdfSheetWriter::~PdfSheetWriter() = default;
SheetPageMeasure PdfSheetWriter::PageMeasure() const { return {}; }
void PdfSheetWriter::Write(const std::string&, const std::u16string&, const ViewRows&) const {}

#endif

}  // namespace versetta
