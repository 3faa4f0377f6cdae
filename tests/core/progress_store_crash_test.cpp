// The progress store after a writer killed part-way: a hot journal left behind, and
// checks cut off while being written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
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
using store_test::ProgressStoreTest;
using store_test::RawDatabase;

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
