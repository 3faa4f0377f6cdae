// The review schedule in the progress store: a version-1 store taken to version 2 in
// one transaction with its schedules made from its history, schedules kept with each
// check and through an edit, drills kept apart, and a version-1 store read as it is.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "recall/progress_schema.h"
#include "recall/progress_store.h"
#include "recall/review_schedule.h"
#include "temp_dir.h"
#include "test_support.h"

namespace versetta {
namespace {

namespace fs = std::filesystem;

// Checks are stamped at kStart plus whole multiples of this many seconds, so every time in the
// histories below is an exact, fixed number.
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kStart = 1'700'000'000;

// Runs SQL on a file of the test's own and gives the first column of its last rows.
std::vector<std::string> Sql(const fs::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::vector<std::string> values;
  // The CREATE flag lets WriteVersion1Store build a store in a file that does not yet exist; later
  // calls reopen the same file read-write.
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  const char* rest = sql.c_str();
  // Each pass prepares one statement and moves rest past it. A null statement means only
  // whitespace or a comment was left. A failed prepare stops the loop, and statements already run
  // stay applied.
  while (rest && *rest) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, rest, -1, &statement, &rest) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
      break;
    }
    if (!statement) continue;
    // Rows are cleared per statement, so the result holds only the last row-producing statement's
    // first column.
    values.clear();
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(statement, 0);
      // A NULL column comes back as the text "NULL" rather than an empty string.
      values.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close_v2(db);
  return values;
}

// A store as version 1 wrote it: two texts, one with a history of four checks, in WAL
// mode.
void WriteVersion1Store(const fs::path& path) {
  // Columns are id, text_id, finished_at, mode, amount, asked, right_count and seconds. Text 1 has
  // four checks out of 20 asked: 20 right on day 0, 18 on day 2, 5 on day 9 and 17 on day 10. Text
  // 2 has one check, 4 of 4, on day 1. The test below expects four reviews and one lapse from text
  // 1's history.
  const std::string checks =
      "INSERT INTO checks VALUES"
      "(1, 1, " +
      std::to_string(kStart) +
      ", 3, 7, 20, 20, 30.0),"
      "(2, 1, " +
      std::to_string(kStart + 2 * kDay) +
      ", 3, 7, 20, 18, 31.0),"
      "(3, 1, " +
      std::to_string(kStart + 9 * kDay) +
      ", 3, 7, 20, 5, 40.0),"
      "(4, 2, " +
      std::to_string(kStart + kDay) +
      ", 1, 0, 4, 4, 9.5),"
      "(5, 1, " +
      std::to_string(kStart + 10 * kDay) + ", 3, 7, 20, 17, 35.0);";
  // There is no review_model or schedules table, and user_version is 1. The two missed words
  // belong to check 2. Switching to WAL last leaves the file as a version-1 store in WAL mode.
  Sql(path,
      "CREATE TABLE texts(id INTEGER PRIMARY KEY, title TEXT NOT NULL, body_hash TEXT NOT NULL,"
      " UNIQUE(title, body_hash));"
      "CREATE TABLE checks(id INTEGER PRIMARY KEY, text_id INTEGER NOT NULL REFERENCES texts(id),"
      " finished_at INTEGER NOT NULL, mode INTEGER NOT NULL, amount INTEGER NOT NULL,"
      " asked INTEGER NOT NULL, right_count INTEGER NOT NULL, seconds REAL NOT NULL);"
      "CREATE INDEX checks_by_text ON checks(text_id, finished_at, id);"
      "CREATE TABLE missed(check_id INTEGER NOT NULL REFERENCES checks(id),"
      " position INTEGER NOT NULL, number INTEGER NOT NULL, word TEXT NOT NULL,"
      " PRIMARY KEY(check_id, position)) WITHOUT ROWID;"
      "INSERT INTO texts VALUES(1, 'Ode', 'aaaa'), (2, 'Sonnet', 'bbbb');" +
          checks +
          "INSERT INTO missed VALUES(2, 1, 4, 'still'), (2, 2, 9, 'bride');"
          "PRAGMA user_version = 1; PRAGMA journal_mode = WAL;");
}

// Title and body hash match the two rows inserted into texts, so lookups reach text ids 1 and 2.
const TextKey kOde{"Ode", "aaaa"};
const TextKey kSonnet{"Sonnet", "bbbb"};

class ProgressScheduleTest : public testing::Test {
 protected:
  fs::path Path() const { return folder_ / "progress.sqlite"; }
  // Failing to open, or setting the store aside, marks the test failed but does not stop it;
  // whatever store came back is still returned.
  std::unique_ptr<ProgressStore> Open() const {
    auto opened = ProgressStore::Open(Path().string());
    EXPECT_TRUE(opened.store) << opened.message;
    EXPECT_FALSE(opened.set_aside) << opened.message;
    return std::move(opened.store);
  }
  TempDir folder_;
};

