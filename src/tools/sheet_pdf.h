// versetta-data sheet --pdf: the practice sheet as the PDF the program writes, in
// the "White" scheme and the designed font ("Courier New", 10 points), on the
// locale's paper. Built where Qt is; elsewhere PdfAvailable() is false.
#pragma once

#include <memory>
#include <string>

#include "engine/text_model.h"
#include "engine/view_rows.h"

namespace versetta {

// Whether this build writes PDF.
bool PdfAvailable();

// The measure a row is wrapped with to fit the page, and the width it may have.
struct SheetPageMeasure {
  WidthFunction Width;
  int TextWidth = 0;
};

// Holds what PDF writing needs (a GUI application without a display, for the fonts)
// for as long as it lives.
class PdfSheetWriter {
 public:
  PdfSheetWriter();
  ~PdfSheetWriter();

  SheetPageMeasure PageMeasure() const;
  // Writes the sheet of `rows` titled `title` to `path`, replacing it whole or not at
  // all; throws StorageError naming the file and the reason when that fails.
  void Write(const std::string& path, const std::u16string& title, const ViewRows& rows) const;

 private:
  struct Gui;
  std::unique_ptr<Gui> gui_;
};

}  // namespace versetta
