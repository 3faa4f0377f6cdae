// Where Versetta keeps its data files: a folder "Versetta" in the user's data
// location (on Linux $XDG_DATA_HOME or ~/.local/share, as the platform reports it).
// An existing folder of that name in any case is used; a new one is made as
// "Versetta".
#pragma once

#include <filesystem>
#include <system_error>

namespace versetta {

class DataFolder {
 public:
  static constexpr const char* kFolderName = "Versetta";
  static constexpr const char* kSettingsFileName = "settings.dat";
  static constexpr const char* kTextsFileName = "texts.dat";
  static constexpr const char* kProgressFileName = "progress.sqlite";

  // Looks in `base` for the folder; touches nothing on disk.
  static DataFolder Locate(const std::filesystem::path& base);

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path SettingsFilePath() const { return path_ / kSettingsFileName; }
  std::filesystem::path TextsFilePath() const { return path_ / kTextsFileName; }
  std::filesystem::path ProgressFilePath() const { return path_ / kProgressFileName; }

  // Makes the folder, and the base when that is missing too; a folder that is
  // already there is fine.
  std::error_code EnsureExists() const;

 private:
  explicit DataFolder(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

}  // namespace versetta
