// The practice sheet on paper: the practice view, as it shows at that moment, as a
// PDF file or printed through the system's print dialog. Both are the same pages:
// the rows as the view shows them in its font and colours, covered words as bars,
// the line numbers when shown, the text's title and the page number on every page.
// The PDF is replaced whole or not at all, as the HTML page is.
//
//   auto* paper = new PaperSheetAction(*window.View(), practice, &window);
//   paper->SaveTo("/home/me/poem.pdf");
//   QAction* print = PaperSheetAction::AddPrintEntry(window);   // Ctrl+P, context menu
//   connect(print, &QAction::triggered, paper, &PaperSheetAction::Print);
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "paper/sheet_painter.h"

class QAction;
class QWidget;

namespace versetta {

class PracticeController;
class PracticeView;

class PaperSheetAction : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kFilter = "PDF files (*.pdf)";
  static constexpr const char* kDefaultSuffix = "pdf";

  // Takes the rows, font and colours from `view`, the title and whether line numbers
  // show from `practice`; owned by `owner`.
  PaperSheetAction(const PracticeView& view, const PracticeController& practice, QObject* owner);

  // Writes the PDF to `path`; false (after telling the person) when it failed.
  bool SaveTo(const QString& path);
  // The print dialog over the view's window, then the pages. Cancel does nothing.
  void Print();

  // The sheet of what the view shows now; it refers to the view's rows.
  PaperSheet Sheet() const;
  // The PDF's bytes for what the view shows, on the locale's paper.
  QByteArray ViewPdf() const;

  // The print entry of `window`: Ctrl+P anywhere in it, and an entry of the export
  // picture's context menu (its click stays the save dialog's).
  static QAction* AddPrintEntry(QWidget& window);

 private:
  const PracticeView& view_;
  const PracticeController& practice_;
};

}  // namespace versetta
