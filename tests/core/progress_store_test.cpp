// The progress store on real files: its schema, checks in and out, refused checks and
// a history moving with an edited text.
#include "recall/progress_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "progress_store_fixture.h"
#include "temp_dir.h"
#include "test_support.h"

namespace versetta {
namespace {

namespace fs = std::filesystem;
using store_test::Check;
using store_test::Describe;
using store_test::kOde;
using store_test::kSonnet;
using store_test::ProgressStoreTest;
using store_test::RawDatabase;

// Each case pins a hash as lower-case hex; U+0100 and U+0001 hold the same two bytes in opposite
// order, so a hash taken high byte first would give each the other's value, and the last body ends
// with a character outside the BMP, hashed as its two UTF-16 units.
TEST(BodyHash, IsFnv1aOverEachUnitLowByteFirst) {
  const std::pair<std::u16string, const char*> cases[] = {
      {u"", "cbf29ce484222325"},       {u"a", "089be207b544f1e4"},
      {u"\u0100", "08328707b4eb6e3a"},  // the same two bytes as U+0001, the other way round
      {u"\u0001", "082f2207b4e88cc4"}, {u"Ab\u00E9\u20AC\U0001F600", "73025542d6973254"},
  };
  for (const auto& [body, hash] : cases) EXPECT_EQ(BodyHash(body), hash);
}

TEST(PercentRight, RoundsDownSoThatOnlyAllRightIsAHundred) {
  const struct {
    int asked, right, percent;
  } cases[] = {{0, 0, 0}, {3, 1, 33}, {3, 2, 66}, {200, 199, 99}, {7, 7, 100}};
  for (const auto& c : cases) {
    CheckRecord check;
    check.asked = c.asked;
    check.right = c.right;
    EXPECT_EQ(PercentRight(check), c.percent) << c.right << "/" << c.asked;
  }
}

TEST_F(ProgressStoreTest, AFreshFileGetsTheSchemaVersionAndWalMode) {
  // Closed at once, so the raw connection sees only what opening wrote.
  OpenStore().reset();
  RawDatabase raw(Path());
  EXPECT_EQ(raw.Value("PRAGMA user_version"), "2");
  EXPECT_EQ(raw.Value("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(raw.Column("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name"),
            (std::vector<std::string>{"checks", "missed", "review_model", "schedules", "texts"}));
  EXPECT_EQ(raw.Value("PRAGMA quick_check"), "ok");
}

TEST_F(ProgressStoreTest, ChecksComeBackOldestFirstWithTheirMissedWords) {
  const std::vector<CheckRecord> added = {
      Check(500, 9, {{3, "\xC3\x9Cnter,"}, {7, "\xE2\x80\x9Cquoted\xE2\x80\x9D"}}),
      Check(100, 4),
      Check(300, 6, {{1, "\xF0\x9F\x98\x80"}, {2, "it's"}, {6, "a\"b"}}),
      Check(200, 5, {{5, "'"}}),
      Check(400, 2),
  };
  {
    auto store = OpenStore();
    for (const auto& check : added) Add(*store, kOde, check);
    // Same title, another body: another text.
    Add(*store, {kOde.title, BodyHash(u"another body")}, Check(250, 1));
    // RecentChecks gives the latest n by finished_at, oldest first: of 100 to 500, n = 3 gives
    // 300, 400, 500, and the check at 250 under the other body is not among them.
    EXPECT_EQ(Describe(store->RecentChecks(kOde, 3)), Describe({added[2], added[4], added[0]}));
  }
  // And after the store was closed and opened again.
  auto store = OpenStore();
  EXPECT_EQ(Describe(store->RecentChecks(kOde, 100)),
            Describe({added[1], added[3], added[2], added[4], added[0]}));
  // A count of 0 gives none, and a text never added gives an empty list.
  EXPECT_EQ(store->RecentChecks(kOde, 0).size(), 0u);
  EXPECT_EQ(store->RecentChecks(kSonnet, 10).size(), 0u);
}

TEST_F(ProgressStoreTest, AChecksThatDoesNotAddUpIsRefusedAndNothingWritten) {
  struct Case {
    const char* name;
    void (*spoil)(CheckRecord&);
  };
  const Case cases[] = {
      {"mode 0", [](CheckRecord& c) { c.mode = 0; }},
      {"mode 9", [](CheckRecord& c) { c.mode = 9; }},
      {"negative amount", [](CheckRecord& c) { c.amount = -1; }},
      {"more right than asked", [](CheckRecord& c) { c.right = c.asked + 1; }},
      {"negative right", [](CheckRecord& c) { c.right = -1; }},
      {"a missed word too few", [](CheckRecord& c) { c.missed.pop_back(); }},
      {"word number 0", [](CheckRecord& c) { c.missed.front().number = 0; }},
      {"negative time", [](CheckRecord& c) { c.seconds = -1; }},
      {"time not a number", [](CheckRecord& c) { c.seconds = std::nan(""); }},
  };
  auto store = OpenStore();
  for (const auto& c : cases) {
    // Each case starts from a sound check, 5 asked and 2 missed so 3 right, then spoils one field.
    CheckRecord check = Check(100, 5, {{1, "a"}, {4, "b"}});
    c.spoil(check);
    std::string error;
    EXPECT_FALSE(store->AddCheck(kOde, check, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  // No refused check created even its text.
  EXPECT_EQ(store->AllTexts().size(), 0u);
}

// A write that fails part-way, as on a full disk: the check is refused with a reason,
// the earlier ones stay, and the store takes the next check once there is room.
TEST_F(ProgressStoreTest, ACheckThatCannotBeWrittenIsRefusedAndEarlierOnesStay) {
  auto store = OpenStore();
  Add(*store, kOde, Check(1, 2, {{1, "a"}}));
  std::vector<MissedWord> many;
  for (std::uint32_t n = 1; n <= 5000; ++n) many.push_back({n, "word " + std::to_string(n)});
  {
    // The limit is the WAL's present size, so writing 5000 missed words must grow past it.
    test::FileSizeLimit full(fs::file_size(Path() + "-wal"));
    std::string error;
    EXPECT_FALSE(store->AddCheck(kOde, Check(2, 5000, many), &error));
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(Describe(store->RecentChecks(kOde, 10)),
            Describe(std::vector<CheckRecord>{Check(1, 2, {{1, "a"}})}));
  // Outside the limit the same store object takes an equally large check.
  Add(*store, kOde, Check(3, 5000, many));
  store.reset();
  // Reopened, the small check and the large one are both there in time order.
  EXPECT_EQ(Describe(OpenStore()->RecentChecks(kOde, 10)),
            Describe({Check(1, 2, {{1, "a"}}), Check(3, 5000, many)}));
  EXPECT_EQ(RawDatabase(Path()).Value("PRAGMA quick_check"), "ok");
}

TEST_F(ProgressStoreTest, AHistoryMovesWithItsTextAndMergesByTime) {
  auto store = OpenStore();
  const TextKey edited{kOde.title, BodyHash(u"Thou still unravished bride")};
  Add(*store, kOde, Check(100, 3, {{2, "still"}}));
  Add(*store, kOde, Check(300, 3));
  Add(*store, edited, Check(200, 4, {{1, "Thou"}}));

  std::string error;
  // Moving kOde onto edited merges by finished_at: 100 and 300 from kOde with 200 from edited come
  // out as 100, 200, 300.
  ASSERT_TRUE(store->MoveHistory(kOde, edited, &error)) << error;
  EXPECT_EQ(store->RecentChecks(kOde, 10).size(), 0u);
  EXPECT_EQ(Describe(store->RecentChecks(edited, 10)),
            Describe({Check(100, 3, {{2, "still"}}), Check(200, 4, {{1, "Thou"}}), Check(300, 3)}));

  // A text without history moves nothing; a move to a new key takes everything along.
  ASSERT_TRUE(store->MoveHistory(kSonnet, kOde, &error)) << error;
  // kSonnet had no checks, so kOde stays empty after the move.
  EXPECT_EQ(store->RecentChecks(kOde, 10).size(), 0u);
  const TextKey renamed{"Ode on a Grecian Urn", edited.body_hash};
  ASSERT_TRUE(store->MoveHistory(edited, renamed, &error)) << error;
  EXPECT_EQ(store->RecentChecks(renamed, 10).size(), 3u);

  // Keys left without checks do not appear among the texts.
  const auto texts = store->AllTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].key, renamed);
}

TEST_F(ProgressStoreTest, AllTextsAreOrderedByTitleThenHash) {
  auto store = OpenStore();
  const TextKey b{"b", "1"}, a2{"a", "2"}, a1{"a", "1"};
  Add(*store, b, Check(1, 1));
  Add(*store, a2, Check(3, 1));
  Add(*store, a2, Check(2, 1));
  Add(*store, a1, Check(4, 1));
  // Keys sort by title, then hash, whatever order they were added in.
  const auto texts = store->AllTexts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].key, a1);
  EXPECT_EQ(texts[1].key, a2);
  EXPECT_EQ(texts[2].key, b);
  // Checks under a key come back by time, 2 before 3, though 3 was added first.
  EXPECT_EQ(Describe(texts[1].checks), Describe({Check(2, 1), Check(3, 1)}));
}

}  // namespace
}  // namespace versetta
