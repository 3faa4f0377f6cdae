#include "settings/data_folder.h"

#include <optional>
#include <string>

#include "storage/ascii_case.h"

namespace versetta {

DataFolder DataFolder::Locate(const std::filesystem::path& base) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (fs::is_directory(base / kFolderName, error)) return DataFolder(base / kFolderName);

  // Another spelling that is already there (say "versetta") is the user's folder. When
  // there are several, the first by name is taken, so every start picks the same one.
  std::optional<std::string> found;
  for (fs::directory_iterator it(base, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code kind_error;
    if (SameIgnoringAsciiCase(name, kFolderName) && fs::is_directory(it->path(), kind_error) &&
        (!found || name < *found)) {
      found = name;
    }
  }
  return DataFolder(base / (found ? *found : std::string(kFolderName)));
}

std::error_code DataFolder::EnsureExists() const {
  std::error_code error;
  std::filesystem::create_directories(path_, error);
  if (!error && !std::filesystem::is_directory(path_, error) && !error) {
    error = std::make_error_code(std::errc::not_a_directory);
  }
  return error;
}

}  // namespace versetta
