// Errors raised by the data-file layer. Their messages are fixed texts that the
// program and versetta-data show as they stand.
#pragma once

#include <stdexcept>
#include <string>

namespace versetta {

class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kStreamReadError = "Stream read error";
inline constexpr const char* kStreamWriteError = "Stream write error";
inline constexpr const char* kFieldTypeNotSupported = "Field type is not supported";
inline constexpr const char* kFieldNameMissing = "Field name missing";
inline constexpr const char* kXmlNotSupported = "The file is an XML document, not a table file";

// "Cannot create file "path". reason"
StorageError CannotCreateFile(const std::string& path, const std::string& reason);
// "Cannot open file "path". reason"
StorageError CannotOpenFile(const std::string& path, const std::string& reason);
// "Field 'name' not found"
StorageError FieldNotFound(const std::string& name);

}  // namespace versetta
