// The progress store on real files: its schema, checks in and out, a history moving
// with an edited text, damaged, newer and unwritable files, and a writer killed
// part-way through its checks.
#include "recall/progress_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "test_support.h"

namespace versetta {
namespace {

namespace fs = std::filesystem;
using test::PrintTo;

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

CheckRecord Check(std::int64_t at, int asked, std::vector<MissedWord> missed = {}) {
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
std::string Describe(const CheckRecord& check) {
  std::ostringstream out;
  out << check.finished_at << " m" << check.mode << " a" << check.amount << " " << check.right
      << "/" << check.asked << " " << check.seconds << "s [";
  for (const auto& word : check.missed) out << word.number << ":" << word.word << ";";
  return out.str() + "]";
}

std::vector<std::string> Describe(const std::vector<CheckRecord>& checks) {
  std::vector<std::string> out;
  for (const auto& check : checks) out.push_back(Describe(check));
  return out;
}

const TextKey kOde{"Ode \"to\" the Sea \xE2\x80\x94 \xC3\xA9lan'); DROP TABLE texts;--",
                   BodyHash(u"Thou still unravish'd bride")};
const TextKey kSonnet{"Sonnet", BodyHash(u"Shall I compare thee")};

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
    EXPECT_EQ(Describe(store->RecentChecks(kOde, 3)), Describe({added[2], added[4], added[0]}));
  }
  // And after the store was closed and opened again.
  auto store = OpenStore();
  EXPECT_EQ(Describe(store->RecentChecks(kOde, 100)),
            Describe({added[1], added[3], added[2], added[4], added[0]}));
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
    CheckRecord check = Check(100, 5, {{1, "a"}, {4, "b"}});
    c.spoil(check);
    std::string error;
    EXPECT_FALSE(store->AddCheck(kOde, check, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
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
    test::FileSizeLimit full(fs::file_size(Path() + "-wal"));
    std::string error;
    EXPECT_FALSE(store->AddCheck(kOde, Check(2, 5000, many), &error));
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(Describe(store->RecentChecks(kOde, 10)),
            Describe(std::vector<CheckRecord>{Check(1, 2, {{1, "a"}})}));
  Add(*store, kOde, Check(3, 5000, many));
  store.reset();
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
  ASSERT_TRUE(store->MoveHistory(kOde, edited, &error)) << error;
  EXPECT_EQ(store->RecentChecks(kOde, 10).size(), 0u);
  EXPECT_EQ(Describe(store->RecentChecks(edited, 10)),
            Describe({Check(100, 3, {{2, "still"}}), Check(200, 4, {{1, "Thou"}}), Check(300, 3)}));

  // A text without history moves nothing; a move to a new key takes everything along.
  ASSERT_TRUE(store->MoveHistory(kSonnet, kOde, &error)) << error;
  EXPECT_EQ(store->RecentChecks(kOde, 10).size(), 0u);
  const TextKey renamed{"Ode on a Grecian Urn", edited.body_hash};
  ASSERT_TRUE(store->MoveHistory(edited, renamed, &error)) << error;
  EXPECT_EQ(store->RecentChecks(renamed, 10).size(), 3u);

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
  const auto texts = store->AllTexts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].key, a1);
  EXPECT_EQ(texts[1].key, a2);
  EXPECT_EQ(texts[2].key, b);
  EXPECT_EQ(Describe(texts[1].checks), Describe({Check(2, 1), Check(3, 1)}));
}

// A store of many pages, closed so that everything is in the file itself.
std::vector<std::uint8_t> FullStore(const fs::path& path) {
  {
    auto store = ProgressStore::Open(path.string()).store;
    for (int i = 1; i <= 40; ++i) {
      std::vector<MissedWord> missed;
      for (std::uint32_t n = 1; n <= 50; ++n) missed.push_back({n, "word " + std::to_string(n)});
      store->AddCheck({"Text " + std::to_string(i % 7), "hash"}, Check(i, 60, missed));
    }
  }
  return ReadBytes(path);
}

struct DamageCase {
  const char* name;
  // Spoils the bytes of a full store (or of a new file, when it returns its own).
  std::vector<std::uint8_t> (*spoil)(std::vector<std::uint8_t> full, const fs::path& path);
};

class DamagedStore : public ProgressStoreTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStore, IsMovedAsideAndAFreshStoreBegun) {
  const auto bytes = GetParam().spoil(FullStore(folder_ / "full.sqlite"), folder_ / "other.sqlite");
  WriteBytes(Path(), bytes);
  WriteText(Path() + ".damaged", "an older damaged file");

