#include "settings/start_up.h"

#include <system_error>

#include "settings/settings_apply_plan.h"
#include "storage/file_io.h"
#include "storage/file_store.h"
#include "storage/storage_error.h"

namespace versetta {
namespace {

// Writes the default collection to `path`; returns why it could not, or "" when it
// was written.
std::string SeedTexts(std::span<const std::uint8_t> container, const std::filesystem::path& path) {
  try {
    const auto store = FileStore::Read(container);
    if (store.Files().empty()) return kStreamReadError;
    WriteFileAtomically(path, store.Files().front().Contents);
    return {};
  } catch (const StorageError& failure) {
    return failure.what();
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
  // Saves cut short by a kill leave their temporary files behind.
  report.TemporaryFilesRemoved =
      RemoveStaleTemporaryFiles(texts_path) + RemoveStaleTemporaryFiles(settings_path);

  // Only a texts.dat that is surely not there is seeded: one that cannot even be
  // looked at (a folder without permission) may still hold the user's texts.
  std::error_code error;
  if (std::filesystem::symlink_status(texts_path, error).type() ==
      std::filesystem::file_type::not_found) {
    report.SeedError = SeedTexts(container, texts_path);
    report.Seeded = report.SeedError.empty();
    report.SeedFailed = !report.Seeded;
    // New texts, new settings: an old "item" or mode has no meaning for them.
    report.SettingsRemoved = std::filesystem::remove(settings_path, error);
  }

  report.Settings = files.Settings.LoadOrCreate(settings_path);

  report.Texts = files.Collection.OpenCollection(texts_path);
  if (report.Texts.State == CollectionOpenResult::Status::Damaged) {
    report.TextsCopy = KeepDamagedCopy(texts_path);
  } else if (report.Texts.State == CollectionOpenResult::Status::TooLarge) {
    report.TextsCopy = SetDamagedFileAside(texts_path);
  }
  files.Settings.HoldItem(files.Collection.EntryCount());
  return files;
}

std::int32_t FirstTextPosition(const StartupFiles& files) {
  const std::int32_t count = files.Collection.EntryCount();
  if (count == 0) return 0;
  // The saved settings move the cursor as their plan says; without them the first
  // text is loaded.
  std::int32_t position = 1;
  for (const SettingsApplyStep& step : SettingsApplyPlan(files.Settings, count)) {
    if (step.Action == SettingsApplyAction::SelectItem) position = step.Value + 1;
  }
  return position;
}

}  // namespace versetta
