// versetta-data due from the outside, under a clock moved with faketime: the texts
// in the order they fall due, as a table or as JSON, and the store only read.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "recall/progress_store.h"
#include "temp_dir.h"

namespace versetta {
namespace {

struct Output {
  int status = -1;
  std::string out;
};

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

class DueCommand : public testing::Test {
 protected:
  // Three texts checked on 2023-11-14 (UTC): one all right, one 5 of 6, one only
  // drilled.
  void WriteStore() const {
    auto store = ProgressStore::Open((folder_ / "progress.sqlite").string()).store;
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->AddCheck({"Ode", "h1"}, {1700000000, 2, 3, 10, 10, 12.5, {}}));
    EXPECT_TRUE(store->AddCheck({"Tab\there", "h2"}, {1700000100, 1, 5, 6, 5, 1, {{2, "x"}}}));
    CheckRecord drill{1700000200, 1, 5, 2, 2, 1, {}};
    drill.drill = true;
    EXPECT_TRUE(store->AddCheck({"Drilled", "h3"}, drill));
  }
  // The tool in UTC at the moment `now` ("2023-11-20 12:00:00").
  Output Due(const std::string& now, const std::string& options = "") const {
    return Tool("due", now, options);
  }
  Output Tool(const std::string& report, const std::string& now,
              const std::string& options = "") const {
    const auto out = output_ / "stdout.txt";
    const std::string command = "TZ=UTC0 faketime '" + now + "' '" + VERSETTA_DATA_TOOL + "' " +
                                report + " '" + folder_.Path().string() + "' " + options + " >'" +
                                out.string() + "' 2>&1";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out)};
  }

  TempDir folder_;
  TempDir output_;
};

TEST_F(DueCommand, ListsTheMostUrgentFirstAtTheMomentItRuns) {
  EXPECT_EQ(Due("2023-11-20 12:00:00").out, "");
  EXPECT_EQ(Due("2023-11-20 12:00:00", "--json").out, "[]\n");
  WriteStore();
  const auto bytes = ReadBytes(folder_ / "progress.sqlite");

  // 5 of 6 is Hard: back the next day. All right is Easy: back in 8 days.
  const auto table = Due("2023-11-20 12:00:00");
  EXPECT_EQ(table.status, 0) << table.out;
  EXPECT_EQ(table.out,
            "text\tdue\tstate\tstability\tdifficulty\tretrievability\treviews\n"
            "Tab\\x09here\t2023-11-15 00:00\tdue\t1.3\t5.11\t0.775\t1\n"
            "Ode\t2023-11-22 00:00\tin 2 d\t8.3\t1.00\t0.925\t1\n");
  const auto later = Due("2023-11-23 08:00:00");
  EXPECT_NE(later.out.find("Ode\t2023-11-22 00:00\tdue\t"), std::string::npos) << later.out;

  const auto json = Due("2023-11-20 12:00:00", "--json");
  EXPECT_EQ(json.status, 0) << json.out;
  EXPECT_EQ(json.out.rfind("[{\"title\": \"Tab\\u0009here\", \"hash\": \"h2\", "
                           "\"due\": \"2023-11-15T00:00:00\", "
                           "\"last_review\": \"2023-11-14T22:15:00\", \"stability\": 1.2931, ",
                           0),
            0u)
      << json.out;
  for (const char* field : {"\"difficulty\": ", "\"retrievability\": 0.774", "\"reviews\": 1",
                            "\"lapses\": 0", "\"title\": \"Ode\""}) {
    EXPECT_NE(json.out.find(field), std::string::npos) << field << " in " << json.out;
  }
  EXPECT_EQ(json.out.find("Drilled"), std::string::npos);
  EXPECT_EQ(ReadBytes(folder_ / "progress.sqlite"), bytes);
}

// Checks stamped at the ends of the time range are shown at the calendar's ends, and
// said to be; what is due is counted in days that make sense.
TEST_F(DueCommand, TimesAtTheEndsOfTheRangeAreShownAtTheCalendarsEnds) {
  {
    auto store = ProgressStore::Open((folder_ / "progress.sqlite").string()).store;
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->AddCheck({"Early", "h1"}, {INT64_MIN, 1, 0, 2, 2, 1, {}}));
    EXPECT_TRUE(store->AddCheck({"Late", "h2"}, {INT64_MAX, 1, 0, 2, 2, 1, {}}));
  }
  const auto due = Due("2023-11-20 12:00:00");
  EXPECT_EQ(due.status, 0) << due.out;
  EXPECT_NE(due.out.find("Early\t1970-01-09 00:00\tdue\t"), std::string::npos) << due.out;
  EXPECT_NE(due.out.find("Late\t9999-12-31 23:59\tin 2913215 d\t"), std::string::npos) << due.out;
  EXPECT_EQ(due.out.find("nan"), std::string::npos) << due.out;

  const auto table = Tool("progress", "2023-11-20 12:00:00");
  EXPECT_EQ(table.status, 0) << table.out;
  EXPECT_EQ(table.out,
            "text\tdate\tasked\tright\tpercent\tmissed\n"
            "Early\t1970-01-01 00:00 (stored time out of range)\t2\t2\t100\t\n"
            "Late\t9999-12-31 23:59 (stored time out of range)\t2\t2\t100\t\n");
  const auto json = Tool("progress", "2023-11-20 12:00:00", "--json");
  EXPECT_NE(json.out.find("\"finished_at\": \"9999-12-31T23:59:59Z\", \"time_out_of_range\": true"),
            std::string::npos)
      << json.out;
}

}  // namespace
}  // namespace versetta