  auto opened = ProgressStore::Open(Path());
  ASSERT_TRUE(opened.store) << opened.message;
  EXPECT_TRUE(opened.set_aside);
  EXPECT_NE(opened.message.find("\"" + Path() + "\""), std::string::npos) << opened.message;
  // The older damaged file keeps its name; this one takes the next.
  EXPECT_NE(opened.message.find("\"" + Path() + ".damaged.1\""), std::string::npos)
      << opened.message;
  EXPECT_EQ(ReadBytes(Path() + ".damaged"), test::Bytes("an older damaged file"));
  EXPECT_EQ(ReadBytes(Path() + ".damaged.1"), bytes);

  Add(*opened.store, kSonnet, Check(1, 2, {{2, "thee"}}));
  EXPECT_EQ(opened.store->RecentChecks(kSonnet, 5).size(), 1u);
  EXPECT_EQ(opened.store->AllTexts().size(), 1u);
  // The fresh store is its owner's alone, as the other data files are.
  for (const std::string& file : {Path(), Path() + "-wal", Path() + "-shm"}) {
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << file;
  }
  opened.store.reset();
  EXPECT_EQ(RawDatabase(Path()).Value("PRAGMA quick_check"), "ok");
}

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// The page size of a store, from its header.
std::size_t PageSize(const std::vector<std::uint8_t>& bytes) {
  return std::size_t{bytes[16]} << 8 | bytes[17];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStore,
    testing::Values(
        DamageCase{"NotADatabase",
                   [](auto, const fs::path&) { return test::Bytes("Ode to the Sea\nline two\n"); }},
        DamageCase{"CutInTheHeader", [](auto full, const fs::path&) { return Cut(full, 50); }},
        DamageCase{"CutInHalf",
                   [](auto full, const fs::path&) {
                     return Cut(full, full.size() / 2 / PageSize(full) * PageSize(full));
                   }},
        DamageCase{"APageOfZeros",
                   [](auto full, const fs::path&) {
                     const std::size_t page = PageSize(full);
                     std::fill(full.begin() + 3 * page, full.begin() + 4 * page, 0);
                     return full;
                   }},
        DamageCase{"AnUnknownSchemaFormat",
                   [](auto full, const fs::path&) {
                     full[47] = 5;  // the schema format number, 4 at most
                     return full;
                   }},
        DamageCase{"AnotherProgramsDatabase",
                   [](auto, const fs::path& path) {
                     RawDatabase(path).Exec(
                         "CREATE TABLE notes(body TEXT); INSERT INTO notes "
                         "VALUES('x');");
                     return ReadBytes(path);
                   }},
        DamageCase{"AWriteVersionSqliteCannotWrite",
                   [](auto full, const fs::path&) {
                     full[18] = 3;  // SQLite opens a file it cannot write read-only
                     return full;
                   }},
        DamageCase{"ARollbackStoreSqliteCannotWrite",
                   [](auto, const fs::path& path) {
                     // Out of WAL mode, the file is put back into it first, and
                     // that is the first write SQLite refuses.
                     FullStore(path);
                     RawDatabase(path).Exec("PRAGMA journal_mode = DELETE");
                     auto bytes = ReadBytes(path);
                     bytes[18] = 3;
                     return bytes;
                   }},
        DamageCase{"OurVersionWithoutOurTables",
                   [](auto, const fs::path& path) {
                     RawDatabase(path).Exec(
                         "CREATE TABLE texts(id INTEGER PRIMARY KEY); PRAGMA user_version = 1;");
                     return ReadBytes(path);
                   }}),
    test::PrintedCaseName{});

// A WAL left beside a damaged file would be played into the fresh store: it goes
// aside with the file, and the companions of an older damaged file go.
TEST_F(ProgressStoreTest, TheFilesBesideADamagedOneGoAsideWithIt) {
  const fs::path full_path = folder_ / "full.sqlite";
  const auto full = FullStore(full_path);
  auto live = ProgressStore::Open(full_path.string()).store;
  ASSERT_TRUE(live);
  Add(*live, kOde, Check(1000, 1));
  const auto wal = ReadBytes(full_path.string() + "-wal");
  ASSERT_GT(wal.size(), 0u);

  WriteBytes(Path(), Cut(full, 50));
  WriteBytes(Path() + "-wal", wal);
  WriteText(Path() + ".damaged-shm", "stale");
  auto opened = ProgressStore::Open(Path());
  ASSERT_TRUE(opened.store) << opened.message;
  EXPECT_TRUE(opened.set_aside);
  EXPECT_EQ(opened.store->AllTexts().size(), 0u);
  EXPECT_EQ(ReadBytes(Path() + ".damaged-wal"), wal);
  EXPECT_FALSE(fs::exists(Path() + ".damaged-shm"));
  opened.store.reset();
  EXPECT_EQ(RawDatabase(Path()).Value("PRAGMA quick_check"), "ok");
}

