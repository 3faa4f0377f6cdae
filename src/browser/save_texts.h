// Writing texts.dat after the person changed the collection. A write that fails
// is never passed over in silence: the person is told which file and why, the
// change stays in memory, and the file on disk stays as it was.
#pragma once

#include <QString>
#include <filesystem>
#include <string>

namespace versetta {

class TextCollection;

// Saves `collection` to `path`; on failure shows what went wrong and gives false.
bool SaveTexts(const TextCollection& collection, const std::filesystem::path& path);

// The message for a failed save of the file `file_name`: `error_number` is the
// system's error when there is one (0 otherwise), `what` the error's own text.
QString SaveFailureMessage(const QString& file_name, int error_number, const std::string& what);

}  // namespace versetta
