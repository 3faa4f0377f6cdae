// versetta-data's writes from the outside: what it writes keeps its kind, nothing is
// written through a link in an unpacked folder, and output that does not arrive is
// never reported as success.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "recall/progress_store.h"
#include "storage/file_store.h"
#include "storage/table_file.h"
#include "test_support.h"
#include "tool_run.h"

namespace versetta {
namespace {

namespace fs = std::filesystem;
using test::PrintTo;
using test::RunTool;
using test::Slurp;
using test::TempFolder;

enum class Target { Fifo, NullDevice, FullDevice };

// The data every command of these tests reads, in a folder of its own.
class ToolInputs : public testing::Test {
 protected:
  void SetUp() override {
    Table table;
    table.AddField("m", FieldType::Memo);
    table.Records().Append({std::string("a text")});
    TableFile::Save(table, inputs_ / "good.dat");
    std::ofstream(inputs_ / "poem.txt") << "It was many and many a year ago\n";
    const auto container = FileStore::Write({{"a.txt", {'a'}}, {"b.txt", {'b'}}});
    std::ofstream(inputs_ / "c.sfp", std::ios::binary)
        .write(reinterpret_cast<const char*>(container.data()),
               static_cast<std::streamsize>(container.size()));
    auto store = ProgressStore::Open((inputs_ / "progress.sqlite").string()).store;
    ASSERT_TRUE(store);
    ASSERT_TRUE(
        store->AddCheck({"Ode", "h1"}, {1700000000, 2, 3, 10, 8, 12.5, {{4, "sea"}, {7, "wind"}}}));
  }
  // `args` with %i for the inputs' folder and %o for the output folder.
  std::string Args(std::string args) const {
    for (const auto& [mark, folder] : {std::pair{"%i", &inputs_}, std::pair{"%o", &output_}}) {
      for (std::size_t at; (at = args.find(mark)) != std::string::npos;) {
        args.replace(at, 2, "'" + folder->Path().string() + "'");
      }
    }
    return args;
  }

  TempFolder inputs_;
  TempFolder output_;
  TempFolder messages_;
};

struct TargetCase {
  const char* name;
  const char* args;  // the special file is %o/out
  Target target;
  int status;
  const char* message_start;  // "" when the command succeeds
};

class SpecialOutputFiles : public ToolInputs, public testing::WithParamInterface<TargetCase> {};

// A FIFO or a device stays what it is: written into, or refused with a message; never
// renamed over, and nothing left beside it.
TEST_P(SpecialOutputFiles, KeepTheirKindAndTellTheTruth) {
  const auto& c = GetParam();
  const auto out = output_ / "out";
  if (c.target == Target::Fifo) {
    ASSERT_EQ(::mkfifo(out.c_str(), 0600), 0);
  } else {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser makes devices";
    const unsigned minor = c.target == Target::NullDevice ? 3 : 7;
    ASSERT_EQ(::mknod(out.c_str(), S_IFCHR | 0600, makedev(1, minor)), 0) << std::strerror(errno);
  }
  const auto kind = fs::symlink_status(out).type();

  // A runtime folder of its own keeps Qt's note on a missing one out of the messages.
  const auto result =
      RunTool(messages_, Args(c.args), "XDG_RUNTIME_DIR='" + messages_.Path().string() + "'");
  EXPECT_EQ(result.status, c.status) << result.err;
  EXPECT_EQ(result.err.rfind(c.message_start, 0), 0u) << result.err;
  if (c.status != 0) {
    EXPECT_NE(result.err.find(out.string()), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
  EXPECT_EQ(fs::symlink_status(out).type(), kind);
  EXPECT_EQ(std::distance(fs::directory_iterator(output_.Path()), {}), 1);
}

constexpr const char* kFull = "Cannot write file \"";
constexpr const char* kNoReader = "Cannot create file \"";

INSTANTIATE_TEST_SUITE_P(
    Cases, SpecialOutputFiles,
    testing::Values(
        TargetCase{"CopyToAFifo", "copy %i/good.dat %o/out", Target::Fifo, 1, kNoReader},
        TargetCase{"CopyToNull", "copy %i/good.dat %o/out", Target::NullDevice, 0, ""},
        TargetCase{"CopyToAFullDevice", "copy %i/good.dat %o/out", Target::FullDevice, 1, kFull},
        TargetCase{"PackToAFifo", "pack %o/out %i/poem.txt", Target::Fifo, 1, kNoReader},
        TargetCase{"PackToAFullDevice", "pack %o/out %i/poem.txt", Target::FullDevice, 1, kFull},
        TargetCase{"SheetToAFifo", "sheet --pdf %o/out %i/poem.txt", Target::Fifo, 1, kNoReader},
        TargetCase{"SheetToNull", "sheet --pdf %o/out %i/poem.txt", Target::NullDevice, 0, ""},
        TargetCase{"SheetToAFullDevice", "sheet --pdf %o/out %i/poem.txt", Target::FullDevice, 1,
                   kFull}),
    [](const auto& info) { return info.param.name; });

// Unpacking into a folder where a stored file's name is taken by a FIFO or a device:
// the same rule, each file on its own.
TEST_F(ToolInputs, UnpackWritesIntoAFullDeviceAsAFailure) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser makes devices";
  const auto full = output_ / "a.txt";
  ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)), 0) << std::strerror(errno);
  const auto result = RunTool(messages_, Args("unpack %i/c.sfp %o"));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err.rfind(std::string(kFull) + full.string() + "\". ", 0), 0u) << result.err;
  EXPECT_TRUE(fs::is_character_file(fs::symlink_status(full)));
}