TEST_F(ProgressStoreTest, ANewerStoreIsLeftAsItIsAndNotOpened) {
  {
    auto store = OpenStore();
    Add(*store, kOde, Check(1, 1));
  }
  RawDatabase(Path()).Exec("PRAGMA user_version = 3");
  const auto bytes = ReadBytes(Path());

  for (const auto open : {&ProgressStore::Open, &ProgressStore::OpenForReading}) {
    const auto opened = open(Path());
    EXPECT_FALSE(opened.store);
    EXPECT_FALSE(opened.set_aside);
    EXPECT_NE(opened.message.find("\"" + Path() + "\""), std::string::npos) << opened.message;
    EXPECT_NE(opened.message.find("newer"), std::string::npos) << opened.message;
  }
  EXPECT_EQ(ReadBytes(Path()), bytes);
  EXPECT_FALSE(fs::exists(Path() + ".damaged"));
}

struct UnwritableCase {
  const char* name;
  bool needs_user;     // the superuser writes where permissions say no
  const char* reason;  // in the message
  void (*prepare)(const fs::path& folder, const fs::path& file);
};

class UnwritableStore : public ProgressStoreTest,
                        public testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableStore, GivesNoStoreAndAMessageAndLeavesTheFile) {
  if (GetParam().needs_user && ::geteuid() == 0) GTEST_SKIP() << "the superuser can write anywhere";
  GetParam().prepare(folder_.Path(), Path());
  const bool existed = fs::exists(Path());
  const auto bytes = fs::is_regular_file(Path()) ? ReadBytes(Path()) : std::vector<std::uint8_t>{};

  const auto opened = ProgressStore::Open(Path());
  EXPECT_FALSE(opened.store);
  EXPECT_FALSE(opened.set_aside);
  EXPECT_NE(opened.message.find("\"" + Path() + "\""), std::string::npos) << opened.message;
  EXPECT_NE(opened.message.find(GetParam().reason), std::string::npos) << opened.message;
  ::chmod(folder_.Path().c_str(), 0700);
  EXPECT_EQ(fs::exists(Path()), existed);
  if (existed && fs::is_regular_file(Path())) {
    EXPECT_EQ(ReadBytes(Path()), bytes);
  }
  EXPECT_FALSE(fs::exists(Path() + ".damaged"));
}

