#include "recall/progress_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

namespace versetta {
namespace {

namespace fs = std::filesystem;

// The format this version writes and reads. A store whose user_version is higher was
// written by a newer Versetta.
constexpr int kSchemaVersion = 1;

constexpr const char* kSchema = R"sql(
CREATE TABLE texts(
  id INTEGER PRIMARY KEY,
  title TEXT NOT NULL,
  body_hash TEXT NOT NULL,
  UNIQUE(title, body_hash));
CREATE TABLE checks(
  id INTEGER PRIMARY KEY,
  text_id INTEGER NOT NULL REFERENCES texts(id),
  finished_at INTEGER NOT NULL,
  mode INTEGER NOT NULL,
  amount INTEGER NOT NULL,
  asked INTEGER NOT NULL,
  right_count INTEGER NOT NULL,
  seconds REAL NOT NULL);
CREATE INDEX checks_by_text ON checks(text_id, finished_at, id);
CREATE TABLE missed(
  check_id INTEGER NOT NULL REFERENCES checks(id),
  position INTEGER NOT NULL,
  number INTEGER NOT NULL,
  word TEXT NOT NULL,
  PRIMARY KEY(check_id, position)) WITHOUT ROWID;
PRAGMA user_version = 1;
)sql";

// Files SQLite keeps beside a database, which a fresh store must not find, and
// whether they hold data: the -shm file is only an index of the WAL.
struct Companion {
  const char* suffix;
  bool holds_data;
};
constexpr Companion kCompanions[] = {{"-wal", true}, {"-journal", true}, {"-shm", false}};

// How long a statement waits for another connection's lock before it fails.
constexpr int kBusyMilliseconds = 5000;

constexpr const char* kReadOnlyError = "The progress store is open for reading only.";

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// One use of a cached statement: binds, steps, and on leaving resets it, so that it
// holds no read lock and no old values.
class Use {
 public:
  explicit Use(sqlite3_stmt* statement) : statement_(statement) {}
  ~Use() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;

