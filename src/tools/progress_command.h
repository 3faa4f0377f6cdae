// versetta-data progress DATAFOLDER [--json]: the typed checks recorded in the data
// folder's progress.sqlite, one row per check as a tab-separated table or every text
// with its checks as JSON. The file is opened for reading only: it is never created,
// moved or written, and a folder without one prints no checks.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace versetta {

// Throws UsageError on wrong arguments and StorageError when the folder is missing or
// the file cannot be read.
int ProgressCommand(const std::vector<std::string>& args, std::ostream& out);

}  // namespace versetta
