// What the progress store does with what it should never hold: damaged stores set
// aside one after another, a review model that cannot make schedules, schedule rows
// with impossible values, and checks stamped at the ends of the time range.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "recall/due_list.h"
#include "recall/progress_store.h"
#include "recall/review_schedule.h"
#include "temp_dir.h"
#include "test_support.h"

namespace versetta {
namespace {

namespace fs = std::filesystem;
using test::PrintTo;

constexpr std::int64_t kStart = 1'700'000'000;
constexpr std::int64_t kDay = 86400;
const TextKey kOde{"Ode", "aaaa"};

// Runs SQL on a file of the test's own and gives the first column of the last rows.
std::vector<std::string> Sql(const fs::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::vector<std::string> values;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  const char* rest = sql.c_str();
  while (rest && *rest) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, rest, -1, &statement, &rest) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
      break;
    }
    if (!statement) continue;
    values.clear();
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(statement, 0);
      values.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close_v2(db);
  return values;
}

CheckRecord Check(std::int64_t at, int asked, int right) {
  CheckRecord check;
  check.finished_at = at;
  check.asked = asked;
  check.right = right;
  for (int n = right + 1; n <= asked; ++n) {
    check.missed.push_back({static_cast<std::uint32_t>(n), "w"});
  }
  return check;
}

bool Sound(const ReviewSchedule& schedule) {
  return schedule.memory.stability >= FsrsModel::kMinStability &&
         schedule.memory.stability <= FsrsModel::kMaxStability && schedule.memory.difficulty >= 1 &&
         schedule.memory.difficulty <= 10 && schedule.last_review >= kEarliestTime &&
         schedule.last_review <= kLatestTime && schedule.due >= kEarliestTime &&
         schedule.due <= kLatestTime;
}

class ProgressRepairTest : public testing::Test {
 protected:
  fs::path Path() const { return folder_ / "progress.sqlite"; }
  // A closed store of three graded checks of one text; its schedule.
  ReviewSchedule WriteStore() const {
    auto store = ProgressStore::Open(Path().string()).store;
    EXPECT_TRUE(store);
    EXPECT_TRUE(store->AddCheck(kOde, Check(kStart, 10, 10)));
    EXPECT_TRUE(store->AddCheck(kOde, Check(kStart + 3 * kDay, 10, 7)));
    EXPECT_TRUE(store->AddCheck(kOde, Check(kStart + 5 * kDay, 10, 9)));
    return store->Schedule(kOde).value_or(ReviewSchedule{});
  }

  TempDir folder_;
};

// Each damaged store, and the WAL that holds its last checks, keeps a name of its own:
// neither a file set aside before nor the WAL of one is replaced.
TEST_F(ProgressRepairTest, EveryDamagedStoreIsKeptBesideTheOthers) {
  const std::string path = Path().string();
  WriteText(path + ".damaged-wal", "the WAL of a store set aside long ago");
  for (const std::string round : {"first", "second", "third"}) {
    WriteText(path, round + " damaged store");
    WriteText(path + "-wal", round + " WAL");
    const auto opened = ProgressStore::Open(path);
    ASSERT_TRUE(opened.store) << opened.message;
    EXPECT_TRUE(opened.set_aside);
  }
  EXPECT_EQ(ReadBytes(path + ".damaged-wal"), test::Bytes("the WAL of a store set aside long ago"));
  EXPECT_FALSE(fs::exists(path + ".damaged"));
  const std::pair<const char*, const char*> kept[] = {
      {".damaged.1", "first"}, {".damaged.2", "second"}, {".damaged.3", "third"}};
  for (const auto& [name, round] : kept) {
    EXPECT_EQ(ReadBytes(path + name), test::Bytes(std::string(round) + " damaged store")) << name;
    EXPECT_EQ(ReadBytes(path + name + "-wal"), test::Bytes(std::string(round) + " WAL")) << name;
  }
}

std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

struct ModelCase {
  const char* name;
  std::string parameters;  // replaces the third parameter, or all of them when it has commas
  double retention;
};

class UnsoundModel : public ProgressRepairTest, public testing::WithParamInterface<ModelCase> {};

// A model that cannot make schedules gives way to the default one: every check stays,
// is scheduled again, and the next check is recorded.
TEST_P(UnsoundModel, GivesWayToTheDefaultModel) {
  const ReviewSchedule before = WriteStore();
  const FsrsModel model;
  std::string parameters = GetParam().parameters;
  if (parameters.find(',') == std::string::npos) {
    auto w = FsrsModel::kDefaultParameters;
    std::string text;
    for (std::size_t i = 0; i < w.size(); ++i) {
      text += (i ? "," : "") + (i == 2 ? parameters : std::to_string(w[i]));
    }
    parameters = text;
  }
  Sql(Path(), "UPDATE review_model SET parameters = '" + parameters +
                  "', desired_retention = " + std::to_string(GetParam().retention));
  const auto bytes = ReadBytes(Path());

  // Read only: worked out by the default model, the file untouched.
  {
    auto read = ProgressStore::OpenForReading(Path().string());
    ASSERT_TRUE(read.store) << read.message;
    EXPECT_NE(read.message.find("review model"), std::string::npos) << read.message;
    const auto schedules = read.store->AllSchedules();
    ASSERT_EQ(schedules.size(), 1u);
    EXPECT_EQ(schedules[0].schedule.due, before.due);
  }
  EXPECT_EQ(ReadBytes(Path()), bytes);

  auto opened = ProgressStore::Open(Path().string());
  ASSERT_TRUE(opened.store) << opened.message;
  EXPECT_FALSE(opened.set_aside);
  EXPECT_NE(opened.message.find("default model"), std::string::npos) << opened.message;
  EXPECT_EQ(opened.store->Model().Weights(), model.Weights());
  std::string error;
  EXPECT_TRUE(opened.store->AddCheck(kOde, Check(kStart + 9 * kDay, 10, 10), &error)) << error;
  const auto after = opened.store->Schedule(kOde);
  ASSERT_TRUE(after);
  EXPECT_TRUE(Sound(*after));
  EXPECT_EQ(after->reviews, 4);
  EXPECT_EQ(opened.store->AllTexts()[0].checks.size(), 4u);
  opened.store.reset();
  EXPECT_EQ(Sql(Path(), "SELECT parameters FROM review_model"),
            std::vector<std::string>{model.ParametersText()});
  EXPECT_TRUE(ProgressStore::Open(Path().string()).message.empty());
}

