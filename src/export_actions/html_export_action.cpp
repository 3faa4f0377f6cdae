/*
 * Exports the practice view through a save dialog. Run builds a non-native dialog that lists the
 * HTML type, and also the PDF type when a PaperSheetAction has been offered. It remembers the
 * chosen name in last_name_ for the next run, then passes the path to SaveTo here or to the paper
 * action, depending on the chosen filter. SaveTo clears leftover temporary exports in the target
 * folder, builds the page bytes from the view's current lines, colours and font, and hands them to
 * WriteViewFile, which reports any failure itself.
 */
#include "export_actions/html_export_action.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdint>
#include <span>

#include "export_actions/paper_sheet_action.h"
#include "export_actions/view_file.h"
#include "html_document/html_export.h"
#include "view/practice_view.h"

namespace versetta {
namespace {

// The colour is converted to RGB first so that red, green and blue read as real channels; each
// channel is 0 to 255, so the casts keep it whole.
Rgb RgbOf(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return {static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
          static_cast<std::uint8_t>(rgb.blue())};
}

// Where the save dialog opens: the folder of the file saved last in this run, else the
// person's documents folder, else their home. Nothing is made for it.
QString StartFolder(const QString& last_name) {
  if (!last_name.isEmpty()) {
    const QString folder = QFileInfo(last_name).absolutePath();
    // A remembered folder that no longer exists falls through to the documents folder.
    if (QFileInfo(folder).isDir()) return folder;
  }
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

}  // namespace

HtmlExportAction::HtmlExportAction(const PracticeView& view, QObject* owner)
    : QObject(owner), view_(view) {
  setObjectName(QStringLiteral("htmlExportAction"));
}

std::string HtmlExportAction::ViewBytes(const PracticeView& view) {
  HtmlViewStyle style;
  // The view keeps its colours resolved, system colours included.
  style.background = RgbOf(view.BackgroundColor());
  style.font_color = RgbOf(view.TextColor());
  style.font_face = view.font().family().toStdU16String();
  // The size is passed unchanged; HtmlViewStyle reads a positive value as points, a negative one
  // as pixels, and zero as no size.
  style.point_size = view.FontSize();
  return ExportHtml(view.Lines(), style);
}

void HtmlExportAction::Run() {
  QFileDialog dialog(view_.window());
  dialog.setObjectName(QStringLiteral("exportSaveDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  const QString html = QString::fromLatin1(kFilter);
  const QString pdf = QString::fromLatin1(PaperSheetAction::kFilter);
  // Without a paper action only the HTML filter is listed, so the PDF branches below cannot be
  // taken.
  dialog.setNameFilters(paper_ != nullptr ? QStringList{html, pdf} : QStringList{html});
  dialog.setDefaultSuffix(QString::fromLatin1(kDefaultSuffix));
  // A name typed without extension gets the one of the file type chosen.
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, pdf](const QString& filter) {
    dialog.setDefaultSuffix(
        QString::fromLatin1(filter == pdf ? PaperSheetAction::kDefaultSuffix : kDefaultSuffix));
  });
  dialog.setSizeGripEnabled(true);
  dialog.setDirectory(StartFolder(last_name_));
  if (!last_name_.isEmpty()) {
    dialog.selectFile(QFileInfo(last_name_).fileName());
    // A last name ending in ".pdf" reopens with the PDF type selected, so a name typed without
    // extension again gets "pdf".
    if (paper_ != nullptr && last_name_.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
      dialog.selectNameFilter(pdf);
      dialog.setDefaultSuffix(QString::fromLatin1(PaperSheetAction::kDefaultSuffix));
    }
  }
  if (dialog.exec() != QDialog::Accepted) return;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return;
  last_name_ = chosen.first();
  // The type is decided by the selected filter, not by the name: "x.htm" saved with the PDF type
  // chosen receives PDF bytes.
  if (paper_ != nullptr && dialog.selectedNameFilter() == pdf) {
    paper_->SaveTo(last_name_);
  } else {
    // The result is not used because SaveTo has already told the person about a failure.
    SaveTo(last_name_);
  }
}

bool HtmlExportAction::SaveTo(const QString& path) {
  RemoveLeftoverExports(path);
  const std::string bytes = ViewBytes(view_);
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  return WriteViewFile(path, std::span(data, bytes.size()));
}

}  // namespace versetta
