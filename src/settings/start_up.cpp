#include "settings/start_up.h"

#include <system_error>

#include "storage/file_store.h"
#include "storage/storage_error.h"

namespace versetta {
namespace {

// Writes the default collection to `path`; false when it could not be written.
bool SeedTexts(std::span<const std::uint8_t> container, const std::filesystem::path& path) {
  try {
    return FileStore::Read(container).Extract(0, path);
  } catch (const StorageError&) {
    return false;
  }
}

}  // namespace

StartupFiles StartUp(const std::filesystem::path& base, TitleCompare compare,
                     std::span<const std::uint8_t> container) {
  StartupFiles files{DataFolder::Locate(base), TextCollection(std::move(compare)), {}, {}};
  StartupReport& report = files.Report;

  if (const auto error = files.Folder.EnsureExists()) {
    report.FolderError = "\"" + files.Folder.Path().string() + "\": " + error.message();
  }

  const auto texts_path = files.Folder.TextsFilePath();
  const auto settings_path = files.Folder.SettingsFilePath();
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(texts_path, error))) {
    report.Seeded = SeedTexts(container, texts_path);
    report.SeedFailed = !report.Seeded;
    // New texts, new settings: an old "item" or mode has no meaning for them.
    report.SettingsRemoved = std::filesystem::remove(settings_path, error);
  }

  report.Settings = files.Settings.LoadOrCreate(settings_path);

  report.Texts = files.Collection.OpenCollection(texts_path);
  if (report.Texts.State == CollectionOpenResult::Status::Damaged) {
    report.TextsCopy = KeepDamagedCopy(texts_path);
  }
  files.Settings.HoldItem(files.Collection.EntryCount());
  return files;
}

}  // namespace versetta
