#include "settings/damaged_copy.h"

#include <optional>
#include <system_error>
#include <vector>

#include "storage/file_io.h"
#include "storage/storage_error.h"

namespace versetta {
namespace {

constexpr int kMaxNumber = 1000;

std::filesystem::path CopyName(const std::filesystem::path& path, int number) {
  std::filesystem::path name = path;
  name += ".damaged";
  if (number > 0) name += "." + std::to_string(number);
  return name;
}

bool Taken(const std::filesystem::path& path) {
  std::error_code error;
  // symlink_status: a dangling link still takes the name.
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

bool HoldsBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  try {
    return ReadWholeFile(path) == bytes;
  } catch (const StorageError&) {
    return false;
  }
}

}  // namespace

DamagedCopy KeepDamagedCopy(const std::filesystem::path& path) {
  std::optional<std::vector<std::uint8_t>> bytes;
  try {
    bytes = ReadWholeFile(path);
  } catch (const StorageError&) {
  }

  for (int number = 0; number <= kMaxNumber; ++number) {
    const auto target = CopyName(path, number);
    if (Taken(target)) {
      // A start that found the same damage before already kept it.
      if (bytes && HoldsBytes(target, *bytes)) return {target, {}};
      continue;
    }
    if (!bytes) {
      // Not even readable: move it aside, so that no save can replace it.
      std::error_code error;
      std::filesystem::rename(path, target, error);
      if (error) return {{}, error.message()};
      return {target, {}};
    }
    try {
      WriteFileAtomically(target, *bytes);
    } catch (const StorageError& failure) {
      return {{}, failure.what()};
    }
    return {target, {}};
  }
  return {{}, "No free name for a copy of \"" + path.string() + "\""};
}

}  // namespace versetta
