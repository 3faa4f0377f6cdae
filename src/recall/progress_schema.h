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
// What ReadModel found: the model, parameters it cannot make schedules with (outside
// their bounds, not numbers, too few or too many), or no model this version knows.
enum class ModelFound { Sound, Unsound, Unknown };
// The model the store names, into database.model when it is sound; `problem` tells
// what is wrong with an unsound one.
ModelFound ReadModel(ProgressDatabase& database, std::string* problem);
// Inside a write transaction: the model kept in the store replaced by the default one.
bool ResetModel(const ProgressDatabase& database, std::string* error);
// Whether a schedule row holds what no schedule can: a stability, difficulty, time or
// count outside its range or not a number. False (and `result` set) when they could
// not be looked at.
bool FindUnsoundSchedules(const ProgressDatabase& database, bool* found, int* result);

}  // namespace versetta