  Use& Text(std::string_view text) {
    Keep(sqlite3_bind_text64(statement_, ++index_, text.data(), text.size(), SQLITE_TRANSIENT,
                             SQLITE_UTF8));
    return *this;
  }
  Use& Int(std::int64_t value) {
    Keep(sqlite3_bind_int64(statement_, ++index_, value));
    return *this;
  }
  Use& Real(double value) {
    Keep(sqlite3_bind_double(statement_, ++index_, value));
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code, a failed bind's first.
  int Step() { return bind_result_ != SQLITE_OK ? bind_result_ : sqlite3_step(statement_); }

  std::int64_t Int64At(int column) const { return sqlite3_column_int64(statement_, column); }
  double RealAt(int column) const { return sqlite3_column_double(statement_, column); }
  std::string TextAt(int column) const {
    const auto* text = sqlite3_column_text(statement_, column);
    if (text == nullptr) return {};
    return {reinterpret_cast<const char*>(text),
            static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
  }

 private:
  void Keep(int result) {
    if (bind_result_ == SQLITE_OK) bind_result_ = result;
  }

  sqlite3_stmt* statement_;
  int index_ = 0;
  int bind_result_ = SQLITE_OK;
};

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// SQLite's words for the last failure, with the system's when a system call failed.
std::string Reason(sqlite3* db) {
  std::string reason = db ? sqlite3_errmsg(db) : "out of memory";
  const int system_error = db ? sqlite3_system_errno(db) : 0;
  if (system_error != 0) reason += std::string(" (") + std::strerror(system_error) + ")";
  return reason;
}

// A failure of the file's surroundings rather than of its contents: the file may be
// sound, so it is left where it is. Every other failure of a file SQLite could open
// and read means contents it cannot use.
bool IsOfTheSurroundings(int result) {
  switch (result & 0xFF) {
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
    case SQLITE_NOLFS:
    case SQLITE_AUTH:
      return true;
    default:
      return false;
  }
}

std::string CheckProblem(const CheckRecord& check) {
  if (check.mode < 1 || check.mode > 8) return "the mode is not 1 to 8";
  if (check.amount < 0) return "the amount is negative";
  if (check.asked < 0 || check.right < 0 || check.right > check.asked) {
    return "the words right are not between 0 and the words asked";
  }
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

// The open database and the statements prepared on it.
struct ProgressDatabase {
  ~ProgressDatabase() {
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
  }

  sqlite3* db = nullptr;
  bool writable = false;
  bool empty = false;   // a database without our tables, opened for reading: it holds no checks
  bool in_use = false;  // opened as a store, not only looked at

  StatementPtr find_text;
  StatementPtr insert_text;
  StatementPtr insert_check;
  StatementPtr insert_missed;
  StatementPtr recent_checks;
  StatementPtr missed_of;
  StatementPtr move_checks;
  StatementPtr delete_text;
  StatementPtr all_checks;

  // Runs SQL without results; false and `error` filled on failure.
  bool Exec(const char* sql, std::string* error) const {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    if (error) *error = Reason(db);
    return false;
  }
  void Rollback() const {
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }

  // The text's row id, or nothing (also on failure, when `result` tells).
  std::optional<std::int64_t> FindText(const TextKey& key, int* result) const {
    Use use(find_text.get());
    use.Text(key.title).Text(key.body_hash);
    *result = use.Step();
    if (*result != SQLITE_ROW) return std::nullopt;
    return use.Int64At(0);
  }
  // The text's row id, made when missing; nothing on failure.
  std::optional<std::int64_t> EnsureText(const TextKey& key) const {
    int result = SQLITE_OK;
    if (auto id = FindText(key, &result)) return id;
    if (result != SQLITE_DONE) return std::nullopt;
    Use use(insert_text.get());
    use.Text(key.title).Text(key.body_hash);
    if (use.Step() != SQLITE_DONE) return std::nullopt;
    return sqlite3_last_insert_rowid(db);
  }

  // The check at the current row of `use` (columns id, finished_at, mode, amount,
  // asked, right_count, seconds from `first`) with its missed words.
  std::optional<CheckRecord> CheckAt(const Use& use, int first) const {
    CheckRecord check;
    const std::int64_t id = use.Int64At(first);
    check.finished_at = use.Int64At(first + 1);
    check.mode = static_cast<int>(use.Int64At(first + 2));
    check.amount = static_cast<int>(use.Int64At(first + 3));
    check.asked = static_cast<int>(use.Int64At(first + 4));
    check.right = static_cast<int>(use.Int64At(first + 5));
    check.seconds = use.RealAt(first + 6);
    Use words(missed_of.get());
    words.Int(id);
    int result;
    while ((result = words.Step()) == SQLITE_ROW) {
      check.missed.push_back({static_cast<std::uint32_t>(words.Int64At(0)), words.TextAt(1)});
    }
    if (result != SQLITE_DONE) return std::nullopt;
    return check;
  }

  bool Prepare(const char* sql, StatementPtr& statement, int* result) const {
    sqlite3_stmt* raw = nullptr;
    *result = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    return *result == SQLITE_OK;
  }

  // Prepares every statement; false when one does not fit the tables found.
  bool PrepareAll(int* result) {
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
           Prepare("SELECT number, word FROM missed WHERE check_id = ?1 ORDER BY position",
                   missed_of, result) &&
           Prepare("UPDATE checks SET text_id = ?2 WHERE text_id = ?1", move_checks, result) &&
           Prepare("DELETE FROM texts WHERE id = ?1", delete_text, result) &&
           Prepare(all.c_str(), all_checks, result);
  }
};

namespace {

enum class Outcome { Opened, Damaged, Newer, Failed };

struct Attempt {
  Outcome outcome = Outcome::Failed;
  std::unique_ptr<ProgressDatabase> connection;
  std::string reason;
  std::int64_t version = 0;
};

// The single integer a PRAGMA answers; the result code when it fails.
int PragmaInt(sqlite3* db, const char* sql, std::int64_t* value) {
  sqlite3_stmt* raw = nullptr;
  int result = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  StatementPtr statement(raw);
  if (result != SQLITE_OK) return result;
  result = sqlite3_step(raw);
  if (result != SQLITE_ROW) return result == SQLITE_DONE ? SQLITE_ERROR : result;
  *value = sqlite3_column_int64(raw, 0);
  return SQLITE_OK;
}

// quick_check's verdict: SQLITE_OK with `problem` empty when the file is sound.
int QuickCheck(sqlite3* db, std::string* problem) {
  sqlite3_stmt* raw = nullptr;
  int result = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr);
  StatementPtr statement(raw);
  if (result != SQLITE_OK) return result;
  while ((result = sqlite3_step(raw)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    const std::string line = text ? text : "";
    if (line != "ok" && problem->empty()) *problem = line;
  }
  return result == SQLITE_DONE ? SQLITE_OK : result;
}

// Turns WAL mode on; false when SQLite answers with another mode.
bool UseWal(sqlite3* db, std::string* error) {
  sqlite3_stmt* raw = nullptr;
  int result = sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &raw, nullptr);
  StatementPtr statement(raw);
  if (result == SQLITE_OK) result = sqlite3_step(raw);
  if (result != SQLITE_ROW) {
    *error = Reason(db);
    return false;
  }
  const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
  if (mode == nullptr || std::strcmp(mode, "wal") != 0) {
    *error = std::string("the journal stays in mode ") + (mode ? mode : "unknown");
    return false;
  }
  return true;
}

Attempt Failure(Outcome outcome, std::string reason) {
  Attempt attempt;
  attempt.outcome = outcome;
  attempt.reason = std::move(reason);
  return attempt;
}

// A failed SQLite call while the file is looked at.
Attempt FailureOf(int result, sqlite3* db) {
  return Failure(IsOfTheSurroundings(result) ? Outcome::Failed : Outcome::Damaged, Reason(db));
}

// A file URI of `path` that SQLite reads as immutable.
std::string ImmutableUri(const std::string& path) {
  std::string uri = "file:";
  for (const char c : path) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += c;
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", u);
      uri += escape;
    }
  }
  return uri + "?immutable=1";
}

Attempt Attach(const std::string& path, bool writable) {
  auto connection = std::make_unique<ProgressDatabase>();
  connection->writable = writable;
  int result;
  std::error_code failure;
  if (writable) {
    result = sqlite3_open_v2(path.c_str(), &connection->db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  } else if (fs::exists(fs::symlink_status(path + "-wal", failure))) {
    // A store in use, or one whose writer was killed: the WAL holds checks too.
    result = sqlite3_open_v2(path.c_str(), &connection->db, SQLITE_OPEN_READONLY, nullptr);
  } else {
    // No WAL: every check is in the file itself, so it is read as it stands, without
    // the -wal and -shm files a reader would otherwise leave beside it, and in a
    // folder that cannot be written.
    result = sqlite3_open_v2(ImmutableUri(path).c_str(), &connection->db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  }
  sqlite3* db = connection->db;
  if (result != SQLITE_OK) return Failure(Outcome::Failed, Reason(db));
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyMilliseconds);
  if (writable && sqlite3_db_readonly(db, "main") == 1) {
    return Failure(Outcome::Failed, "the file cannot be written");
  }
  if (!writable) sqlite3_exec(db, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);

  std::int64_t version = 0;
  result = PragmaInt(db, "PRAGMA user_version", &version);
  if (result != SQLITE_OK) return FailureOf(result, db);
  if (version > kSchemaVersion) {
    Attempt newer = Failure(Outcome::Newer, {});
    newer.version = version;
    return newer;
  }
  std::string problem;
  result = QuickCheck(db, &problem);
  if (result != SQLITE_OK) return FailureOf(result, db);
  if (!problem.empty()) return Failure(Outcome::Damaged, "the file is damaged: " + problem);
  if (version < 0) return Failure(Outcome::Damaged, "its format is unknown");

  std::string error;
  if (version == 0) {
    std::int64_t objects = 0;
    result = PragmaInt(db, "SELECT count(*) FROM sqlite_schema", &objects);
    if (result != SQLITE_OK) return FailureOf(result, db);
    if (objects > 0) return Failure(Outcome::Damaged, "it holds tables of another program");
    if (!writable) {
      connection->empty = true;
      Attempt opened;
      opened.outcome = Outcome::Opened;
      connection->in_use = true;
      opened.connection = std::move(connection);
      return opened;
    }
    // WAL mode is set outside a transaction; the tables and the version in one.
    if (!UseWal(db, &error)) return Failure(Outcome::Failed, error);
    if (!connection->Exec("BEGIN IMMEDIATE", &error)) return Failure(Outcome::Failed, error);
    if (!connection->Exec(kSchema, &error) || !connection->Exec("COMMIT", &error)) {
      connection->Rollback();
      return Failure(Outcome::Failed, error);
    }
  }
  // Every statement is prepared before anything is written to a file that was found
  // here: one that does not fit the tables shows a file of this version's number
  // without its tables, which must be set aside as it was.
  if (!connection->PrepareAll(&result)) {
    if ((result & 0xFF) == SQLITE_ERROR) {
      return Failure(Outcome::Damaged, "its tables are not those of a progress store");
    }
    return FailureOf(result, db);
  }
  if (writable && ((version != 0 && !UseWal(db, &error)) ||
                   !connection->Exec("PRAGMA synchronous = FULL", &error) ||
                   !connection->Exec("PRAGMA foreign_keys = ON", &error))) {
    return Failure(Outcome::Failed, error);
  }
  Attempt opened;
  opened.outcome = Outcome::Opened;
  connection->in_use = true;
  opened.connection = std::move(connection);
  return opened;
}

// Moves the file to path + ".damaged", replacing an older one, and the files SQLite
// kept beside it with it, so that a fresh store starts from nothing.
bool SetAside(const std::string& path, std::string* error) {
  const std::string target = path + ".damaged";
  std::error_code failure;
  for (const auto& companion : kCompanions) {
    // An older damaged file's companions belong to it, not to this one.
    fs::remove(target + companion.suffix, failure);
    if (failure) {
      *error = failure.message();
      return false;
    }
  }
  fs::rename(path, target, failure);
  if (failure) {
    *error = failure.message();
    return false;
  }
  for (const auto& companion : kCompanions) {
    const std::string file = path + companion.suffix;
    if (!fs::exists(fs::symlink_status(file, failure))) continue;
    if (companion.holds_data) fs::rename(file, target + companion.suffix, failure);
    if (!companion.holds_data || failure) fs::remove(file, failure);
    if (failure) {
      *error = Quoted(file) + " stays: " + failure.message();
      return false;
    }
  }
  return true;
}

// A path that names something other than a plain file (a folder, a FIFO, a device)
// is refused before SQLite opens it.
std::string NotAFile(const std::string& path) {
  std::error_code failure;
  const auto status = fs::status(path, failure);
  if (fs::exists(status) && !fs::is_regular_file(status)) return "it is not a plain file";
  return {};
}

// Why the folder of `path` keeps a store from being made or written, or nothing.
// SQLite's own words for this name the file, not the folder.
std::string FolderProblem(const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) folder = ".";
  if (::access(folder.c_str(), W_OK | X_OK) == 0) return {};
  return "the folder " + Quoted(folder.string()) + " cannot be written (" + std::strerror(errno) +
         ")";
}

std::string NewerMessage(const std::string& path, std::int64_t version) {
  return "The progress file " + Quoted(path) + " is of a newer format (" + std::to_string(version) +
         ") than this version of Versetta reads (" + std::to_string(kSchemaVersion) +
         "). It is left as it is, and checks are not recorded.";
}

}  // namespace

std::string BodyHash(std::u16string_view body) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  constexpr std::uint64_t kPrime = 0x100000001B3ull;
  for (const char16_t unit : body) {
    hash = (hash ^ (static_cast<std::uint64_t>(unit) & 0xFF)) * kPrime;
    hash = (hash ^ (static_cast<std::uint64_t>(unit) >> 8)) * kPrime;
  }
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return digits;
}