// Both empty counts as a match. Stability and difficulty come from floating-point work and are
// compared within a few ULPs; every other field must be exactly equal. The ASSERT only leaves this
// helper.
void ExpectSameSchedule(const std::optional<ReviewSchedule>& got,
                        const std::optional<ReviewSchedule>& want) {
  ASSERT_EQ(got.has_value(), want.has_value());
  if (!got) return;
  EXPECT_DOUBLE_EQ(got->memory.stability, want->memory.stability);
  EXPECT_DOUBLE_EQ(got->memory.difficulty, want->memory.difficulty);
  EXPECT_EQ(got->last_review, want->last_review);
  EXPECT_EQ(got->due, want->due);
  EXPECT_EQ(got->reviews, want->reviews);
  EXPECT_EQ(got->lapses, want->lapses);
}

TEST_F(ProgressScheduleTest, AVersion1StoreIsMigratedWithItsHistoryAndScheduled) {
  WriteVersion1Store(Path());
  {
    // Read only, it stays version 1, and its schedules come from its history.
    auto reading = ProgressStore::OpenForReading(Path().string());
    ASSERT_TRUE(reading.store) << reading.message;
    // Two schedules come from the history of a file still at version 1, so schedules are worked
    // out without being written.
    EXPECT_EQ(reading.store->AllSchedules().size(), 2u);
    EXPECT_EQ(Sql(Path(), "PRAGMA user_version"), std::vector<std::string>{"1"});
  }
  auto store = Open();
  EXPECT_EQ(Sql(Path(), "PRAGMA user_version"), std::vector<std::string>{"2"});
  EXPECT_EQ(Sql(Path(), "SELECT count(*) FROM checks"), std::vector<std::string>{"5"});
  // The migration writes one model row holding the default model's name, version, retention 0.9
  // and parameters.
  EXPECT_EQ(Sql(Path(),
                "SELECT name || ' ' || version || ' ' || desired_retention FROM "
                "review_model"),
            std::vector<std::string>{"FSRS 6 0.9"});
  EXPECT_EQ(Sql(Path(), "SELECT parameters FROM review_model"),
            std::vector<std::string>{FsrsModel().ParametersText()});

  const auto ode = store->RecentChecks(kOde, 10);
  ASSERT_EQ(ode.size(), 4u);
  EXPECT_EQ(ode[1].missed, (std::vector<MissedWord>{{4, "still"}, {9, "bride"}}));
  // The stored schedule must equal one recomputed from the charted checks with the default model.
  ExpectSameSchedule(store->Schedule(kOde), ScheduleFrom(ode, FsrsModel()));
  EXPECT_EQ(store->Schedule(kOde)->reviews, 4);
  EXPECT_EQ(store->Schedule(kOde)->lapses, 1);
  ExpectSameSchedule(store->Schedule(kSonnet),
                     ScheduleFrom(store->RecentChecks(kSonnet, 10), FsrsModel()));
  EXPECT_EQ(store->AllSchedules().size(), 2u);
  // The integrity check confirms that the migrated file is still readable in full.
  EXPECT_EQ(Sql(Path(), "PRAGMA quick_check"), std::vector<std::string>{"ok"});
}

// One transaction: a migration that cannot be written leaves the store as it was,
// to be migrated at the next start; one that finds tables in its way sets the store
// aside exactly as it was.
TEST_F(ProgressScheduleTest, AMigrationIsWholeOrNotAtAll) {
  WriteVersion1Store(Path());
  // Enough texts that their schedules fill more than the room there is.
  std::string texts = "INSERT INTO texts(title, body_hash) VALUES";
  // Titles run from "0" to "2999", all with one hash, and each new text gets one check at time
  // 1000. The migration therefore has to write 3002 schedules, which does not fit under the 64 KiB
  // limit below.
  for (int i = 0; i < 3000; ++i) texts += (i ? ",('" : "('") + std::to_string(i) + "', 'h')";
  Sql(Path(), texts +
                  "; INSERT INTO checks(text_id, finished_at, mode, amount, asked, "
                  "right_count, seconds) SELECT id, 1000, 1, 0, 1, 1, 1.0 FROM texts "
                  "WHERE id > 2;");
  {
    // While the size limit holds, the migration's writes fail. The open must then fail without
    // setting the store aside, and its message must mention the new format.
    test::FileSizeLimit full(64 * 1024);
    const auto opened = ProgressStore::Open(Path().string());
    EXPECT_FALSE(opened.store);
    EXPECT_FALSE(opened.set_aside);
    EXPECT_NE(opened.message.find("new format"), std::string::npos) << opened.message;
  }
  EXPECT_EQ(Sql(Path(), "PRAGMA user_version"), std::vector<std::string>{"1"});
  EXPECT_EQ(Sql(Path(), "SELECT count(*) FROM sqlite_schema WHERE name = 'schedules'"),
            std::vector<std::string>{"0"});
  EXPECT_FALSE(fs::exists(Path().string() + ".damaged"));
  // With the limit gone, the same file migrates: 3000 added texts plus Ode and Sonnet.
  EXPECT_EQ(Open()->AllSchedules().size(), 3002u);

  fs::remove_all(folder_.Path());
  fs::create_directory(folder_.Path());
  WriteVersion1Store(Path());
  // A review_model table of the wrong shape blocks the migration, so the whole file is set aside
  // with its bytes unchanged.
  Sql(Path(), "CREATE TABLE review_model(x)");
  const auto bytes = ReadBytes(Path());
  const auto opened = ProgressStore::Open(Path().string());
  EXPECT_TRUE(opened.set_aside) << opened.message;
  EXPECT_EQ(ReadBytes(Path().string() + ".damaged"), bytes);
}

