#include "browser/save_texts.h"

#include <cerrno>
#include <system_error>

#include "collection/text_collection.h"
#include "dialogs/info_dialog.h"
#include "storage/storage_error.h"

namespace versetta {

QString SaveFailureMessage(const QString& file_name, int error_number, const std::string& what) {
  // The box is small: the file's name, not its whole path, and the reason.
  const std::string reason =
      error_number != 0 ? std::generic_category().message(error_number) : what;
  return QStringLiteral("Could not save %1: %2. The change is kept only until Versetta closes.")
      .arg(file_name, QString::fromStdString(reason));
}

bool SaveTexts(const TextCollection& collection, const std::filesystem::path& path) {
  errno = 0;
  try {
    collection.SaveCollection(path);
    return true;
  } catch (const StorageError& failure) {
    // The write's own system error is still in errno: nothing after the failed
    // call has failed since.
    const int error_number = errno;
    ShowInfo(SaveFailureMessage(QString::fromStdString(path.filename().string()), error_number,
                                failure.what()));
    return false;
  }
}

}  // namespace versetta
