#include "export_actions/view_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "dialogs/info_dialog.h"
#include "storage/file_io.h"
#include "storage/storage_error.h"

namespace versetta {

bool WriteViewFile(const QString& path, std::span<const std::uint8_t> bytes) {
  errno = 0;
  try {
    WriteFileAtomically(path.toStdString(), bytes);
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

void RemoveLeftoverExports(const QString& path) {
  const QDir folder = QFileInfo(path).absoluteDir();
  const QStringList leftovers =
      folder.entryList({QStringLiteral("*.htm.tmp-*"), QStringLiteral("*.html.tmp-*"),
                        QStringLiteral("*.pdf.tmp-*")},
                       QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : leftovers) {
    const QString page = folder.filePath(name.left(name.lastIndexOf(QStringLiteral(".tmp-"))));
    RemoveStaleTemporaryFiles(QFile::encodeName(page).toStdString());
  }
}

}  // namespace versetta