TEST_F(ToolInputs, UnpackRefusesAFifoNobodyReads) {
  const auto fifo = output_ / "b.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto result = RunTool(messages_, Args("unpack %i/c.sfp %o"));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err.rfind(std::string(kNoReader) + fifo.string() + "\". ", 0), 0u) << result.err;
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
}

// A link planted in the folder is refused by the stored file's name before anything
// is written, and the file it leads to stays as it was.
TEST_F(ToolInputs, UnpackNeverWritesThroughALinkInTheFolder) {
  std::ofstream(inputs_ / "outside.txt") << "not yours";
  fs::create_symlink(inputs_ / "outside.txt", output_ / "b.txt");
  const auto result = RunTool(messages_, Args("unpack %i/c.sfp %o"));
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("\"b.txt\""), std::string::npos) << result.err;
  EXPECT_EQ(Slurp(inputs_ / "outside.txt"), "not yours");
  EXPECT_TRUE(fs::is_symlink(output_ / "b.txt"));
  EXPECT_FALSE(fs::exists(output_ / "a.txt"));
}

struct OutputCase {
  const char* name;
  const char* args;
};

class OutputThatCannotBeWritten : public ToolInputs,
                                  public testing::WithParamInterface<OutputCase> {};

TEST_P(OutputThatCannotBeWritten, IsAFailureWithAMessage) {
  const auto result = RunTool(messages_, Args(GetParam().args), "TZ=UTC0", "/dev/full");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "Cannot write standard output. " + std::string(std::strerror(ENOSPC)) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, OutputThatCannotBeWritten,
    testing::Values(OutputCase{"Dump", "dump %i/good.dat"}, OutputCase{"List", "list %i/c.sfp"},
                    OutputCase{"Titles", "titles '" VERSETTA_DEFAULT_TEXTS_DAT "'"},
                    OutputCase{"Progress", "progress %i"},
                    OutputCase{"ProgressJson", "progress %i --json"}, OutputCase{"Due", "due %i"},
                    OutputCase{"DueJson", "due %i --json"},
                    OutputCase{"Sheet", "sheet %i/poem.txt"},
                    OutputCase{"SheetHtml", "sheet --html %i/poem.txt"},
                    OutputCase{"Help", "--help"}, OutputCase{"Version", "--version"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace versetta
