/*
 * Builds the storage errors whose messages carry a path, size or field name by joining fixed text
 * around the argument.
 */
#include "storage/storage_error.h"

namespace versetta {

StorageError CannotCreateFile(const std::string& path, const std::string& reason) {
  return StorageError("Cannot create file \"" + path + "\". " + reason);
}

StorageError CannotOpenFile(const std::string& path, const std::string& reason) {
  return StorageError("Cannot open file \"" + path + "\". " + reason);
}

FileTooLargeError FileTooLarge(const std::string& path, std::uint64_t size) {
  // The size is printed in decimal, for example "(5000000000 bytes)".
  return FileTooLargeError("The file \"" + path + "\" is too large to be a data file (" +
                           std::to_string(size) + " bytes).");
}

StorageError FieldNotFound(const std::string& name) {
  return StorageError("Field '" + name + "' not found");
}

}  // namespace versetta
