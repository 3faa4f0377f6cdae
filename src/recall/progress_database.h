// The open SQLite database behind a ProgressStore and its prepared statements: what
// opening a store and reading and writing its checks both work on.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "recall/fsrs_model.h"
#include "recall/progress_store.h"
#include "recall/schedule_record.h"
#include "recall/statement_use.h"

namespace versetta {

// A prepared statement, finalized when it is dropped.
struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// SQLite's words for the last failure, with the system's when a system call failed.
std::string Reason(sqlite3* db);

// The open database and the statements prepared on it.
struct ProgressDatabase {
  ~ProgressDatabase();

  sqlite3* db = nullptr;
  bool writable = false;
  bool empty = false;   // a database without our tables, opened for reading: it holds no checks
  bool in_use = false;  // opened as a store, not only looked at
  // The format of the tables found: a version-1 store opened for reading keeps its
  // format, and its schedules are worked out from its checks when asked for.
  int version = 0;
  // Opened for reading with schedules that cannot be used as they stand: they are
  // worked out from the checks when asked for, as for a version-1 store.
  bool derive_schedules = false;
  FsrsModel model;
  // A private folder holding the copy that was opened in the store's place (see
  // OpenForReading); removed with it.
  std::filesystem::path scratch;

  StatementPtr find_text;
  StatementPtr insert_text;
  StatementPtr insert_check;
  StatementPtr insert_missed;
  StatementPtr recent_checks;
  StatementPtr missed_of;
  StatementPtr move_checks;
  StatementPtr delete_text;
  StatementPtr all_checks;
  // Version 2 only.
  StatementPtr graded_of;
  StatementPtr put_schedule;
  StatementPtr drop_schedule;
  StatementPtr schedule_of;
  StatementPtr all_schedules;

  // Runs SQL without results; false and `error` filled on failure.
  bool Exec(const char* sql, std::string* error) const;
  void Rollback() const;

  // The text's row id, or nothing (also on failure, when `result` tells).
  std::optional<std::int64_t> FindText(const TextKey& key, int* result) const;
  // The text's row id, made when missing; nothing on failure.
  std::optional<std::int64_t> EnsureText(const TextKey& key) const;

  // The check at the current row of `use` (columns id, finished_at, mode, amount,
  // asked, right_count, seconds, drill, peeked from `first`) with its missed words.
  std::optional<CheckRecord> CheckAt(const StatementUse& use, int first) const;
  // The schedule at the current row of `use` (columns stability, difficulty,
  // last_review, due, reviews, lapses from `first`).
  static ReviewSchedule ScheduleAt(const StatementUse& use, int first);

  // Inside a write transaction: the text's schedule made again from its graded checks.
  bool RefreshSchedule(std::int64_t text_id) const;
  // Inside a write transaction: every text's schedule made again.
  bool RefreshAllSchedules() const;

  bool Prepare(const char* sql, StatementPtr& statement, int* result) const;
  // Prepares every statement for the tables of `version`; false when one does not fit
  // the tables found.
  bool PrepareAll(int table_version, int* result);
};

}  // namespace versetta
