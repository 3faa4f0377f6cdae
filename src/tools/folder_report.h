// What the reports of a data folder share: their arguments, "DATAFOLDER [--json]",
// and the folder's progress file, opened for reading only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "recall/progress_store.h"

namespace versetta {

struct FolderReport {
  std::string Folder;
  bool Json = false;
  // The folder's progress file; null when there is none yet, as before any check.
  std::unique_ptr<ProgressStore> Store;
  std::string ProgressFile;
};

// Reads the arguments and opens the progress file. Throws UsageError for arguments
// that are not "DATAFOLDER [--json]", StorageError for a missing folder or a
// progress file that cannot be opened.
FolderReport OpenFolderReport(const std::vector<std::string>& args);

// Throws the StorageError that tells the progress file could not be read, when
// `error` says so.
void ThrowIfUnread(const FolderReport& report, const std::string& error);

}  // namespace versetta
