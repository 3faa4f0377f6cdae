// What the progress store tests share: a raw SQLite connection to look at the file,
// checks to add and compare, two texts, and a fixture with a store in a fresh folder.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "recall/progress_store.h"
#include "temp_dir.h"

// Not in an unnamed namespace: the test files share the fixture's suite.
namespace versetta::store_test {

namespace fs = std::filesystem;

// A second connection of the test's own, to see the file as SQLite sees it.
class RawDatabase {
 public:
  explicit RawDatabase(const fs::path& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
      ADD_FAILURE() << "cannot open " << path;
    }
  }
  ~RawDatabase() { sqlite3_close_v2(db_); }
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;

  void Exec(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << (message ? message : "?");
    }
    sqlite3_free(message);
  }
  // The first column of every row, as text.
  std::vector<std::string> Column(const std::string& sql) {
    std::vector<std::string> values;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
      return values;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(statement, 0);
      values.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
    sqlite3_finalize(statement);
    return values;
  }
  std::string Value(const std::string& sql) {
    const auto values = Column(sql);
    return values.empty() ? "" : values.front();
  }

 private:
  sqlite3* db_ = nullptr;
};

inline CheckRecord Check(std::int64_t at, int asked, std::vector<MissedWord> missed = {}) {
  CheckRecord check;
  check.finished_at = at;
  check.mode = 3;
  check.amount = 7;
  check.asked = asked;
  check.right = asked - static_cast<int>(missed.size());
  check.seconds = 12.25;
  check.missed = std::move(missed);
  return check;
}

// Every field of a check, so that a failing comparison shows what differs.
inline std::string Describe(const CheckRecord& check) {
  std::ostringstream out;
  out << check.finished_at << " m" << check.mode << " a" << check.amount << " " << check.right
      << "/" << check.asked << " " << check.seconds << "s [";
  for (const auto& word : check.missed) out << word.number << ":" << word.word << ";";
  return out.str() + "]";
}

inline std::vector<std::string> Describe(const std::vector<CheckRecord>& checks) {
  std::vector<std::string> out;
  for (const auto& check : checks) out.push_back(Describe(check));
  return out;
}

inline const TextKey kOde{"Ode \"to\" the Sea \xE2\x80\x94 \xC3\xA9lan'); DROP TABLE texts;--",
                          BodyHash(u"Thou still unravish'd bride")};
inline const TextKey kSonnet{"Sonnet", BodyHash(u"Shall I compare thee")};

class ProgressStoreTest : public testing::Test {
 protected:
  std::string Path() const { return (folder_ / "progress.sqlite").string(); }
  std::unique_ptr<ProgressStore> OpenStore() const {
    auto opened = ProgressStore::Open(Path());
    EXPECT_FALSE(opened.set_aside) << opened.message;
    EXPECT_TRUE(opened.store) << opened.message;
    return std::move(opened.store);
  }
  void Add(ProgressStore& store, const TextKey& key, const CheckRecord& check) const {
    std::string error;
    EXPECT_TRUE(store.AddCheck(key, check, &error)) << error;
  }

  TempDir folder_;
};

}  // namespace versetta::store_test
