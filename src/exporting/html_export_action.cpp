#include "exporting/html_export_action.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>

#include "dialogs/info_dialog.h"
#include "export/html_export.h"
#include "storage/file_io.h"
#include "storage/storage_error.h"
#include "view/practice_view.h"

namespace versetta {
namespace {

Rgb RgbOf(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return {static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
          static_cast<std::uint8_t>(rgb.blue())};
}

// An export the program was killed in the middle of leaves its temporary file beside
// the page for good; the next export into the folder takes away those whose process
// is gone.
void RemoveLeftoverPages(const QString& path) {
  const QDir folder = QFileInfo(path).absoluteDir();
  const QStringList leftovers =
      folder.entryList({QStringLiteral("*.htm.tmp-*"), QStringLiteral("*.html.tmp-*")},
                       QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : leftovers) {
    const QString page = folder.filePath(name.left(name.lastIndexOf(QStringLiteral(".tmp-"))));
    RemoveStaleTemporaryFiles(QFile::encodeName(page).toStdString());
  }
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
  style.point_size = view.FontSize();
  return ExportHtml(view.Lines(), style);
}

void HtmlExportAction::Run() {
  QFileDialog dialog(view_.window());
  dialog.setObjectName(QStringLiteral("exportSaveDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QString::fromLatin1(kFilter));
  dialog.setDefaultSuffix(QString::fromLatin1(kDefaultSuffix));
  dialog.setSizeGripEnabled(true);
  if (!last_name_.isEmpty()) dialog.selectFile(last_name_);
  if (dialog.exec() != QDialog::Accepted) return;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return;
  last_name_ = chosen.first();
  SaveTo(last_name_);
}

bool HtmlExportAction::SaveTo(const QString& path) {
  RemoveLeftoverPages(path);
  const std::string bytes = ViewBytes(view_);
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  errno = 0;
  try {
    WriteFileAtomically(path.toStdString(), std::span(data, bytes.size()));
    return true;
  } catch (const StorageError& error) {
    // A failed write leaves errno as the failing call set it; the message names
    // the file, which the fixed "Stream write error" does not.
    const int reason = errno;
    QString message = QString::fromStdString(error.what());
    if (message == QLatin1String(kStreamWriteError)) {
      message = QStringLiteral("Cannot write file \"%1\". %2")
                    .arg(path, reason != 0 ? QString::fromLocal8Bit(std::strerror(reason))
                                           : QString::fromLatin1(kStreamWriteError));
    }
    ShowInfo(message);
    return false;
  }
}

}  // namespace versetta
