// Keeping a data file that could not be read whole, before anything can overwrite it:
// a copy beside it named "<name>.damaged", or "<name>.damaged.1", ".2", ... when
// that name is taken.
#pragma once

#include <filesystem>
#include <string>

namespace versetta {

struct DamagedCopy {
  std::filesystem::path Path;  // where the file now also lives; empty when nowhere
  std::string Error;           // why no copy could be kept
};

// Copies the file at `path`, with its permissions; a copy already kept with the same
// bytes is used again, so a damaged file that stays as it is does not pile up copies
// start after start. A file that cannot be read is left where it is, untouched.
DamagedCopy KeepDamagedCopy(const std::filesystem::path& path);

// Moves the file at `path` to the first free "<name>.damaged" name, for a file too
// large to copy or to read: after this no save can replace it, and it costs no space
// twice.
DamagedCopy SetDamagedFileAside(const std::filesystem::path& path);

}  // namespace versetta
