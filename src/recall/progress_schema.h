// The tables of progress.sqlite and the step from one format to the next. Version 1
// held the checks; version 2 adds whether a check was a drill or peeked at, each
// text's review schedule and the model that made the schedules, with its parameters.
#pragma once

#include <string>

namespace versetta {

struct ProgressDatabase;

// The format this version writes and reads. A store whose user_version is higher was
// written by a newer Versetta.
inline constexpr int kSchemaVersion = 2;

// Inside a transaction: every table of the current format, in an empty database.
bool CreateTables(const ProgressDatabase& database, std::string* error);
// Inside a transaction: a version-1 store's tables brought to the current format,
// the schedules still empty (the caller makes them from the checks).
bool UpgradeFromVersion1(const ProgressDatabase& database, std::string* error);
// The model the store names, into database.model; false when it names none this
// version knows.
bool ReadModel(ProgressDatabase& database);

}  // namespace versetta
