/*
 * Builds and reads the store's tables. A fresh store gets the version-1 tables and then the same
 * version-2 changes an upgrade applies, so both end with the same tables and user_version 2.
 * Either path then inserts the default FsrsModel as the single review_model row. On opening,
 * ReadModel sorts that row into usable, rejected or unknown, and FindUnsoundSchedules looks for
 * schedule rows that no model could produce.
 */
#include "recall/progress_schema.h"

#include <sqlite3.h>

#include <cstdlib>
#include <string>

#include "recall/progress_database.h"

namespace versetta {
namespace {

constexpr const char* kVersion1Tables = R"sql(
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
)sql";

// A schedule is what the text's graded checks give under the model named beside it;
// it is kept so that the list of what is due is read, not worked out, at each look.
constexpr const char* kVersion2Changes = R"sql(
ALTER TABLE checks ADD COLUMN drill INTEGER NOT NULL DEFAULT 0;
ALTER TABLE checks ADD COLUMN peeked INTEGER NOT NULL DEFAULT 0;
CREATE TABLE schedules(
  text_id INTEGER PRIMARY KEY REFERENCES texts(id),
  stability REAL NOT NULL,
  difficulty REAL NOT NULL,
  last_review INTEGER NOT NULL,
  due INTEGER NOT NULL,
  reviews INTEGER NOT NULL,
  lapses INTEGER NOT NULL);
CREATE TABLE review_model(
  id INTEGER PRIMARY KEY CHECK(id = 1),
  name TEXT NOT NULL,
  version INTEGER NOT NULL,
  parameters TEXT NOT NULL,
  desired_retention REAL NOT NULL);
PRAGMA user_version = 2;
)sql";

// Writes the default model as row 1, the only id review_model's CHECK allows, so a second call
// fails unless the row was deleted first.
bool InsertModel(const ProgressDatabase& database, std::string* error) {
  const FsrsModel model;
  sqlite3_stmt* raw = nullptr;
  int result = sqlite3_prepare_v2(database.db,
                                  "INSERT INTO review_model(id, name, version, parameters, "
                                  "desired_retention) VALUES(1, ?1, ?2, ?3, ?4)",
                                  -1, &raw, nullptr);
  // Taking ownership before the result is looked at finalizes the statement on every path,
  // including a failed prepare, which leaves result short of SQLITE_DONE.
  StatementPtr statement(raw);
  if (result == SQLITE_OK) {
    StatementUse use(raw);
    use.Text(FsrsModel::kName).Int(FsrsModel::kVersion).Text(model.ParametersText());
    use.Real(model.DesiredRetention());
    result = use.Step();
  }
  if (result == SQLITE_DONE) return true;
  *error = Reason(database.db);
  return false;
}

// "a,b,c": the numbers, or false when the text is not kParameterCount of them.
bool ParseParameters(const std::string& text, FsrsModel::Parameters& w) {
  const char* at = text.c_str();
  for (std::size_t i = 0; i < w.size(); ++i) {
    char* end = nullptr;
    w[i] = std::strtod(at, &end);
    if (end == at) return false;
    // Every number but the last must end at a comma, and the last at the string's end. With three
    // parameters, "1,2,3" parses; "1,2" fails at the 2, which ends where a comma is wanted;
    // "1,2,3,4" fails at the 3, which is followed by a comma where the end is wanted.
    const char expected = i + 1 < w.size() ? ',' : '\0';
    if (*end != expected) return false;
    at = end + 1;
  }
  return true;
}

}  // namespace

bool CreateTables(const ProgressDatabase& database, std::string* error) {
  return database.Exec(kVersion1Tables, error) && database.Exec(kVersion2Changes, error) &&
         InsertModel(database, error);
}

bool UpgradeFromVersion1(const ProgressDatabase& database, std::string* error) {
  return database.Exec(kVersion2Changes, error) && InsertModel(database, error);
}

ModelFound ReadModel(ProgressDatabase& database, std::string* problem) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(database.db,
                         "SELECT name, version, parameters, desired_retention FROM review_model "
                         "WHERE id = 1",
                         -1, &raw, nullptr) != SQLITE_OK) {
    return ModelFound::Unknown;
  }
  StatementPtr statement(raw);
  StatementUse use(raw);
  // A missing row counts as a model this version does not know, as a failed prepare does above (a
  // store without review_model, say).
  if (use.Step() != SQLITE_ROW) return ModelFound::Unknown;
  // A name or version other than this build's FsrsModel is Unknown, not Unsound, and `problem` is
  // left as it was.
  if (use.TextAt(0) != FsrsModel::kName || use.Int64At(1) != FsrsModel::kVersion) {
    return ModelFound::Unknown;
  }
  FsrsModel::Parameters w{};
  if (!ParseParameters(use.TextAt(2), w)) {
    *problem = "its parameters are not " + std::to_string(FsrsModel::kParameterCount) + " numbers";
    return ModelFound::Unsound;
  }
  const double retention = use.RealAt(3);
  *problem = FsrsModel::ProblemOf(w, retention);
  if (!problem->empty()) return ModelFound::Unsound;
  database.model = FsrsModel(w, retention);
  return ModelFound::Sound;
}

bool ResetModel(const ProgressDatabase& database, std::string* error) {
  // The old row goes first because review_model's key is fixed at 1.
  return database.Exec("DELETE FROM review_model", error) && InsertModel(database, error);
}

bool FindUnsoundSchedules(const ProgressDatabase& database, bool* found, int* result) {
  // One EXISTS query answers for the whole table. A row fails the NOT(...) when any column has the
  // wrong type or lies outside its range, and typeof also turns away NULL, text and blob. For
  // example, reviews 3 with lapses 4 makes `found` true.
  const std::string sql =
      "SELECT EXISTS(SELECT 1 FROM schedules WHERE NOT ("
      "typeof(stability) IN ('real', 'integer') AND stability BETWEEN " +
      std::to_string(FsrsModel::kMinStability) + " AND " +
      std::to_string(FsrsModel::kMaxStability) +
      " AND typeof(difficulty) IN ('real', 'integer') AND difficulty BETWEEN 1 AND 10"
      " AND typeof(last_review) = 'integer' AND last_review BETWEEN " +
      std::to_string(kEarliestTime) + " AND " + std::to_string(kLatestTime) +
      " AND typeof(due) = 'integer' AND due BETWEEN " + std::to_string(kEarliestTime) + " AND " +
      std::to_string(kLatestTime) +
      " AND typeof(reviews) = 'integer' AND reviews BETWEEN 1 AND 2147483647"
      " AND typeof(lapses) = 'integer' AND lapses BETWEEN 0 AND reviews))";
  sqlite3_stmt* raw = nullptr;
  *result = sqlite3_prepare_v2(database.db, sql.c_str(), -1, &raw, nullptr);
  StatementPtr statement(raw);
  if (*result != SQLITE_OK) return false;
  *result = sqlite3_step(raw);
  if (*result != SQLITE_ROW) return false;
  *found = sqlite3_column_int(raw, 0) != 0;
  return true;
}

}  // namespace versetta