int PercentRight(const CheckRecord& check) {
  if (check.asked <= 0 || check.right <= 0) return 0;
  return static_cast<int>(std::int64_t{check.right} * 100 / check.asked);
}

ProgressStore::ProgressStore(std::unique_ptr<ProgressDatabase> database)
    : database_(std::move(database)) {}

ProgressStore::~ProgressStore() = default;

ProgressStore::OpenResult ProgressStore::Open(const std::string& path) {
  OpenResult opened;
  if (const auto problem = NotAFile(path); !problem.empty()) {
    opened.message = "Cannot open the progress file " + Quoted(path) + ": " + problem + ".";
    return opened;
  }
  Attempt attempt = Attach(path, true);
  if (attempt.outcome == Outcome::Opened) {
    opened.store.reset(new ProgressStore(std::move(attempt.connection)));
    return opened;
  }
  if (attempt.outcome == Outcome::Newer) {
    opened.message = NewerMessage(path, attempt.version);
    return opened;
  }
  if (attempt.outcome == Outcome::Failed) {
    const auto folder_problem = FolderProblem(path);
    opened.message = "Cannot open the progress file " + Quoted(path) + ": " +
                     (folder_problem.empty() ? attempt.reason : folder_problem) + ".";
    return opened;
  }
  // Damaged: closed before it is moved, then a fresh store in its place.
  attempt.connection.reset();
  std::string error;
  const std::string damaged =
      "The progress file " + Quoted(path) + " cannot be read (" + attempt.reason + ")";
  if (!SetAside(path, &error)) {
    opened.message = damaged + " and could not be moved aside: " + error + ".";
    return opened;
  }
  opened.set_aside = true;
  Attempt fresh = Attach(path, true);
  if (fresh.outcome != Outcome::Opened) {
    opened.message = damaged + ". It was moved to " + Quoted(path + ".damaged") +
                     ", but a new one cannot be made: " + fresh.reason + ".";
    return opened;
  }
  opened.store.reset(new ProgressStore(std::move(fresh.connection)));
  opened.message =
      damaged + ". It was moved to " + Quoted(path + ".damaged") + " and a new one was begun.";
  return opened;
}

