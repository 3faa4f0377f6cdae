/*
 * Parses the shared "DATAFOLDER [--json]" arguments, checks that the folder exists and opens its
 * progress file for reading, leaving Store null when there is no file. ThrowIfUnread then turns an
 * error text from a later query into the StorageError that the reports throw.
 */
#include "tools/folder_report.h"

#include <filesystem>
#include <optional>

#include "settings/data_folder.h"
#include "storage/storage_error.h"
#include "tools/terminal_text.h"
#include "tools/usage_error.h"

namespace versetta {

namespace fs = std::filesystem;

FolderReport OpenFolderReport(const std::vector<std::string>& args) {
  std::optional<std::string> folder;
  bool json = false;
  for (const auto& arg : args) {
    // Arguments may come in any order; a second --json, a second folder or any other argument
    // starting with -- is a usage error.
    if (arg == "--json" && !json) {
      json = true;
    } else if (!folder && !arg.starts_with("--")) {
      folder = arg;
    } else {
      throw UsageError{};
    }
  }
  if (!folder) throw UsageError{};

  std::error_code failure;
  if (!fs::is_directory(*folder, failure)) {
    throw StorageError("There is no folder \"" + TerminalText(*folder) + "\".");
  }
  FolderReport report{*folder, json, nullptr,
                      (fs::path(*folder) / DataFolder::kProgressFileName).string()};
  // symlink_status looks at the link itself, so a link counts as present even when its target does
  // not exist.
  if (fs::exists(fs::symlink_status(report.ProgressFile, failure))) {
    auto opened = ProgressStore::OpenForReading(report.ProgressFile);
    // The opening message comes from the file, so it is escaped with TerminalText before it is
    // thrown.
    if (!opened.store) throw StorageError(TerminalText(opened.message));
    report.Store = std::move(opened.store);
  }
  return report;
}

void ThrowIfUnread(const FolderReport& report, const std::string& error) {
  if (error.empty()) return;
  throw StorageError("The progress file \"" + TerminalText(report.ProgressFile) +
                     "\" cannot be read: " + TerminalText(error) + ".");
}

}  // namespace versetta