// Opening given up (the program closing while it runs) leaves a version-1 store as it
// was, to be brought up at the next start.
TEST_F(ProgressScheduleTest, AMigrationGivenUpLeavesTheStoreAsItWas) {
  WriteVersion1Store(Path());
  EXPECT_TRUE(ProgressStore::NeedsUpgrade(Path().string()));
  // The stop flag is set before the call, so opening gives up before the migration writes
  // anything.
  const std::atomic<bool> stop{true};
  const auto opened = ProgressStore::OpenUnlessStopped(Path().string(), stop);
  EXPECT_FALSE(opened.store);
  EXPECT_FALSE(opened.set_aside);
  EXPECT_EQ(Sql(Path(), "PRAGMA user_version"), std::vector<std::string>{"1"});
  EXPECT_EQ(Sql(Path(), "SELECT count(*) FROM checks"), std::vector<std::string>{"5"});
  EXPECT_FALSE(fs::exists(Path().string() + ".damaged"));
  EXPECT_EQ(Open()->AllSchedules().size(), 2u);
  // Once a normal Open has migrated the file, it no longer reports that it needs an upgrade.
  EXPECT_FALSE(ProgressStore::NeedsUpgrade(Path().string()));
}

TEST_F(ProgressScheduleTest, EachCheckReschedulesADrillDoesNotAndAnEditKeepsTheSchedule) {
  auto store = Open();
  EXPECT_FALSE(store->Schedule(kOde));
  CheckRecord check;
  check.finished_at = kStart;
  check.asked = 3;
  check.right = 1;
  check.missed = {{1, "a"}, {2, "b"}};
  ASSERT_TRUE(store->AddCheck(kOde, check));
  const auto failed = store->Schedule(kOde);
  ASSERT_TRUE(failed);
  // With 1 of 3 right, the schedule falls due on the next local day.
  EXPECT_EQ(LocalDay(failed->due), LocalDay(kStart) + 1);

  CheckRecord drill = check;
  drill.finished_at = kStart + 60;
  drill.drill = true;
  drill.right = 3;
  drill.missed.clear();
  // A drill with every word right, made a minute later, is stored as the newest check. It leaves
  // the schedule and the charted checks exactly as they were.
  ASSERT_TRUE(store->AddCheck(kOde, drill));
  ExpectSameSchedule(store->Schedule(kOde), failed);
  EXPECT_EQ(store->RecentChecks(kOde, 10).size(), 1u) << "a drill is not charted";
  EXPECT_TRUE(store->AllTexts()[0].checks.back().drill);

  CheckRecord next = drill;
  next.drill = false;
  next.peeked = true;
  next.finished_at = kStart + kDay;
  // A peeked check a day later still counts as a review: two reviews, due later than after the
  // failed check.
  ASSERT_TRUE(store->AddCheck(kOde, next));
  const auto after = store->Schedule(kOde);
  EXPECT_EQ(after->reviews, 2);
  EXPECT_GT(after->due, failed->due);

  const TextKey edited{"Ode", "cccc"};
  // Moving the history to the edited text's hash carries the schedule with it and leaves none
  // under the old key. Both facts hold after reopening, where the third stored check is the peeked
  // one.
  ASSERT_TRUE(store->MoveHistory(kOde, edited));
  ExpectSameSchedule(store->Schedule(edited), after);
  EXPECT_FALSE(store->Schedule(kOde));
  store.reset();
  ExpectSameSchedule(Open()->Schedule(edited), after);
  EXPECT_TRUE(Open()->AllTexts()[0].checks[2].peeked);
}

TEST_F(ProgressScheduleTest, AStoreOfVersion2WithoutItsModelIsSetAside) {
  Open().reset();
  // Deleting the model row leaves a version-2 store that cannot schedule, so opening sets it aside
  // as .damaged and starts a new one.
  Sql(Path(), "DELETE FROM review_model");
  auto opened = ProgressStore::Open(Path().string());
  ASSERT_TRUE(opened.store) << opened.message;
  EXPECT_TRUE(opened.set_aside);
  EXPECT_TRUE(fs::exists(Path().string() + ".damaged"));
}

}  // namespace
}  // namespace versetta
