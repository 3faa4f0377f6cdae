/*
 * Records and reads the checks through the ProgressDatabase a ProgressStore owns. Each write
 * refuses a read-only store and runs in one BEGIN IMMEDIATE transaction, which commits only when
 * every step succeeded and which also remakes the affected schedule. Reads run inside a plain
 * BEGIN, ended by Rollback, so they see one moment of the file. Schedules come from the schedules
 * table, or from ScheduleFrom over the checks when the store is version 1 or its schedules are
 * marked to be derived.
 */
#include "recall/progress_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "recall/progress_database.h"
#include "recall/review_schedule.h"

namespace versetta {
namespace {

constexpr const char* kReadOnlyError = "The progress store is open for reading only.";

std::string CheckProblem(const CheckRecord& check) {
  if (check.mode < 1 || check.mode > 8) return "the mode is not 1 to 8";
  if (check.amount < 0) return "the amount is negative";
  if (check.asked < 0 || check.right < 0 || check.right > check.asked) {
    return "the words right are not between 0 and the words asked";
  }
  // The tests run in order, so right ≤ asked holds before asked - right is cast to size_t and
  // cannot wrap. Asked 10 with right 7 needs exactly 3 missed words.
  if (check.missed.size() != static_cast<std::size_t>(check.asked - check.right)) {
    return "the missed words are not the words asked less the words right";
  }
  for (const auto& word : check.missed) {
    if (word.number == 0) return "a missed word has the number 0";
  }
  if (!std::isfinite(check.seconds) || check.seconds < 0) return "the time taken is not valid";
  return {};
}

}  // namespace

std::string BodyHash(std::u16string_view body) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  constexpr std::uint64_t kPrime = 0x100000001B3ull;
  for (const char16_t unit : body) {
    // Each UTF-16 unit is hashed as two bytes, low byte then high byte: 'A' (0x0041) xors in 0x41
    // and then 0x00, with a multiply by the prime after each.
    hash = (hash ^ (static_cast<std::uint64_t>(unit) & 0xFF)) * kPrime;
    hash = (hash ^ (static_cast<std::uint64_t>(unit) >> 8)) * kPrime;
  }
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return digits;
}

int PercentRight(const CheckRecord& check) {
  // Asked ≤ 0 would divide by zero, and right ≤ 0 gives 0 anyway. Widening to 64 bits keeps right
  // * 100 from overflowing int; right 2 of asked 3 gives 200 / 3 = 66.
  if (check.asked <= 0 || check.right <= 0) return 0;
  return static_cast<int>(std::int64_t{check.right} * 100 / check.asked);
}

ProgressStore::ProgressStore(std::unique_ptr<ProgressDatabase> database)
    : database_(std::move(database)) {}

ProgressStore::~ProgressStore() = default;

bool ProgressStore::AddCheck(const TextKey& text, const CheckRecord& check, std::string* error) {
  ProgressDatabase& c = *database_;
  if (!c.writable) {
    if (error) *error = kReadOnlyError;
    return false;
  }
  if (const auto problem = CheckProblem(check); !problem.empty()) {
    if (error) *error = "The check cannot be recorded: " + problem + ".";
    return false;
  }
  // The write lock is taken before anything is read, so no other connection can write between
  // EnsureText and the inserts.
  if (!c.Exec("BEGIN IMMEDIATE", error)) return false;
  const auto written = [&] {
    const auto text_id = c.EnsureText(text);
    if (!text_id) return false;
    {
      StatementUse use(c.insert_check.get());
      use.Int(*text_id)
          .Int(check.finished_at)
          .Int(check.mode)
          .Int(check.amount)
          .Int(check.asked)
          .Int(check.right)
          .Real(check.seconds)
          .Int(check.drill ? 1 : 0)
          .Int(check.peeked ? 1 : 0);
      if (use.Step() != SQLITE_DONE) return false;
    }
    const std::int64_t check_id = sqlite3_last_insert_rowid(c.db);
    std::int64_t position = 0;
    for (const auto& word : check.missed) {
      StatementUse use(c.insert_missed.get());
      // Positions count from 1 in reading order: three missed words get 1, 2 and 3 under the
      // (check_id, position) key.
      use.Int(check_id).Int(++position).Int(word.number).Text(word.word);
      if (use.Step() != SQLITE_DONE) return false;
    }
    // A drill is kept but not graded, so the schedule is left as it is; any other check has its
    // text's schedule remade inside this transaction.
    return check.drill || c.RefreshSchedule(*text_id);
  }();
  if (written && c.Exec("COMMIT", error)) return true;
  // A failure inside the lambda is described from SQLite's last error; a failed COMMIT has already
  // filled `error` through Exec.
  if (!written && error) *error = Reason(c.db);
  c.Rollback();
  return false;
}

