// versetta-data titles TEXTSFILE [--sort az|za] [--filter TEXT]: the titles of a
// texts.dat, one per line in UTF-8, in file order or sorted as the collection sorts
// them, and with --filter only those the browser's filter would select. Control
// characters in a title are printed as escapes.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace versetta {

// Throws UsageError on wrong arguments and StorageError when the file cannot be
// read whole.
int TitlesCommand(const std::vector<std::string>& args, std::ostream& out);

}  // namespace versetta
