// The export picture's action: asks for a file name with the save dialog and
// writes the practice view, as it shows at that moment, as an HTML page, or, where
// the paper sheet is offered and its file type chosen, as a PDF. The file
// is replaced whole or not at all (written beside, flushed, renamed over); when
// that fails the person is told which file and why, and an older file of that
// name stays as it was.
//
//   auto* action = new HtmlExportAction(*window.View(), &window);
//   connect(&window, &PracticeWindow::ExportClicked, action, &HtmlExportAction::Run);
#pragma once

#include <QObject>
#include <QString>
#include <string>

namespace versetta {

class PaperSheetAction;
class PracticeView;

class HtmlExportAction : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kFilter = "Html files (*.htm)";
  static constexpr const char* kDefaultSuffix = "htm";

  // Writes what `view` shows; owned by `owner`. The save dialog opens over the view's
  // window.
  HtmlExportAction(const PracticeView& view, QObject* owner);

  // Adds "PDF files (*.pdf)" to the save dialog's file types, written by `paper`.
  void OfferPaper(PaperSheetAction* paper) { paper_ = paper; }

  // The save dialog, then the file of the type chosen. Cancel does nothing. The dialog
  // opens in the folder of the last file chosen in this run, or at first in the
  // documents folder (the home folder when there is none).
  void Run();
  // Writes the view to `path`; false (after telling the person) when it failed.
  bool SaveTo(const QString& path);
  // The name chosen last in this run, offered again next time.
  const QString& LastName() const { return last_name_; }

  // The file's bytes for what `view` shows: its lines with the cover marks, its
  // colours, its font's face and size in points. Bold and italic are not written.
  static std::string ViewBytes(const PracticeView& view);

 private:
  const PracticeView& view_;
  PaperSheetAction* paper_ = nullptr;
  QString last_name_;
};

}  // namespace versetta
