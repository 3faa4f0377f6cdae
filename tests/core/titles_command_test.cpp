/*
 * Runs the versetta-data titles command as a child process under the C locale and checks its exit
 * status, output and messages. Each test first saves a TextCollection into a temporary folder,
 * then RunTool sends the tool's output and messages to files in that folder and reads them back.
 * The parameterised cases cover file order, sorting both ways and filtering; separate tests cover
 * escaping and refusals.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "collection/text_collection.h"
#include "temp_dir.h"
#include "test_support.h"

namespace versetta {
namespace {

using test::PrintTo;

struct Run {
  int Status;
  std::string Out;
  std::string Err;
};

// Runs versetta-data under the C locale, as on a machine with no locale set up.
Run RunTool(const TempDir& dir, const std::string& args) {
  const auto out = dir.Path() / "out.txt";
  const auto err = dir.Path() / "err.txt";
  // The tool path and every file path sit in single quotes, so a space in the temporary folder
  // stays one argument; `args` go in as written, so callers quote their own paths.
  const std::string command = "LC_ALL=C LANG=C '" VERSETTA_DATA_TOOL "' " + args + " >'" +
                              out.string() + "' 2>'" + err.string() + "'";
  const int status = std::system(command.c_str());
  auto text = [](const std::filesystem::path& path) {
    const auto bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
  };
  return {WEXITSTATUS(status), text(out), text(err)};
}

struct TitlesCase {
  const char* Name;
  std::string Args;
  std::string Out;
};

class TitlesCommand : public ::testing::TestWithParam<TitlesCase> {
 protected:
  void SetUp() override {
    TextCollection texts;
    // Inserted at the front one by one, so the file holds them in reverse.
    for (const auto* title : {u"joanna", u"Annabel Lee", u"-intro", u"2 songs", u"10 songs",
                              u"banana", u"Banana", u"apple"}) {
      texts.InsertEntry(title, u"body");
    }
    // Every case below reads this file, so each expected output depends on these eight titles and
    // the order they were inserted in.
    texts.SaveCollection(dir_.Path() / "texts.dat");
  }
  TempDir dir_;
};

TEST_P(TitlesCommand, PrintsOneTitlePerLine) {
  const auto& c = GetParam();
  const auto run = RunTool(dir_, "titles '" + (dir_.Path() / "texts.dat").string() + "' " + c.Args);
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, c.Out);
}

// The az order follows the same rules as the plain-order cases: symbols, then digits one by one,
// then letters without case, with lower case first on a tie; za is its exact reverse. The filter
// ignores case, so ANN matches Annabel Lee and joanna but not banana, and an empty filter prints
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, TitlesCommand,
    ::testing::Values(
        TitlesCase{"FileOrder", "",
                   "apple\nBanana\nbanana\n10 songs\n2 songs\n-intro\nAnnabel Lee\njoanna\n"},
        TitlesCase{"SortedAz", "--sort az",
                   "-intro\n10 songs\n2 songs\nAnnabel Lee\napple\nbanana\nBanana\njoanna\n"},
        TitlesCase{"SortedZa", "--sort za",
                   "joanna\nBanana\nbanana\napple\nAnnabel Lee\n2 songs\n10 songs\n-intro\n"},
        TitlesCase{"Filtered", "--filter ANN", "Annabel Lee\njoanna\n"},
        TitlesCase{"FilteredAndSorted", "--filter an --sort za",
                   "joanna\nBanana\nbanana\nAnnabel Lee\n"},
        TitlesCase{"EmptyFilterMatchesNothing", "--filter ''", ""}),
    [](const auto& row) { return std::string(row.param.Name); });

// A title is printed as it is, except what could work the terminal or turn the line.
TEST(TitlesCommandEscapes, ControlCharactersInTitles) {
  TempDir dir;
  TextCollection texts;
  for (const auto* title :
       {u"plain \u00e9 \\ title", u"bell\x07tab\t", u"\x1b[2Jclear", u"c1 \u009b csi",
        u"line\r\nbreak", u"rtl \u202egnp.exe\u2066x\u2069"}) {
    texts.InsertEntry(title, u"body");
  }
  texts.SaveCollection(dir.Path() / "texts.dat");
  const auto run = RunTool(dir, "titles '" + (dir.Path() / "texts.dat").string() + "'");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out,
            "rtl \\u202Egnp.exe\\u2066x\\u2069\nline\\x0D\\x0Abreak\nc1 \\u009B "
            "csi\n\\x1B[2Jclear\nbell\\x07tab\\x09\n"
            "plain \xC3\xA9 \\ title\n");
}

TEST(TitlesCommandErrors, WrongUsageAndUnreadableFilesAreRefused) {
  TempDir dir;
  // Usage errors exit with 2: no file, two files, and an unknown --sort value.
  EXPECT_EQ(RunTool(dir, "titles").Status, 2);
  EXPECT_EQ(RunTool(dir, "titles a b").Status, 2);
  EXPECT_EQ(RunTool(dir, "titles a --sort up").Status, 2);

  const auto missing = RunTool(dir, "titles '" + (dir.Path() / "none.dat").string() + "'");
  EXPECT_EQ(missing.Status, 1);
  EXPECT_EQ(missing.Err.rfind("Cannot open file \"", 0), 0u) << missing.Err;

  // A five-byte file too short to read must fail with only the message and no partial output.
  WriteText(dir.Path() / "cut.dat", std::string("\x03\x00\x02\x00\x05", 5));
  const auto damaged = RunTool(dir, "titles '" + (dir.Path() / "cut.dat").string() + "'");
  EXPECT_EQ(damaged.Status, 1);
  EXPECT_EQ(damaged.Err, "Stream read error\n");
  EXPECT_EQ(damaged.Out, "");

  // Refused at once rather than waited on.
  ASSERT_EQ(::mkfifo((dir.Path() / "fifo.dat").c_str(), 0600), 0);
  const auto fifo = RunTool(dir, "titles '" + (dir.Path() / "fifo.dat").string() + "'");
  EXPECT_EQ(fifo.Status, 1);
  EXPECT_NE(fifo.Err.find("not a plain file"), std::string::npos) << fifo.Err;
}

}  // namespace
}  // namespace versetta