INSTANTIATE_TEST_SUITE_P(ProgressRepairTest, UnsoundModel,
                         testing::Values(ModelCase{"NotANumber", "nan", 0.9},
                                         ModelCase{"Infinite", "inf", 0.9},
                                         ModelCase{"Negative", "-2.3", 0.9},
                                         ModelCase{"OutOfBounds", "1e300", 0.9},
                                         ModelCase{"TooFew", "1,2,3", 0.9},
                                         ModelCase{"TooMany", Repeated("1,", 21) + "1", 0.9},
                                         ModelCase{"RetentionOfOne", "2.3065", 1.0}),
                         test::PrintedCaseName{});

struct RowCase {
  const char* name;
  const char* change;
};

class UnsoundSchedule : public ProgressRepairTest, public testing::WithParamInterface<RowCase> {};

// A schedule row no schedule could hold is made again from the text's checks.
TEST_P(UnsoundSchedule, IsMadeAgainFromTheChecks) {
  const ReviewSchedule before = WriteStore();
  Sql(Path(), std::string("UPDATE schedules SET ") + GetParam().change);

  auto read = ProgressStore::OpenForReading(Path().string());
  ASSERT_TRUE(read.store) << read.message;
  EXPECT_EQ(read.store->Schedule(kOde).value_or(ReviewSchedule{}).due, before.due);
  read.store.reset();

  auto opened = ProgressStore::Open(Path().string());
  ASSERT_TRUE(opened.store) << opened.message;
  EXPECT_FALSE(opened.set_aside);
  EXPECT_FALSE(opened.message.empty());
  const auto after = opened.store->Schedule(kOde);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->due, before.due);
  EXPECT_EQ(after->memory.stability, before.memory.stability);
  EXPECT_EQ(after->lapses, before.lapses);
}

INSTANTIATE_TEST_SUITE_P(ProgressRepairTest, UnsoundSchedule,
                         testing::Values(RowCase{"StabilityAsText", "stability = 'nan'"},
                                         RowCase{"InfiniteStability", "stability = 1e999"},
                                         RowCase{"NegativeDifficulty", "difficulty = -3"},
                                         RowCase{"DueAtTheEnd", "due = 9223372036854775807"},
                                         RowCase{"ReviewedBefore1970", "last_review = -5"},
                                         RowCase{"MoreLapsesThanReviews", "lapses = reviews + 1"}),
                         test::PrintedCaseName{});

// Checks stamped at the ends of the range are read at the nearest end of the calendar,
// marked so, and every figure made from them is finite.
TEST_F(ProgressRepairTest, TimesAtTheEndsOfTheRangeAreBroughtWithinIt) {
  const struct {
    std::int64_t stamped, read;
  } cases[] = {{std::numeric_limits<std::int64_t>::min(), kEarliestTime},
               {-1, kEarliestTime},
               {std::numeric_limits<std::int64_t>::max(), kLatestTime},
               {kLatestTime + 1, kLatestTime}};
  auto store = ProgressStore::Open(Path().string()).store;
  ASSERT_TRUE(store);
  for (const auto& c : cases) {
    const TextKey key{std::to_string(c.stamped), "h"};
    std::string error;
    ASSERT_TRUE(store->AddCheck(key, Check(c.stamped, 4, 3), &error)) << error;
    const auto checks = store->RecentChecks(key, 5);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].finished_at, c.read) << c.stamped;
    EXPECT_TRUE(checks[0].time_clamped) << c.stamped;
    const auto schedule = store->Schedule(key);
    ASSERT_TRUE(schedule);
    EXPECT_TRUE(Sound(*schedule)) << c.stamped;
    for (const std::int64_t now : {kStart, std::numeric_limits<std::int64_t>::min(),
                                   std::numeric_limits<std::int64_t>::max()}) {
      const ReviewState state = StateAt(schedule, now);
      EXPECT_GE(state.days, 0) << c.stamped << " at " << now;
      const auto due = DueList({{key, *schedule}}, now, store->Model());
      EXPECT_TRUE(due[0].retrievability >= 0 && due[0].retrievability <= 1) << c.stamped;
    }
  }
  // Reviewed in 1970, not in the future: long forgotten by now.
  const auto early = store->Schedule({std::to_string(cases[0].stamped), "h"});
  EXPECT_LT(DueList({{kOde, *early}}, kStart, store->Model())[0].retrievability, 0.5);
  EXPECT_EQ(StateAt(early, kStart).status, ReviewStatus::Due);
}

}  // namespace
}  // namespace versetta
