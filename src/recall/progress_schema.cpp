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

bool InsertModel(const ProgressDatabase& database, std::string* error) {
  const FsrsModel model;
  sqlite3_stmt* raw = nullptr;
  int result = sqlite3_prepare_v2(database.db,
                                  "INSERT INTO review_model(id, name, version, parameters, "
                                  "desired_retention) VALUES(1, ?1, ?2, ?3, ?4)",
                                  -1, &raw, nullptr);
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

bool ReadModel(ProgressDatabase& database) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(database.db,
                         "SELECT name, version, parameters, desired_retention FROM review_model "
                         "WHERE id = 1",
                         -1, &raw, nullptr) != SQLITE_OK) {
    return false;
  }
  StatementPtr statement(raw);
  StatementUse use(raw);
  if (use.Step() != SQLITE_ROW) return false;
  FsrsModel::Parameters w{};
  const double retention = use.RealAt(3);
  if (use.TextAt(0) != FsrsModel::kName || use.Int64At(1) != FsrsModel::kVersion ||
      !ParseParameters(use.TextAt(2), w) || !(retention > 0 && retention < 1)) {
    return false;
  }
  database.model = FsrsModel(w, retention);
  return true;
}

}  // namespace versetta
