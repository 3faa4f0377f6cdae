/*
 * Runs the progress store's SQL through statements that PrepareAll prepares once, which the
 * destructor finalizes before it closes the connection. FindText and EnsureText turn a text key
 * into a row id. CheckAt and ScheduleAt read records back from fixed column positions.
 * RefreshSchedule rebuilds a text's schedule from its graded checks. A version-1 layout reads at
 * the same positions, with zeros for the drill and peeked flags, and prepares no schedule
 * statements.
 */
#include "recall/progress_database.h"

#include <cstring>
#include <utility>
#include <vector>

#include "recall/review_schedule.h"

namespace versetta {

// A null connection is taken as an open that failed for lack of memory; otherwise SQLite's
// message, followed by the operating system's text for its error number when one is set.
std::string Reason(sqlite3* db) {
  std::string reason = db ? sqlite3_errmsg(db) : "out of memory";
  const int system_error = db ? sqlite3_system_errno(db) : 0;
  if (system_error != 0) reason += std::string(" (") + std::strerror(system_error) + ")";
  return reason;
}

ProgressDatabase::~ProgressDatabase() {
  // Statements first: a database with live statements does not close.
  find_text.reset();
  insert_text.reset();
  insert_check.reset();
  insert_missed.reset();
  recent_checks.reset();
  missed_of.reset();
  move_checks.reset();
  delete_text.reset();
  all_checks.reset();
  graded_of.reset();
  put_schedule.reset();
  drop_schedule.reset();
  schedule_of.reset();
  all_schedules.reset();
  // A file that was only looked at is closed as it was found: its WAL stays in the
  // WAL, not checkpointed into a file that is about to be set aside or left alone.
  if (db && !in_use) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close_v2(db);
  std::error_code ignored;
  // The scratch directory is removed only after the connection is closed, and a failure to remove
  // it is ignored.
  if (!scratch.empty()) std::filesystem::remove_all(scratch, ignored);
}

bool ProgressDatabase::Exec(const char* sql, std::string* error) const {
  // The error text is optional; callers that need only success pass null.
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  if (error) *error = Reason(db);
  return false;
}

void ProgressDatabase::Rollback() const {
  // Only inside an open transaction, since a ROLLBACK outside one is itself an error.
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::optional<std::int64_t> ProgressDatabase::FindText(const TextKey& key, int* result) const {
  StatementUse use(find_text.get());
  use.Text(key.title).Text(key.body_hash);
  *result = use.Step();
  if (*result != SQLITE_ROW) return std::nullopt;
  return use.Int64At(0);
}

std::optional<std::int64_t> ProgressDatabase::EnsureText(const TextKey& key) const {
  int result = SQLITE_OK;
  if (auto id = FindText(key, &result)) return id;
  // Inserts only when the lookup truly found nothing; a failed lookup ends here with no id.
  if (result != SQLITE_DONE) return std::nullopt;
  StatementUse use(insert_text.get());
  use.Text(key.title).Text(key.body_hash);
  if (use.Step() != SQLITE_DONE) return std::nullopt;
  return sqlite3_last_insert_rowid(db);
}

// Reads from column `first` on, in the order of check_columns: id, finished_at, mode, amount,
// asked, right count, seconds, drill, peeked.
std::optional<CheckRecord> ProgressDatabase::CheckAt(const StatementUse& use, int first) const {
  CheckRecord check;
  const std::int64_t id = use.Int64At(first);
  const std::int64_t finished_at = use.Int64At(first + 1);
  check.finished_at = ClampedTime(finished_at);
  // Records whether the stored time lay outside the range ClampedTime keeps.
  check.time_clamped = check.finished_at != finished_at;
  check.mode = static_cast<int>(use.Int64At(first + 2));
  check.amount = static_cast<int>(use.Int64At(first + 3));
  check.asked = static_cast<int>(use.Int64At(first + 4));
  check.right = static_cast<int>(use.Int64At(first + 5));
  check.seconds = use.RealAt(first + 6);
  check.drill = use.Int64At(first + 7) != 0;
  check.peeked = use.Int64At(first + 8) != 0;
  // The missed words come from a second statement keyed by the check id, in stored position order;
  // a failed step there drops the whole check.
  StatementUse words(missed_of.get());
  words.Int(id);
  int result;
  while ((result = words.Step()) == SQLITE_ROW) {
    check.missed.push_back({static_cast<std::uint32_t>(words.Int64At(0)), words.TextAt(1)});
  }
  if (result != SQLITE_DONE) return std::nullopt;
  return check;
}

ReviewSchedule ProgressDatabase::ScheduleAt(const StatementUse& use, int first) {
  ReviewSchedule schedule;
  schedule.memory.stability = use.RealAt(first);
  schedule.memory.difficulty = use.RealAt(first + 1);
  schedule.last_review = ClampedTime(use.Int64At(first + 2));
  schedule.due = ClampedTime(use.Int64At(first + 3));
  schedule.reviews = static_cast<int>(use.Int64At(first + 4));
  schedule.lapses = static_cast<int>(use.Int64At(first + 5));
  return schedule;
}

bool ProgressDatabase::RefreshSchedule(std::int64_t text_id) const {
  std::vector<CheckRecord> checks;
  {
    // Only the time, counts and peeked flag are read; the query leaves drills out and returns
    // checks oldest first.
    StatementUse use(graded_of.get());
    use.Int(text_id);
    int result;
    while ((result = use.Step()) == SQLITE_ROW) {
      CheckRecord check;
      check.finished_at = ClampedTime(use.Int64At(0));
      check.asked = static_cast<int>(use.Int64At(1));
      check.right = static_cast<int>(use.Int64At(2));
      check.peeked = use.Int64At(3) != 0;
      checks.push_back(check);
    }
    if (result != SQLITE_DONE) return false;
  }
  // When ScheduleFrom yields none, the stored row is deleted, so no earlier schedule outlives its
  // checks.
  const auto schedule = ScheduleFrom(checks, model);
  if (!schedule) {
    StatementUse use(drop_schedule.get());
    use.Int(text_id);
    return use.Step() == SQLITE_DONE;
  }
  StatementUse use(put_schedule.get());
  // Bound in the order of put_schedule's ?1 to ?7.
  use.Int(text_id)
      .Real(schedule->memory.stability)
      .Real(schedule->memory.difficulty)
      .Int(schedule->last_review)
      .Int(schedule->due)
      .Int(schedule->reviews)
      .Int(schedule->lapses);
  return use.Step() == SQLITE_DONE;
}

bool ProgressDatabase::RefreshAllSchedules() const {
  std::vector<std::int64_t> ids;
  {
    // All ids are gathered before any refresh writes. This one-off statement is prepared without
    // the persistent flag and is owned by StatementPtr.
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT id FROM texts", -1, &raw, nullptr) != SQLITE_OK) {
      return false;
    }
    StatementPtr statement(raw);
    StatementUse use(raw);
    int result;
    while ((result = use.Step()) == SQLITE_ROW) ids.push_back(use.Int64At(0));
    if (result != SQLITE_DONE) return false;
  }
  for (const std::int64_t id : ids) {
    // The first failure stops the pass with false.
    if (!RefreshSchedule(id)) return false;
  }
  return true;
}

bool ProgressDatabase::Prepare(const char* sql, StatementPtr& statement, int* result) const {
  sqlite3_stmt* raw = nullptr;
  *result = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  statement.reset(raw);
  return *result == SQLITE_OK;
}

bool ProgressDatabase::PrepareAll(int table_version, int* result) {
  // A version-1 store has no drills and nothing peeked at.
  const bool v2 = table_version >= 2;
  // The constant columns keep CheckAt's positions the same for both layouts.
  const std::string check_columns =
      std::string("c.id, c.finished_at, c.mode, c.amount, c.asked, c.right_count, c.seconds, ") +
      (v2 ? "c.drill, c.peeked" : "0, 0");
  // Newest first, with the id breaking ties of equal time; drills are left out where the column
  // exists, and ?3 caps the count.
  const std::string recent =
      "SELECT " + check_columns +
      " FROM checks c JOIN texts t ON t.id = c.text_id WHERE t.title = ?1 AND t.body_hash = "
      "?2" +
      (v2 ? " AND c.drill = 0" : "") + " ORDER BY c.finished_at DESC, c.id DESC LIMIT ?3";
  // Grouped by text, and oldest first within each text.
  const std::string all = "SELECT t.title, t.body_hash, " + check_columns +
                          " FROM texts t JOIN checks c ON c.text_id = t.id"
                          " ORDER BY t.title, t.body_hash, c.finished_at, c.id";
  constexpr const char* kScheduleColumns =
      "s.stability, s.difficulty, s.last_review, s.due, s.reviews, s.lapses";
  const std::string one_schedule =
      std::string("SELECT ") + kScheduleColumns +
      " FROM schedules s JOIN texts t ON t.id = s.text_id WHERE t.title = ?1 AND "
      "t.body_hash = ?2";
  const std::string every_schedule = std::string("SELECT t.title, t.body_hash, ") +
                                     kScheduleColumns +
                                     " FROM schedules s JOIN texts t ON t.id = s.text_id";
  // The chain stops at the first Prepare that fails, leaving its SQLite code in *result and the
  // statements after it empty.
  const bool common =
      Prepare("SELECT id FROM texts WHERE title = ?1 AND body_hash = ?2", find_text, result) &&
      Prepare("INSERT INTO texts(title, body_hash) VALUES(?1, ?2)", insert_text, result) &&
      Prepare(v2 ? "INSERT INTO checks(text_id, finished_at, mode, amount, asked, right_count, "
                   "seconds, drill, peeked) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"
                 : "INSERT INTO checks(text_id, finished_at, mode, amount, asked, right_count, "
                   "seconds) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)",
              insert_check, result) &&
      Prepare("INSERT INTO missed(check_id, position, number, word) VALUES(?1, ?2, ?3, ?4)",
              insert_missed, result) &&
      Prepare(recent.c_str(), recent_checks, result) &&
      Prepare("SELECT number, word FROM missed WHERE check_id = ?1 ORDER BY position", missed_of,
              result) &&
      Prepare("UPDATE checks SET text_id = ?2 WHERE text_id = ?1", move_checks, result) &&
      Prepare("DELETE FROM texts WHERE id = ?1", delete_text, result) &&
      Prepare(all.c_str(), all_checks, result);
  // A version-1 store stops here, with its schedule statements left unprepared.
  if (!common || !v2) return common;
  // graded_of reads the non-drill checks of one text, oldest first, for RefreshSchedule.
  return Prepare(
             "SELECT finished_at, asked, right_count, peeked FROM checks WHERE text_id = ?1 AND "
             "drill = 0 ORDER BY finished_at, id",
             graded_of, result) &&
         Prepare(
             "INSERT OR REPLACE INTO schedules(text_id, stability, difficulty, last_review, due, "
             "reviews, lapses) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)",
             put_schedule, result) &&
         Prepare("DELETE FROM schedules WHERE text_id = ?1", drop_schedule, result) &&
         Prepare(one_schedule.c_str(), schedule_of, result) &&
         Prepare(every_schedule.c_str(), all_schedules, result);
}

}  // namespace versetta
