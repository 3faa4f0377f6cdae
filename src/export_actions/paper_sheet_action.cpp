/*
 * Builds a PaperSheet from the view and the practice controller and turns it into PDF bytes or
 * printed pages. Sheet gathers the title, rows, font, colours, background picture and the
 * line-number option, and both ViewPdf and Print start from it on the locale's paper size. SaveTo
 * writes the PDF the same way the HTML export writes its page, clearing leftovers first.
 * AddPrintEntry is static: it only creates the Ctrl+P action and the context-menu entry, and the
 * caller connects their trigger to Print.
 */
#include "export_actions/paper_sheet_action.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <cstdint>
#include <span>

#include "dialogs/info_dialog.h"
#include "export_actions/view_file.h"
#include "paper/sheet_canvas.h"
#include "paper/sheet_pdf.h"
#include "practice/practice_controller.h"
#include "view/line_number_gutter.h"
#include "view/practice_view.h"
#include "widgets/panel_look.h"

namespace versetta {

PaperSheetAction::PaperSheetAction(const PracticeView& view, const PracticeController& practice,
                                   QObject* owner)
    : QObject(owner), view_(view), practice_(practice) {
  setObjectName(QStringLiteral("paperSheetAction"));
}

PaperSheet PaperSheetAction::Sheet() const {
  PaperSheet sheet;
  sheet.Title = QString::fromStdU16String(practice_.Title());
  // Rows points at the view's own rows, so the sheet must be used before the view's lines change.
  sheet.Rows = &view_.Lines();
  sheet.Font = view_.font();
  sheet.TextColor = view_.TextColor();
  sheet.Background = view_.BackgroundColor();
  sheet.Picture = view_.BackgroundPicture().toImage();
  sheet.LineNumbers = practice_.Options().LineNumbers;
  sheet.GutterBackground = LineNumberGutter::kBackground;
  sheet.NumberColor = LineNumberGutter::kNumberColor;
  return sheet;
}

QByteArray PaperSheetAction::ViewPdf() const { return SheetPdf(Sheet(), LocalPaperSize()); }

bool PaperSheetAction::SaveTo(const QString& path) {
  RemoveLeftoverExports(path);
  const QByteArray bytes = ViewPdf();
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
  // QByteArray's size is signed; the cast gives the span its unsigned length.
  return WriteViewFile(path, std::span(data, static_cast<std::size_t>(bytes.size())));
}

void PaperSheetAction::Print() {
  const PaperSheet sheet = Sheet();
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(sheet.Title);
  printer.setCreator(QStringLiteral("Versetta"));
  // The page is set up before the dialog, so the dialog opens with the locale's paper, which the
  // person may still change.
  SetUpPage(printer, LocalPaperSize());
  QPrintDialog dialog(&printer, view_.window());
  dialog.setObjectName(QStringLiteral("printDialog"));
  if (dialog.exec() != QDialog::Accepted) return;
  // The painter is built after the dialog, so it is given the printer as the person set it up
  // there.
  const SheetPainter pages(sheet, printer);
  QPainter painter;
  if (!painter.begin(&printer)) {
    // The print system says no more than that; name where the pages were to go.
    const QString target =
        printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    ShowInfo(QStringLiteral("Cannot print to \"%1\".").arg(target));
    return;
  }
  PainterCanvas canvas(painter, printer);
  pages.Paint(canvas);
  // Ending the painter finishes the job and sends the pages.
  painter.end();
}

QAction* PaperSheetAction::AddPrintEntry(QWidget& window) {
  auto* print = new QAction(QStringLiteral("Print..."), &window);
  print->setObjectName(QStringLiteral("printAction"));
  print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  // With a window context, the shortcut works while any widget of the window has focus.
  print->setShortcutContext(Qt::WindowShortcut);
  print->setStatusTip(QStringLiteral("Print the current view  [ Ctrl+P ]"));
  window.addAction(print);
  // The context menu is made only when the window has a child named "exportPicture"; otherwise
  // only the shortcut and the window action exist.
  if (auto* picture = window.findChild<QWidget*>(QStringLiteral("exportPicture"))) {
    // The picture's context menu, in the panels' look.
    auto* menu = new QMenu(picture);
    menu->setObjectName(QStringLiteral("exportMenu"));
    look::StyleMenu(*menu);
    menu->addAction(print);
    picture->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is parented to the picture, so it is destroyed with the picture, and the lambda
    // runs in the menu's context.
    connect(picture, &QWidget::customContextMenuRequested, menu,
            [picture, menu](const QPoint& at) { menu->exec(picture->mapToGlobal(at)); });
  }
  return print;
}

}  // namespace versetta
