/*
 * Helpers shared by the HTML and PDF exports. WriteViewFile replaces the target through
 * WriteFileAtomically and turns a StorageError into a message shown to the person.
 * RemoveLeftoverExports finds temporary files of earlier exports in the target's folder and asks
 * storage to remove the stale ones.
 */
#include "export_actions/view_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "dialogs/info_dialog.h"
#include "storage/file_io.h"
#include "storage/storage_error.h"

namespace versetta {

bool WriteViewFile(const QString& path, std::span<const std::uint8_t> bytes) {
  const std::string file = path.toStdString();
  try {
    NamingTheFileOnFailure(file, [&] { WriteFileAtomically(file, bytes); });
    // Only a StorageError is caught here; any other exception passes to the caller.
    return true;
  } catch (const StorageError& error) {
    ShowInfo(QString::fromStdString(error.what()));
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
    // The target name is the leftover's name up to its last ".tmp-"; for example,
    // "poem.htm.tmp-42" gives "poem.htm". A page with several leftovers is handled once for each
    // of them.
    const QString page = folder.filePath(name.left(name.lastIndexOf(QStringLiteral(".tmp-"))));
    RemoveStaleTemporaryFiles(QFile::encodeName(page).toStdString());
  }
}

}  // namespace versetta
