// The progress store's damaged, newer and unwritable files, and a store opened only
// for reading, which writes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "progress_store_fixture.h"
#include "recall/progress_store.h"
#include "temp_dir.h"
#include "test_support.h"

namespace versetta {
namespace {

namespace fs = std::filesystem;
using store_test::Check;
using store_test::kOde;
using store_test::kSonnet;
using store_test::ProgressStoreTest;
using store_test::RawDatabase;
using test::PrintTo;

// A store of many pages, closed so that everything is in the file itself.
std::vector<std::uint8_t> FullStore(const fs::path& path) {
  {
    // Forty checks over seven titles (i % 7 gives Text 0 to Text 6), each asking 60 with 50 missed
    // words, so right is 10 for every one and the file spans many pages.
    auto store = ProgressStore::Open(path.string()).store;
    for (int i = 1; i <= 40; ++i) {
      std::vector<MissedWord> missed;
      for (std::uint32_t n = 1; n <= 50; ++n) missed.push_back({n, "word " + std::to_string(n)});
      store->AddCheck({"Text " + std::to_string(i % 7), "hash"}, Check(i, 60, missed));
    }
  }
  // The bytes are read only after the inner scope has destroyed the store.
  return ReadBytes(path);
}

// One way of spoiling a store, labelled by name when the cases are printed.
struct DamageCase {
  const char* name;
  // Spoils the bytes of a full store (or of a new file, when it returns its own).
  std::vector<std::uint8_t> (*spoil)(std::vector<std::uint8_t> full, const fs::path& path);
};

// Each DamageCase runs the same test on the shared fixture, so every case starts in its own
// folder_.
class DamagedStore : public ProgressStoreTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStore, IsMovedAsideAndAFreshStoreBegun) {
  // The full store and any file a case builds itself live in folder_ under other names, so only
  // Path() holds the spoiled bytes when Open runs.
  const auto bytes = GetParam().spoil(FullStore(folder_ / "full.sqlite"), folder_ / "other.sqlite");
  WriteBytes(Path(), bytes);
  // Taken in advance, so the name this file is set aside under cannot be plain .damaged.
  WriteText(Path() + ".damaged", "an older damaged file");

  auto opened = ProgressStore::Open(Path());
  ASSERT_TRUE(opened.store) << opened.message;
  EXPECT_TRUE(opened.set_aside);
  // The message quotes the damaged path in double quotes.
  EXPECT_NE(opened.message.find("\"" + Path() + "\""), std::string::npos) << opened.message;
  // The older damaged file keeps its name; this one takes the next.
  EXPECT_NE(opened.message.find("\"" + Path() + ".damaged.1\""), std::string::npos)
      << opened.message;
  EXPECT_EQ(ReadBytes(Path() + ".damaged"), test::Bytes("an older damaged file"));
  // The set-aside copy holds exactly the spoiled bytes, unchanged.
  EXPECT_EQ(ReadBytes(Path() + ".damaged.1"), bytes);