std::vector<CheckRecord> ProgressStore::RecentChecks(const TextKey& text, std::size_t count,
                                                     std::string* error) const {
  const ProgressDatabase& c = *database_;
  std::vector<CheckRecord> checks;
  if (c.empty || count == 0) return checks;
  // One read transaction: the checks and their words from the same moment.
  if (!c.Exec("BEGIN", error)) return checks;
  {
    StatementUse use(c.recent_checks.get());
    // SQLite binds signed 64-bit integers, so a larger count, such as the size_t maximum that
    // Schedule passes, is clamped to the largest one.
    const auto limit = static_cast<std::int64_t>(
        std::min<std::size_t>(count, std::numeric_limits<std::int64_t>::max()));
    use.Text(text.title).Text(text.body_hash).Int(limit);
    int result;
    while ((result = use.Step()) == SQLITE_ROW) {
      auto check = c.CheckAt(use, 0);
      // A row CheckAt cannot read ends the loop with result still SQLITE_ROW, so it is reported
      // below as a failure and every check is dropped.
      if (!check) break;
      checks.push_back(std::move(*check));
    }
    if (result != SQLITE_DONE) {
      if (error) *error = Reason(c.db);
      checks.clear();
    }
  }
  c.Rollback();
  // The statement's order is turned round, so the checks come back oldest first.
  std::reverse(checks.begin(), checks.end());
  return checks;
}

bool ProgressStore::MoveHistory(const TextKey& from, const TextKey& to, std::string* error) {
  ProgressDatabase& c = *database_;
  if (!c.writable) {
    if (error) *error = kReadOnlyError;
    return false;
  }
  if (from == to) return true;
  if (!c.Exec("BEGIN IMMEDIATE", error)) return false;
  const auto moved = [&] {
    int result = SQLITE_OK;
    const auto from_id = c.FindText(from, &result);
    // No row for `from` (SQLITE_DONE) counts as success with nothing to move, and the empty
    // transaction then commits.
    if (!from_id) return result == SQLITE_DONE;  // no history to move
    const auto to_id = c.EnsureText(to);
    if (!to_id) return false;
    {
      // With foreign keys on, the checks and the schedule are taken off `from` before its text row
      // is deleted; otherwise that row would still be referenced.
      StatementUse use(c.move_checks.get());
      use.Int(*from_id).Int(*to_id);
      if (use.Step() != SQLITE_DONE) return false;
    }
    {
      StatementUse use(c.drop_schedule.get());
      use.Int(*from_id);
      if (use.Step() != SQLITE_DONE) return false;
    }
    {
      StatementUse use(c.delete_text.get());
      use.Int(*from_id);
      if (use.Step() != SQLITE_DONE) return false;
    }
    // The edited text keeps its schedule; histories that meet are scheduled as one.
    return c.RefreshSchedule(*to_id);
  }();
  if (moved && c.Exec("COMMIT", error)) return true;
  if (!moved && error) *error = Reason(c.db);
  c.Rollback();
  return false;
}

std::vector<TextProgress> ProgressStore::AllTexts(std::string* error) const {
  const ProgressDatabase& c = *database_;
  std::vector<TextProgress> texts;
  if (c.empty) return texts;
  if (!c.Exec("BEGIN", error)) return texts;
  {
    StatementUse use(c.all_checks.get());
    int result;
    while ((result = use.Step()) == SQLITE_ROW) {
      TextKey key{use.TextAt(0), use.TextAt(1)};
      auto check = c.CheckAt(use, 2);
      if (!check) break;
      // Rows arrive grouped by key, so a new entry starts only when the key changes: rows for A,
      // A, B give two entries, A with two checks.
      if (texts.empty() || !(texts.back().key == key)) texts.push_back({std::move(key), {}});
      texts.back().checks.push_back(std::move(*check));
    }
    if (result != SQLITE_DONE) {
      if (error) *error = Reason(c.db);
      texts.clear();
    }
  }
  c.Rollback();
  return texts;
}

std::optional<ReviewSchedule> ProgressStore::Schedule(const TextKey& text,
                                                      std::string* error) const {
  const ProgressDatabase& c = *database_;
  if (c.empty) return std::nullopt;
  if (c.version < 2 || c.derive_schedules) {
    // A version-1 store, only read: its schedule is worked out from its checks.
    return ScheduleFrom(RecentChecks(text, std::numeric_limits<std::size_t>::max(), error),
                        c.model);
  }
  StatementUse use(c.schedule_of.get());
  use.Text(text.title).Text(text.body_hash);
  const int result = use.Step();
  // The schedule starts at column 0 here, since the key is bound rather than read. No row gives
  // nothing and leaves `error` untouched.
  if (result == SQLITE_ROW) return ProgressDatabase::ScheduleAt(use, 0);
  if (result != SQLITE_DONE && error) *error = Reason(c.db);
  return std::nullopt;
}

std::vector<TextSchedule> ProgressStore::AllSchedules(std::string* error) const {
  const ProgressDatabase& c = *database_;
  std::vector<TextSchedule> schedules;
  if (c.empty) return schedules;
  if (c.version < 2 || c.derive_schedules) {
    for (const TextProgress& text : AllTexts(error)) {
      if (auto schedule = ScheduleFrom(text.checks, c.model)) {
        schedules.push_back({text.key, *schedule});
      }
    }
    return schedules;
  }
  StatementUse use(c.all_schedules.get());
  int result;
  while ((result = use.Step()) == SQLITE_ROW) {
    // Columns 0 and 1 are the key, and the schedule starts at column 2.
    schedules.push_back({{use.TextAt(0), use.TextAt(1)}, ProgressDatabase::ScheduleAt(use, 2)});
  }
  if (result != SQLITE_DONE) {
    if (error) *error = Reason(c.db);
    schedules.clear();
  }
  return schedules;
}

// This is the model ReadModel accepted from the store, or else the default FsrsModel the database
// starts with.
const FsrsModel& ProgressStore::Model() const { return database_->model; }

}  // namespace versetta
