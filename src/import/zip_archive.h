// A zip in memory, read with libzip within the import limits: too many entries, or
// entries that would unpack beyond the total or at a ratio no text has, are refused
// as a zip bomb before anything is unpacked.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct zip;

namespace versetta {

class ZipArchive {
 public:
  // Throws ImportRefusal naming `file` when the bytes are no zip or break the limits.
  ZipArchive(std::string_view bytes, const std::string& file);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // The unpacked entry, or nothing when there is none by that name. Throws
  // ImportRefusal when it cannot be unpacked.
  std::optional<std::string> Read(const std::string& name);

 private:
  std::string file_;
  zip* archive_ = nullptr;
};

}  // namespace versetta
