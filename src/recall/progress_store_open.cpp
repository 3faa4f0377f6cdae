// Opening a progress store: the file is looked at, set aside when damaged, and given
// its tables when new.
#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "recall/progress_database.h"
#include "recall/progress_schema.h"
#include "recall/progress_store.h"
#include "recall/store_set_aside.h"

namespace versetta {
namespace {

namespace fs = std::filesystem;

// How long a statement waits for another connection's lock before it fails.
constexpr int kBusyMilliseconds = 5000;

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// A failure of the file's surroundings rather than of its contents: the file may be
// sound, so it is left where it is. Every other failure of a file SQLite could open
// and read means contents it cannot use. Running out of memory on a store of a few
// checks is what damaged contents make SQLite say, not a trouble that passes.
bool IsOfTheSurroundings(int result, const std::string& path) {
  switch (result & 0xFF) {
    case SQLITE_READONLY: {
      // A file we may write, in a folder we may write (its journal goes there), that
      // SQLite will not write is of a format it cannot write.
      fs::path folder = fs::path(path).parent_path();
      if (folder.empty()) folder = ".";
      return ::access(path.c_str(), W_OK) != 0 || ::access(folder.c_str(), W_OK | X_OK) != 0;
    }
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_PERM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
    case SQLITE_NOLFS:
    case SQLITE_AUTH:
      return true;
    default:
      return false;
  }
}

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

Attempt Failure(Outcome outcome, std::string reason) {
  Attempt attempt;
  attempt.outcome = outcome;
  attempt.reason = std::move(reason);
  return attempt;
}

// A failed SQLite call while the file at `path` is looked at.
Attempt FailureOf(int result, sqlite3* db, const std::string& path) {
  return Failure(IsOfTheSurroundings(result, path) ? Outcome::Failed : Outcome::Damaged,
                 Reason(db));
}

// Turns WAL mode on; the failure, if any. Switching to it is often the first write to
// a file that was found here, so a file SQLite may read but not write is found out by
// it, and is damaged like any other.
std::optional<Attempt> UseWal(sqlite3* db, const std::string& path) {
  sqlite3_stmt* raw = nullptr;
  int result = sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &raw, nullptr);
  StatementPtr statement(raw);
  if (result == SQLITE_OK) result = sqlite3_step(raw);
  if (result != SQLITE_ROW) return FailureOf(result, db, path);
  const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
  if (mode == nullptr || std::strcmp(mode, "wal") != 0) {
    return Failure(Outcome::Failed,
                   std::string("the journal stays in mode ") + (mode ? mode : "unknown"));
  }
  return std::nullopt;
}

// Makes the store's file, when there is none yet, readable by its owner alone like the
// other data files; SQLite would make it with the process's default mode, and its
// -wal and -shm files follow the file's. False when it cannot be made.
bool MakePrivateFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd >= 0) return ::close(fd) == 0;
  return errno == EEXIST;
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

// Copies the store and its rollback journal into a new private folder in the temporary
// folder, for SQLite to recover there; the copy's path, or an empty one on failure.
fs::path RecoveryCopy(const std::string& path, fs::path& scratch) {
  std::error_code failure;
  std::string folder = (fs::temp_directory_path(failure) / "versetta-progress-XXXXXX").string();
  if (failure || ::mkdtemp(folder.data()) == nullptr) return {};
  scratch = folder;
  const fs::path copy = scratch / "progress.sqlite";
  fs::copy_file(path, copy, failure);
  if (!failure) fs::copy_file(path + "-journal", copy.string() + "-journal", failure);
  return failure ? fs::path() : copy;
}

constexpr const char* kGivenUp = "opening it was given up";
// What a store opened to the end is given as the word to stop.
const std::atomic<bool> kNeverStop{false};

// SQLite's progress handler: a non-zero answer interrupts the statement running.
int Stopped(void* stop) { return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0; }

