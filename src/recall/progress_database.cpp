#include "recall/progress_database.h"

#include <cstring>
#include <utility>

namespace versetta {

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
  // A file that was only looked at is closed as it was found: its WAL stays in the
  // WAL, not checkpointed into a file that is about to be set aside or left alone.
  if (db && !in_use) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close_v2(db);
  std::error_code ignored;
  if (!scratch.empty()) std::filesystem::remove_all(scratch, ignored);
}

bool ProgressDatabase::Exec(const char* sql, std::string* error) const {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  if (error) *error = Reason(db);
  return false;
}

void ProgressDatabase::Rollback() const {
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
  if (result != SQLITE_DONE) return std::nullopt;
  StatementUse use(insert_text.get());
  use.Text(key.title).Text(key.body_hash);
  if (use.Step() != SQLITE_DONE) return std::nullopt;
  return sqlite3_last_insert_rowid(db);
}

std::optional<CheckRecord> ProgressDatabase::CheckAt(const StatementUse& use, int first) const {
  CheckRecord check;
  const std::int64_t id = use.Int64At(first);
  check.finished_at = use.Int64At(first + 1);
  check.mode = static_cast<int>(use.Int64At(first + 2));
  check.amount = static_cast<int>(use.Int64At(first + 3));
  check.asked = static_cast<int>(use.Int64At(first + 4));
  check.right = static_cast<int>(use.Int64At(first + 5));
  check.seconds = use.RealAt(first + 6);
  StatementUse words(missed_of.get());
  words.Int(id);
  int result;
  while ((result = words.Step()) == SQLITE_ROW) {
    check.missed.push_back({static_cast<std::uint32_t>(words.Int64At(0)), words.TextAt(1)});
  }
  if (result != SQLITE_DONE) return std::nullopt;
  return check;
}

bool ProgressDatabase::Prepare(const char* sql, StatementPtr& statement, int* result) const {
  sqlite3_stmt* raw = nullptr;
  *result = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  statement.reset(raw);
  return *result == SQLITE_OK;
}

bool ProgressDatabase::PrepareAll(int* result) {
  constexpr const char* kCheckColumns =
      "c.id, c.finished_at, c.mode, c.amount, c.asked, c.right_count, c.seconds";
  const std::string recent =
      std::string("SELECT ") + kCheckColumns +
      " FROM checks c JOIN texts t ON t.id = c.text_id WHERE t.title = ?1 AND t.body_hash = "
      "?2 ORDER BY c.finished_at DESC, c.id DESC LIMIT ?3";
  const std::string all = std::string("SELECT t.title, t.body_hash, ") + kCheckColumns +
                          " FROM texts t JOIN checks c ON c.text_id = t.id"
                          " ORDER BY t.title, t.body_hash, c.finished_at, c.id";
  return Prepare("SELECT id FROM texts WHERE title = ?1 AND body_hash = ?2", find_text, result) &&
         Prepare("INSERT INTO texts(title, body_hash) VALUES(?1, ?2)", insert_text, result) &&
         Prepare(
             "INSERT INTO checks(text_id, finished_at, mode, amount, asked, right_count, "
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
}

}  // namespace versetta
