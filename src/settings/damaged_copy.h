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

// Copies the file at `path`; a copy already kept with the same bytes is used again,
// so a damaged file that stays as it is does not pile up copies start after start.
// A file that cannot even be read is moved aside instead, so that a later save
// cannot replace it.
DamagedCopy KeepDamagedCopy(const std::filesystem::path& path);

}  // namespace versetta