void StoreWithACheck(const fs::path& file) {
  auto store = ProgressStore::Open(file.string()).store;
  store->AddCheck(kOde, Check(1, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableStore,
    testing::Values(
        UnwritableCase{
            "NoFileInAFolderThatCannotBeWritten", true, "cannot be written",
            [](const fs::path& folder, const fs::path&) { ::chmod(folder.c_str(), 0500); }},
        UnwritableCase{"AStoreInAFolderThatCannotBeWritten", true, "cannot be written",
                       [](const fs::path& folder, const fs::path& file) {
                         StoreWithACheck(file);
                         ::chmod(folder.c_str(), 0500);
                       }},
        UnwritableCase{"AStoreThatCannotBeWritten", true, "cannot be written",
                       [](const fs::path&, const fs::path& file) {
                         StoreWithACheck(file);
                         ::chmod(file.c_str(), 0400);
                       }},
        UnwritableCase{"AStoreThatCannotBeRead", true, "Permission denied",
                       [](const fs::path&, const fs::path& file) {
                         StoreWithACheck(file);
                         ::chmod(file.c_str(), 0200);
                       }},
        UnwritableCase{"AFolderInItsPlace", false, "not a plain file",
                       [](const fs::path&, const fs::path& file) { fs::create_directory(file); }},
        UnwritableCase{"NoFolder", false, "No such file or directory",
                       [](const fs::path& folder, const fs::path&) { fs::remove_all(folder); }}),
    test::PrintedCaseName{});

TEST_F(ProgressStoreTest, AStoreOpenedForReadingIsNeverWritten) {
  EXPECT_FALSE(ProgressStore::OpenForReading(Path()).store);
  EXPECT_FALSE(fs::exists(Path()));
  {
    auto store = OpenStore();
    Add(*store, kOde, Check(1, 1));
  }
  const auto bytes = ReadBytes(Path());
  auto opened = ProgressStore::OpenForReading(Path());
  ASSERT_TRUE(opened.store) << opened.message;
  EXPECT_EQ(opened.store->RecentChecks(kOde, 5).size(), 1u);
  std::string error;
  EXPECT_FALSE(opened.store->AddCheck(kOde, Check(2, 1), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(opened.store->MoveHistory(kOde, kSonnet, &error));
  opened.store.reset();
  EXPECT_EQ(ReadBytes(Path()), bytes);
  // Nothing beside it either: no -wal, no -shm.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), {}), 1);

  // A damaged one is reported, not moved.
  WriteText(Path(), std::string(200, 'x'));
  opened = ProgressStore::OpenForReading(Path());
  EXPECT_FALSE(opened.store);
  EXPECT_NE(opened.message.find("\"" + Path() + "\""), std::string::npos) << opened.message;
  EXPECT_FALSE(fs::exists(Path() + ".damaged"));
}

// A writer killed in a transaction that spilled pages into the file leaves a hot
// rollback journal: a reader sees the store as it was before that transaction, as
// SQLite would after recovering it, and neither the file nor its journal is written.
TEST_F(ProgressStoreTest, AReaderSeesAHotJournalRolledBackAndWritesNothing) {
  {
    auto store = OpenStore();
    Add(*store, kOde, Check(1, 1));
  }
  {
    RawDatabase raw(Path());
    raw.Exec(
        "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
        "INSERT INTO checks(text_id, finished_at, mode, amount, asked, right_count, seconds) "
        "SELECT 1, i, 1, 0, 1, 1, 1.0 FROM n");
    raw.Exec("PRAGMA journal_mode = DELETE");
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A tiny cache makes SQLite write the transaction's pages into the file early.
    sqlite3* db = nullptr;
    sqlite3_open_v2(Path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db,
                 "PRAGMA cache_size = 1; BEGIN; UPDATE checks SET asked = 99, right_count = 99;",
                 nullptr, nullptr, nullptr);
    ::_exit(0);  // killed before the commit
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(fs::exists(Path() + "-journal")) << "the writer left no journal to test with";
  const auto bytes = ReadBytes(Path());
  const auto journal = ReadBytes(Path() + "-journal");

  auto opened = ProgressStore::OpenForReading(Path());
  ASSERT_TRUE(opened.store) << opened.message;
  const auto checks = opened.store->RecentChecks(kOde, 5000);
  EXPECT_EQ(checks.size(), 3000u);
  EXPECT_TRUE(std::ranges::all_of(checks, [](const CheckRecord& c) { return c.asked == 1; }));
  opened.store.reset();
  EXPECT_EQ(ReadBytes(Path()), bytes);
  EXPECT_EQ(ReadBytes(Path() + "-journal"), journal);
}

// The size and time of the WAL's last write: they change when a commit writes.
std::pair<off_t, std::int64_t> WalState(const std::string& path) {
  struct stat info {};
  if (::stat((path + "-wal").c_str(), &info) != 0) return {-1, -1};
  return {info.st_size, info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec};
}

// A child adds checks and reports each one committed through a pipe; it is killed
// once it has reported some and is writing the WAL again. Every check it reported is
// there afterwards, the file is sound, and at most the one being written when it died
// is extra.
TEST_F(ProgressStoreTest, AWriterKilledPartWayLosesAtMostTheCheckItWasWriting) {
  std::int64_t reported = 0;
  for (const int round_checks : {3, 17, 8, 30, 12, 5, 21, 9}) {
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipe_ends[0]);
      auto store = ProgressStore::Open(Path()).store;
      for (std::int64_t at = reported + 1; store; ++at) {
        // Many missed words, so that a check takes many pages to write.
        std::vector<MissedWord> missed;
        for (std::uint32_t n = 1; n <= 300; ++n) missed.push_back({n, "w" + std::to_string(at)});
        if (!store->AddCheck(kOde, Check(at, 400, missed))) break;
        const std::string line = std::to_string(at) + "\n";
        if (::write(pipe_ends[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
          break;
        }
      }
      ::_exit(1);
    }
    ::close(pipe_ends[1]);
    FILE* lines = ::fdopen(pipe_ends[0], "r");
    long at = 0;
    for (int seen = 0; seen < round_checks && std::fscanf(lines, "%ld", &at) == 1; ++seen) {
      reported = at;
    }
    // Bounded: a WAL that stays as it is still gets its writer killed.
    const auto before = WalState(Path());
    for (int look = 0; look < 1'000'000 && WalState(Path()) == before; ++look) {
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // What it reported before it died and the test had not read yet.
    while (std::fscanf(lines, "%ld", &at) == 1) reported = at;
    std::fclose(lines);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped before it was killed";

    auto store = OpenStore();
    ASSERT_TRUE(store);
    const auto checks = store->RecentChecks(kOde, 100000);
    ASSERT_GE(checks.size(), static_cast<std::size_t>(reported));
    ASSERT_LE(checks.size(), static_cast<std::size_t>(reported) + 1);
    for (std::size_t i = 0; i < checks.size(); ++i) {
      ASSERT_EQ(checks[i].finished_at, static_cast<std::int64_t>(i) + 1);
      ASSERT_EQ(checks[i].missed.size(), 300u);
      ASSERT_EQ(checks[i].missed.back().word, "w" + std::to_string(i + 1));
    }
    reported = static_cast<std::int64_t>(checks.size());
    store.reset();
    EXPECT_EQ(RawDatabase(Path()).Value("PRAGMA quick_check"), "ok");
  }
}

}  // namespace
}  // namespace versetta