  // The fresh store takes a write, reads it back and holds only that one text, so nothing from the
  // spoiled file reached it.
  Add(*opened.store, kSonnet, Check(1, 2, {{2, "thee"}}));
  EXPECT_EQ(opened.store->RecentChecks(kSonnet, 5).size(), 1u);
  EXPECT_EQ(opened.store->AllTexts().size(), 1u);
  // The fresh store is its owner's alone, as the other data files are.
  for (const std::string& file : {Path(), Path() + "-wal", Path() + "-shm"}) {
    // Masking with perms::all drops the sticky and set-id bits, so only 0600 is compared; the -wal
    // and -shm are expected to exist because the store is still open after a write.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << file;
  }
  opened.store.reset();
  // The check runs after the store is reset, on a connection of the test's own.
  EXPECT_EQ(RawDatabase(Path()).Value("PRAGMA quick_check"), "ok");
}

// The vector is taken by value, so the caller's full store stays whole and only the copy is cut to
// size bytes.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// The page size of a store, from its header.
std::size_t PageSize(const std::vector<std::uint8_t>& bytes) {
  // Bytes 16 and 17 of the SQLite header hold the page size big-endian: for 4096 they are 0x10 and
  // 0x00, giving 16 << 8 | 0 = 4096.
  return std::size_t{bytes[16]} << 8 | bytes[17];
}

// Each case returns the bytes written to Path(); the cases that build a file of their own use the
// second path and ignore the full store.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStore,
    testing::Values(
        DamageCase{"NotADatabase",
                   [](auto, const fs::path&) { return test::Bytes("Ode to the Sea\nline two\n"); }},
        DamageCase{"CutInTheHeader", [](auto full, const fs::path&) { return Cut(full, 50); }},
        DamageCase{"CutInHalf",
                   [](auto full, const fs::path&) {
                     // Half the file rounded down to whole pages: 41 pages of 4096 bytes give
                     // 83968 / 4096 = 20, so 81920 bytes are kept and the cut falls on a page
                     // boundary.
                     return Cut(full, full.size() / 2 / PageSize(full) * PageSize(full));
                   }},
        DamageCase{"APageOfZeros",
                   [](auto full, const fs::path&) {
                     // Zeroes the fourth page, from offset 3 × page up to 4 × page, leaving page
                     // one with the header and the schema table readable.
                     const std::size_t page = PageSize(full);
                     std::fill(full.begin() + 3 * page, full.begin() + 4 * page, 0);
                     return full;
                   }},
        DamageCase{"AnUnknownSchemaFormat",
                   [](auto full, const fs::path&) {
                     // Byte 47 is the low byte of the big-endian schema format number stored at
                     // offsets 44 to 47.
                     full[47] = 5;  // the schema format number, 4 at most
                     return full;
                   }},
        DamageCase{"AnotherProgramsDatabase",
                   [](auto, const fs::path& path) {
                     // A sound database written by a raw connection, holding only a table the
                     // store does not use.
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
                     // Leaving WAL mode puts the file into rollback mode before its write version
                     // is raised above what SQLite writes.
                     RawDatabase(path).Exec("PRAGMA journal_mode = DELETE");
                     auto bytes = ReadBytes(path);
                     bytes[18] = 3;
                     return bytes;
                   }},
        DamageCase{"OurVersionWithoutOurTables",
                   [](auto, const fs::path& path) {
                     // User version 1 is below the version 2 a fresh store gets, so the file
                     // claims an older schema of the store, yet its texts table lacks the store's
                     // columns and every other table is missing.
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
  // The live store stays open so its -wal still exists when it is copied.
  auto live = ProgressStore::Open(full_path.string()).store;
  ASSERT_TRUE(live);
  Add(*live, kOde, Check(1000, 1));
  const auto wal = ReadBytes(full_path.string() + "-wal");
  ASSERT_GT(wal.size(), 0u);

  // A header cut at 50 bytes is damage, while the WAL placed beside it is whole.
  WriteBytes(Path(), Cut(full, 50));
  WriteBytes(Path() + "-wal", wal);
  // A stale companion of an older set-aside file, which must not survive beside the new
  // .damaged-wal.
  WriteText(Path() + ".damaged-shm", "stale");
  auto opened = ProgressStore::Open(Path());
  ASSERT_TRUE(opened.store) << opened.message;
  EXPECT_TRUE(opened.set_aside);
  // No texts: the check in the WAL was not played into the fresh store.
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
  // User version 3 is above the version 2 a fresh store gets, so both openers must refuse it
  // without setting it aside.
  RawDatabase(Path()).Exec("PRAGMA user_version = 3");
  const auto bytes = ReadBytes(Path());

  // Both openers share one signature, so each is taken as a function pointer and checked alike.
  for (const auto open : {&ProgressStore::Open, &ProgressStore::OpenForReading}) {
    const auto opened = open(Path());
    EXPECT_FALSE(opened.store);
    EXPECT_FALSE(opened.set_aside);
    EXPECT_NE(opened.message.find("\"" + Path() + "\""), std::string::npos) << opened.message;
    EXPECT_NE(opened.message.find("newer"), std::string::npos) << opened.message;
  }
  // Byte for byte unchanged and nothing named .damaged, so a newer store is never treated as
  // damaged.
  EXPECT_EQ(ReadBytes(Path()), bytes);
  EXPECT_FALSE(fs::exists(Path() + ".damaged"));
}

struct UnwritableCase {
  const char* name;
  bool needs_user;     // the superuser writes where permissions say no
  const char* reason;  // in the message
  // Shapes the folder or the file before Open runs.
  void (*prepare)(const fs::path& folder, const fs::path& file);
};

class UnwritableStore : public ProgressStoreTest,
                        public testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableStore, GivesNoStoreAndAMessageAndLeavesTheFile) {
  // Skipped as the superuser, where the permission bits would not stop Open from writing.
  if (GetParam().needs_user && ::geteuid() == 0) GTEST_SKIP() << "the superuser can write anywhere";
  GetParam().prepare(folder_.Path(), Path());
  const bool existed = fs::exists(Path());
  // Bytes are kept only for a plain file; a folder in its place or a missing file leaves the
  // vector empty.
  const auto bytes = fs::is_regular_file(Path()) ? ReadBytes(Path()) : std::vector<std::uint8_t>{};

  const auto opened = ProgressStore::Open(Path());
  EXPECT_FALSE(opened.store);
  EXPECT_FALSE(opened.set_aside);
  EXPECT_NE(opened.message.find("\"" + Path() + "\""), std::string::npos) << opened.message;
  EXPECT_NE(opened.message.find(GetParam().reason), std::string::npos) << opened.message;
  ::chmod(folder_.Path().c_str(), 0700);
  // Open neither created nor removed the file.
  EXPECT_EQ(fs::exists(Path()), existed);
  if (existed && fs::is_regular_file(Path())) {
    EXPECT_EQ(ReadBytes(Path()), bytes);
  }
  // No case here is damage, so nothing may be set aside.
  EXPECT_FALSE(fs::exists(Path() + ".damaged"));
}

void StoreWithACheck(const fs::path& file) {
  // The store is made through the ordinary Open while folder and file are still writable.
  auto store = ProgressStore::Open(file.string()).store;
  store->AddCheck(kOde, Check(1, 1));
}

// 0500 leaves the folder readable but not writable, 0400 the file read-only and 0200 the file
// write-only, so that case fails on reading with the system's text.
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
  // Opening for reading where no file exists gives no store and creates none.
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
  // A store opened for reading refuses a write with a reason, and refuses a move of history too.
  EXPECT_FALSE(opened.store->AddCheck(kOde, Check(2, 1), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(opened.store->MoveHistory(kOde, kSonnet, &error));
  opened.store.reset();
  // The main file is unchanged after the reading store closes.
  EXPECT_EQ(ReadBytes(Path()), bytes);
  // Nothing beside it either: no -wal, no -shm.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), {}), 1);

  // A damaged one is reported, not moved.
  WriteText(Path(), std::string(200, 'x'));
  // Two hundred bytes of 'x' are no SQLite file; the reading opener reports it and leaves it where
  // it is.
  opened = ProgressStore::OpenForReading(Path());
  EXPECT_FALSE(opened.store);
  EXPECT_NE(opened.message.find("\"" + Path() + "\""), std::string::npos) << opened.message;
  EXPECT_FALSE(fs::exists(Path() + ".damaged"));
}

}  // namespace
}  // namespace versetta