ProgressStore::OpenResult ProgressStore::OpenForReading(const std::string& path) {
  OpenResult opened;
  std::error_code failure;
  if (!fs::exists(fs::symlink_status(path, failure))) {
    opened.message = "The progress file " + Quoted(path) + " does not exist.";
    return opened;
  }
  if (const auto problem = NotAFile(path); !problem.empty()) {
    opened.message = "Cannot open the progress file " + Quoted(path) + ": " + problem + ".";
    return opened;
  }
  Attempt attempt = Attach(path, false);
  switch (attempt.outcome) {
    case Outcome::Opened:
      opened.store.reset(new ProgressStore(std::move(attempt.connection)));
      break;
    case Outcome::Newer:
      opened.message = NewerMessage(path, attempt.version);
      break;
    case Outcome::Damaged:
      opened.message =
          "The progress file " + Quoted(path) + " cannot be read (" + attempt.reason + ").";
      break;
    case Outcome::Failed:
      opened.message =
          "Cannot open the progress file " + Quoted(path) + ": " + attempt.reason + ".";
      break;
  }
  return opened;
}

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
  if (!c.Exec("BEGIN IMMEDIATE", error)) return false;
  const auto written = [&] {
    const auto text_id = c.EnsureText(text);
    if (!text_id) return false;
    {
      Use use(c.insert_check.get());
      use.Int(*text_id)
          .Int(check.finished_at)
          .Int(check.mode)
          .Int(check.amount)
          .Int(check.asked)
          .Int(check.right)
          .Real(check.seconds);
      if (use.Step() != SQLITE_DONE) return false;
    }
    const std::int64_t check_id = sqlite3_last_insert_rowid(c.db);
    std::int64_t position = 0;
    for (const auto& word : check.missed) {
      Use use(c.insert_missed.get());
      use.Int(check_id).Int(++position).Int(word.number).Text(word.word);
      if (use.Step() != SQLITE_DONE) return false;
    }
    return true;
  }();
  if (written && c.Exec("COMMIT", error)) return true;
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
    Use use(c.recent_checks.get());
    const auto limit = static_cast<std::int64_t>(
        std::min<std::size_t>(count, std::numeric_limits<std::int64_t>::max()));
    use.Text(text.title).Text(text.body_hash).Int(limit);
    int result;
    while ((result = use.Step()) == SQLITE_ROW) {
      auto check = c.CheckAt(use, 0);
      if (!check) break;
      checks.push_back(std::move(*check));
    }
    if (result != SQLITE_DONE) {
      if (error) *error = Reason(c.db);
      checks.clear();
    }
  }
  c.Rollback();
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
    if (!from_id) return result == SQLITE_DONE;  // no history to move
    const auto to_id = c.EnsureText(to);
    if (!to_id) return false;
    {
      Use use(c.move_checks.get());
      use.Int(*from_id).Int(*to_id);
      if (use.Step() != SQLITE_DONE) return false;
    }
    Use use(c.delete_text.get());
    use.Int(*from_id);
    return use.Step() == SQLITE_DONE;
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
    Use use(c.all_checks.get());
    int result;
    while ((result = use.Step()) == SQLITE_ROW) {
      TextKey key{use.TextAt(0), use.TextAt(1)};
      auto check = c.CheckAt(use, 2);
      if (!check) break;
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

}  // namespace versetta
