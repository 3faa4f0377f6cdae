/*
 * Keeps a damaged file's bytes under the first free name beside it, written atomically, or renames
 * the file there when it cannot be read. Returns the copy's path, or an empty path with an error
 * message.
 */
#include "app/damaged_copy.h"

#include <optional>
#include <system_error>
#include <vector>

#include "storage/file_io.h"
#include "storage/storage_error.h"

namespace versetta {
namespace {

constexpr int kMaxNumber = 1000;

std::optional<std::filesystem::path> FreeName(const std::filesystem::path& path) {
  // Number 0 gives "x.damaged", then "x.damaged.1" up to "x.damaged.1000": 1001 names in all.
  for (int number = 0; number <= kMaxNumber; ++number) {
    std::filesystem::path candidate = path;
    candidate += ".damaged";
    if (number > 0) candidate += "." + std::to_string(number);
    std::error_code error;
    // symlink_status: a dangling link still takes the name.
    if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error))) {
      return candidate;
    }
  }
  return std::nullopt;
}

}  // namespace

DamagedCopy KeepDamagedCopy(const std::filesystem::path& path) {
  const auto target = FreeName(path);
  if (!target) return {{}, "No free name for a copy of \"" + path.string() + "\""};

  std::vector<std::uint8_t> bytes;
  try {
    bytes = ReadWholeFile(path);
  } catch (const StorageError&) {
    std::error_code error;
    std::filesystem::rename(path, *target, error);
    if (error) return {{}, error.message()};
    return {*target, {}};
  }
  try {
    WriteFileAtomically(*target, bytes);
  } catch (const StorageError& failure) {
    return {{}, failure.what()};
  }
  return {*target, {}};
}

}  // namespace versetta
