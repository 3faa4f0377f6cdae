#include "storage/storage_error.h"

namespace versetta {

StorageError CannotCreateFile(const std::string& path, const std::string& reason) {
  return StorageError("Cannot create file \"" + path + "\". " + reason);
}

StorageError CannotOpenFile(const std::string& path, const std::string& reason) {
  return StorageError("Cannot open file \"" + path + "\". " + reason);
}

StorageError FieldNotFound(const std::string& name) {
  return StorageError("Field '" + name + "' not found");
}

}  // namespace versetta
