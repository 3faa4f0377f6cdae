// Errors raised by the data-file layer. Their messages are fixed texts that the
// program and versetta-data show as they stand.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace versetta {

class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file is there but cannot be read at all: no permission, a folder, a FIFO or a
// device in its place, an input/output error. Its contents are unknown, so nothing
// may replace it.
class UnreadableFileError : public StorageError {
 public:
  using StorageError::StorageError;
};

// The file is larger than any data file could be.
class FileTooLargeError : public StorageError {
 public:
  using StorageError::StorageError;
};

inline constexpr const char* kStreamReadError = "Stream read error";
inline constexpr const char* kStreamWriteError = "Stream write error";
inline constexpr const char* kFieldTypeNotSupported = "Field type is not supported";
inline constexpr const char* kFieldNameMissing = "Field name missing";
inline constexpr const char* kRecordCountWrong = "The record count does not match the file";
inline constexpr const char* kOutOfMemory = "There is not enough memory to read the file";
inline constexpr const char* kXmlNotSupported = "The file is an XML document, not a table file";

// "Cannot create file "path". reason"
StorageError CannotCreateFile(const std::string& path, const std::string& reason);
// "Cannot open file "path". reason"
StorageError CannotOpenFile(const std::string& path, const std::string& reason);
// "The file "path" is too large to be a data file (size bytes)."
FileTooLargeError FileTooLarge(const std::string& path, std::uint64_t size);
// "Field 'name' not found"
StorageError FieldNotFound(const std::string& name);

}  // namespace versetta
