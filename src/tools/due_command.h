// versetta-data due DATAFOLDER [--json]: every text of the data folder's
// progress.sqlite with at least one graded check, the most urgent first, as a
// tab-separated table or as JSON. Read only, like `progress`: the file is never
// created, moved or written, and a folder without one prints nothing.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "recall/clock.h"

namespace versetta {

// Throws UsageError on wrong arguments and StorageError when the folder is missing or
// the file cannot be read.
int DueCommand(const std::vector<std::string>& args, std::ostream& out, const Clock& clock);

}  // namespace versetta
