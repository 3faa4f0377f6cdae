// What to practise today on a large history: the due list of 2,000 texts with 100
// checks each, read from the stored schedules, against working every schedule out
// from the checks, and against one frame (16 ms) of a 60 Hz screen.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "ratio_reporter.h"
#include "recall/due_list.h"
#include "recall/progress_store.h"
#include "recall/review_schedule.h"

namespace {

namespace fs = std::filesystem;
using versetta::ProgressStore;

// Two thousand texts with 100 checks each makes 200,000 rows in the checks table written below.
constexpr int kTexts = 2000;
constexpr int kChecksPerText = 100;
constexpr std::int64_t kStart = 1'600'000'000;
// Now is 400 days after the first check. The last check of text t finishes at kStart + 99 * 3 days
// + t * 61 s, which is 297 days plus at most 122,000 s, so every check lies in the past.
constexpr std::int64_t kNow = kStart + 400 * 86400;

// Made once on first use: mkdtemp swaps the XXXXXX for unique characters and creates the folder,
// which main removes after the runs.
const fs::path& Folder() {
  static const fs::path folder = [] {
    std::string path = (fs::temp_directory_path() / "versetta-review-bench-XXXXXX").string();
    return fs::path(::mkdtemp(path.data()));
  }();
  return folder;
}

// A store of the first format with the whole history, written in one go; opening it
// makes every schedule, as the first start of this version does.
ProgressStore& Store() {
  // Built on the first call, which each benchmark makes before its timed loop, so writing the
  // history is never timed.
  static const std::unique_ptr<ProgressStore> store = [] {
    const fs::path path = Folder() / "progress.sqlite";
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // One transaction: recursive CTEs number the texts 1 to 2,000 and the checks 0 to 99 per text.
    // right_count is 40 minus a value from 0 to 18; for text 1 and check 0 that is 40 - 7 = 33.
    // user_version 1 marks the first format.
    const std::string sql =
        "PRAGMA journal_mode = WAL; BEGIN;"
        "CREATE TABLE texts(id INTEGER PRIMARY KEY, title TEXT NOT NULL, body_hash TEXT NOT "
        "NULL, UNIQUE(title, body_hash));"
        "CREATE TABLE checks(id INTEGER PRIMARY KEY, text_id INTEGER NOT NULL REFERENCES "
        "texts(id), finished_at INTEGER NOT NULL, mode INTEGER NOT NULL, amount INTEGER NOT "
        "NULL, asked INTEGER NOT NULL, right_count INTEGER NOT NULL, seconds REAL NOT NULL);"
        "CREATE INDEX checks_by_text ON checks(text_id, finished_at, id);"
        "CREATE TABLE missed(check_id INTEGER NOT NULL REFERENCES checks(id), position INTEGER "
        "NOT NULL, number INTEGER NOT NULL, word TEXT NOT NULL, PRIMARY KEY(check_id, "
        "position)) WITHOUT ROWID;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(kTexts) +
        ") INSERT INTO texts(id, title, body_hash) SELECT i, 'Text ' || i, printf('%016x', i) "
        "FROM n;"
        "WITH RECURSIVE c(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM c WHERE j < " +
        std::to_string(kChecksPerText - 1) +
        ") INSERT INTO checks(text_id, finished_at, mode, amount, asked, right_count, seconds) "
        "SELECT t.id, " +
        std::to_string(kStart) +
        " + j * 3 * 86400 + t.id * 61, 5, 7, 40, 40 - (t.id * 7 + j * 13) % 19, 30.0 "
        "FROM texts t, c;"
        "PRAGMA user_version = 1; COMMIT;";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Open returns a result holding the store, which is moved out to outlive the lambda.
    return std::move(ProgressStore::Open(path.string()).store);
  }();
  return *store;
}

void DueListFromTheStore(benchmark::State& state) {
  ProgressStore& store = Store();
  for (auto _ : state) {
    // The size check fails the run unless every one of the 2,000 texts has a stored schedule.
    auto list = versetta::DueList(store.AllSchedules(), kNow, store.Model());
    benchmark::DoNotOptimize(list);
    if (list.size() != kTexts) state.SkipWithError("not every text is scheduled");
  }
}

void DueListFromEveryCheck(benchmark::State& state) {
  ProgressStore& store = Store();
  for (auto _ : state) {
    std::vector<versetta::TextSchedule> schedules;
    for (const auto& text : store.AllTexts()) {
      // Each schedule is rebuilt from all 100 checks of its text, which is the work the stored
      // schedules avoid.
      schedules.push_back({text.key, *versetta::ScheduleFrom(text.checks, store.Model())});
    }
    auto list = versetta::DueList(std::move(schedules), kNow, store.Model());
    benchmark::DoNotOptimize(list);
  }
}

void OneFrame(benchmark::State& state) {
  // Sleeps one 60 Hz frame, 16,667 microseconds, to give the first ratio its baseline.
  for (auto _ : state) std::this_thread::sleep_for(std::chrono::microseconds(16'667));
}

// MinTime adds "/min_time:1.000" to the run name, which is why main names the runs that way.
BENCHMARK(DueListFromTheStore)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(DueListFromEveryCheck)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(OneFrame)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
  // These ratios compare wall time, since OneFrame sleeps and uses almost no processor time. The
  // due list must take at most one frame and at most a quarter of rebuilding every schedule.
  const int status = versetta::bench::RunWithRatios(
      argc, argv,
      {{"DueListFromTheStore/min_time:1.000", "OneFrame/min_time:0.500", 1.0},
       {"DueListFromTheStore/min_time:1.000", "DueListFromEveryCheck/min_time:1.000", 0.25}});
  std::filesystem::remove_all(Folder());
  return status;
}