Attempt Attach(const std::string& path, bool writable, const std::atomic<bool>& stop = kNeverStop) {
  auto connection = std::make_unique<ProgressDatabase>();
  connection->writable = writable;
  int result;
  std::error_code failure;
  if (!writable && fs::exists(fs::symlink_status(path + "-journal", failure))) {
    // A rollback journal beside the file may be hot: the file then holds pages of a
    // transaction that never committed, which SQLite rolls back before it shows
    // anything, writing the file. The person's file is never written: a copy of the
    // two is recovered in a private folder and read.
    const fs::path copy = RecoveryCopy(path, connection->scratch);
    if (copy.empty()) return Failure(Outcome::Failed, "its journal cannot be copied to be read");
    result = sqlite3_open_v2(copy.c_str(), &connection->db, SQLITE_OPEN_READWRITE, nullptr);
  } else if (writable) {
    if (!MakePrivateFile(path)) return Failure(Outcome::Failed, std::strerror(errno));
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
  sqlite3_progress_handler(db, 1000, Stopped, const_cast<std::atomic<bool>*>(&stop));
  if (writable && sqlite3_db_readonly(db, "main") == 1) {
    return Failure(IsOfTheSurroundings(SQLITE_READONLY, path) ? Outcome::Failed : Outcome::Damaged,
                   "the file cannot be written");
  }
  if (!writable) sqlite3_exec(db, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);

  std::int64_t version = 0;
  result = PragmaInt(db, "PRAGMA user_version", &version);
  if (result != SQLITE_OK) return FailureOf(result, db, path);
  if (version > kSchemaVersion) {
    Attempt newer = Failure(Outcome::Newer, {});
    newer.version = version;
    return newer;
  }
  std::string problem;
  result = QuickCheck(db, &problem);
  if (result != SQLITE_OK) return FailureOf(result, db, path);
  if (!problem.empty()) return Failure(Outcome::Damaged, "the file is damaged: " + problem);
  if (version < 0) return Failure(Outcome::Damaged, "its format is unknown");

  std::string error;
  if (version == 0) {
    std::int64_t objects = 0;
    result = PragmaInt(db, "SELECT count(*) FROM sqlite_schema", &objects);
    if (result != SQLITE_OK) return FailureOf(result, db, path);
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
    if (auto failed = UseWal(db, path)) return std::move(*failed);
    if (!connection->Exec("BEGIN IMMEDIATE", &error)) return Failure(Outcome::Failed, error);
    if (!CreateTables(*connection, &error) || !connection->Exec("COMMIT", &error)) {
      connection->Rollback();
      return Failure(Outcome::Failed, error);
    }
  }
  const int tables = version == 0 ? kSchemaVersion : static_cast<int>(version);
  // Every statement is prepared before anything is written to a file that was found
  // here: one that does not fit the tables shows a file of this version's number
  // without its tables, which must be set aside as it was.
  if (!connection->PrepareAll(tables, &result)) {
    if ((result & 0xFF) == SQLITE_ERROR) {
      return Failure(Outcome::Damaged, "its tables are not those of a progress store");
    }
    return FailureOf(result, db, path);
  }
  std::string model_problem;
  bool unsound_schedules = false;
  if (tables >= 2) {
    if (ReadModel(*connection, &model_problem) == ModelFound::Unknown) {
      return Failure(Outcome::Damaged, "its review model is not one this version knows");
    }
    if (!FindUnsoundSchedules(*connection, &unsound_schedules, &result)) {
      return FailureOf(result, db, path);
    }
  }
  connection->version = tables;
  if (writable && version != 0) {
    if (auto failed = UseWal(db, path)) return std::move(*failed);
  }
  if (writable && (!connection->Exec("PRAGMA synchronous = FULL", &error) ||
                   !connection->Exec("PRAGMA foreign_keys = ON", &error))) {
    return Failure(Outcome::Failed, error);
  }
  if (writable && version != 0) {
    // SQLite opens a file of a format it may read but not write, and says so only at the
    // first write: a store that would take no check is found out now, by a write that
    // is rolled back.
    const std::string probe =
        "BEGIN IMMEDIATE; PRAGMA user_version = " + std::to_string(version) + ";";
    result = sqlite3_exec(db, probe.c_str(), nullptr, nullptr, nullptr);
    const bool in_transaction = sqlite3_get_autocommit(db) == 0;
    if (in_transaction) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (result != SQLITE_OK) return FailureOf(result, db, path);
  }
  std::string note;
  if (!model_problem.empty() || unsound_schedules) {
    // The checks are sound, so the schedules are made from them again, by the default
    // model when the store's cannot make any: every check stays, and is scheduled.
    note = model_problem.empty() ? "Some review schedules in the progress file " + Quoted(path) +
                                       " held impossible values"
                                 : "The review model in the progress file " + Quoted(path) +
                                       " cannot make schedules (" + model_problem + ")";
    if (!writable) {
      connection->derive_schedules = true;
      note += "; the schedules are worked out from the checks" +
              std::string(model_problem.empty() ? "." : " by the default model.");
    } else {
      const bool repaired = connection->Exec("BEGIN IMMEDIATE", &error) &&
                            (model_problem.empty() || ResetModel(*connection, &error)) &&
                            connection->RefreshAllSchedules() && !stop.load() &&
                            connection->Exec("COMMIT", &error);
      if (!repaired) {
        if (error.empty()) error = Reason(db);
        const int failed = sqlite3_extended_errcode(db);
        connection->Rollback();
        if (stop.load()) return Failure(Outcome::Failed, kGivenUp);
        return Failure(IsOfTheSurroundings(failed, path) ? Outcome::Failed : Outcome::Damaged,
                       "its schedules cannot be made again: " + error);
      }
      note += model_problem.empty()
                  ? "; they were made again from the checks."
                  : "; the default model now makes them, and every schedule was made again "
                    "from the checks.";
    }
  }
  if (writable && tables == 1) {
    // A version-1 store takes the schedule in one transaction, every check kept and
    // each text's schedule made from its history: all of it, or nothing.
    const bool upgraded =
        connection->Exec("BEGIN IMMEDIATE", &error) && UpgradeFromVersion1(*connection, &error) &&
        connection->PrepareAll(kSchemaVersion, &result) && connection->RefreshAllSchedules() &&
        !stop.load() && connection->Exec("COMMIT", &error);
    if (!upgraded) {
      if (error.empty()) error = Reason(db);
      const int failed = sqlite3_extended_errcode(db);
      connection->Rollback();
      if (stop.load()) return Failure(Outcome::Failed, kGivenUp);
      // No room, say, leaves it for the next start; tables in the way mean a file
      // that is not quite ours, set aside as it was found.
      return Failure(IsOfTheSurroundings(failed, path) ? Outcome::Failed : Outcome::Damaged,
                     "it cannot be brought to the new format: " + error);
    }
    connection->version = kSchemaVersion;
  }
  sqlite3_progress_handler(db, 0, nullptr, nullptr);
  Attempt opened;
  opened.outcome = Outcome::Opened;
  opened.reason = std::move(note);
  connection->in_use = true;
  opened.connection = std::move(connection);
  return opened;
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

bool ProgressStore::NeedsUpgrade(const std::string& path) {
  if (!NotAFile(path).empty()) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  // A database's header: its magic text, and its user_version at byte 60, big-endian.
  unsigned char header[64];
  const ssize_t got = ::pread(fd, header, sizeof header, 0);
  ::close(fd);
  if (got != static_cast<ssize_t>(sizeof header) ||
      std::memcmp(header, "SQLite format 3", 16) != 0) {
    return false;
  }
  const std::int64_t version =
      std::int32_t(std::uint32_t{header[60]} << 24 | std::uint32_t{header[61]} << 16 |
                   std::uint32_t{header[62]} << 8 | header[63]);
  return version > 0 && version < kSchemaVersion;
}

ProgressStore::OpenResult ProgressStore::Open(const std::string& path) {
  return OpenUnlessStopped(path, kNeverStop);
}

ProgressStore::OpenResult ProgressStore::OpenUnlessStopped(const std::string& path,
                                                           const std::atomic<bool>& stop) {
  OpenResult opened;
  if (const auto problem = NotAFile(path); !problem.empty()) {
    opened.message = "Cannot open the progress file " + Quoted(path) + ": " + problem + ".";
    return opened;
  }
  Attempt attempt = Attach(path, true, stop);
  if (attempt.outcome == Outcome::Opened) {
    opened.store.reset(new ProgressStore(std::move(attempt.connection)));
    opened.message = std::move(attempt.reason);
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
  const std::string target = SetStoreAside(path, &error);
  if (target.empty()) {
    opened.message = damaged + " and could not be moved aside: " + error + ".";
    return opened;
  }
  opened.set_aside = true;
  Attempt fresh = Attach(path, true);
  if (fresh.outcome != Outcome::Opened) {
    opened.message = damaged + ". It was moved to " + Quoted(target) +
                     ", but a new one cannot be made: " + fresh.reason + ".";
    return opened;
  }
  opened.store.reset(new ProgressStore(std::move(fresh.connection)));
  opened.message = damaged + ". It was moved to " + Quoted(target) + " and a new one was begun.";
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
      opened.message = std::move(attempt.reason);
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

}  // namespace versetta
