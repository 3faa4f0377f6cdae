// versetta-data from the outside: exit statuses, messages and output.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "storage/file_io.h"
#include "storage/table_file.h"
#include "test_support.h"

namespace versetta {
namespace {

using test::PrintTo;

using test::TempFolder;

struct ToolResult {
  int status = -1;
  std::string out;
  std::string err;
};

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

ToolResult RunTool(const TempFolder& folder, const std::string& args) {
  const auto out = folder / "stdout.txt";
  const auto err = folder / "stderr.txt";
  const std::string command = std::string("'") + VERSETTA_DATA_TOOL + "' " + args + " >'" +
                              out.string() + "' 2>'" + err.string() + "'";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
}

class VersettaData : public testing::Test {
 protected:
  std::string P(const std::string& name) const { return "'" + (folder_ / name).string() + "'"; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  ToolResult Run(const std::string& args) const { return RunTool(folder_, args); }

  TempFolder folder_;
};

TEST_F(VersettaData, PackListUnpackRoundTrip) {
  Write("a.txt", std::string(5000, 'a') + "tail");
  Write("b.bin", std::string("\0\1\2", 3));
  ASSERT_EQ(Run("pack " + P("c.sfp") + " " + P("a.txt") + " " + P("b.bin")).status, 0);

  const auto list = Run("list " + P("c.sfp"));
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.out, "a.txt\t5004\nb.bin\t3\n");

  ASSERT_EQ(Run("unpack " + P("c.sfp") + " " + P("out/sub")).status, 0);
  EXPECT_EQ(Slurp(folder_ / "out/sub/a.txt"), std::string(5000, 'a') + "tail");
  EXPECT_EQ(Slurp(folder_ / "out/sub/b.bin"), std::string("\0\1\2", 3));
}

TEST_F(VersettaData, DumpWritesEveryValueKind) {
  Table table;
  table.AddField("n", FieldType::Integer);
  table.AddField("b", FieldType::Boolean);
  table.AddField("m", FieldType::Memo);
  Record& first = table.AppendRecord();
  first[0] = std::int32_t{-5};
  first[1] = true;
  first[2] = std::string("Q\"\\\r\n\xC3\xA9\xED\xA0\xBD\xED\xB8\x80");
  table.AppendRecord();  // all null
  TableFile::Save(table, folder_ / "t.dat");

  const auto dump = Run("dump " + P("t.dat"));
  EXPECT_EQ(dump.status, 0);
  EXPECT_EQ(
      dump.out,
      "{\"version\": 3, \"fields\": [{\"name\": \"n\", \"type\": 3, \"size\": 0, "
      "\"precision\": 0}, {\"name\": \"b\", \"type\": 5, \"size\": 0, \"precision\": 0}, "
      "{\"name\": \"m\", \"type\": 16, \"size\": 0, \"precision\": 0}], \"records\": "
      "[[-5, true, \"Q\\\"\\\\\\u000D\\u000A\\u00E9\\uD83D\\uDE00\"], [null, null, null]]}\n");
}

TEST_F(VersettaData, CopyRewritesAnOlderVersionAsVersionThree) {
  // Version 0: no field objects, no precision, 16-bit value lengths.
  Write("old.dat", std::string("\0\0\1\0\1\0m\x10\0\0\0\1\0\0\0\2\0hi", 20));
  ASSERT_EQ(Run("copy " + P("old.dat") + " " + P("new.dat")).status, 0);
  EXPECT_EQ(Run("dump " + P("new.dat")).out,
            "{\"version\": 3, \"fields\": [{\"name\": \"m\", \"type\": 16, \"size\": 0, "
            "\"precision\": 0}], \"records\": [[\"hi\"]]}\n");
}

struct FailureCase {
  const char* name;
  const char* args;  // %s stands for the temporary folder
  int status;
  const char* message_start;
};

class VersettaDataFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(VersettaDataFailures, ExitsWithOneLineAndStatus) {
  TempFolder folder;
  std::ofstream(folder / "damaged.dat", std::ios::binary) << std::string("\3\0\1\0\1\0m\x10", 8);
  std::ofstream(folder / "weird.dat", std::ios::binary)
      << std::string("\3\0\1\0\1\0m\x07\0\0\0\0\0\0\0\0\0\0\0\0", 20);
  std::ofstream(folder / "good.dat", std::ios::binary) << std::string(10, '\0').replace(0, 1, "\3");
  std::ofstream(folder / "bad.sfp", std::ios::binary) << std::string("SFP1\1\0\0\0\xFF", 9);
  std::string args = GetParam().args;
  for (std::size_t at; (at = args.find("%s")) != std::string::npos;) {
    args.replace(at, 2, folder.Path().string());
  }
  const auto result = RunTool(folder, args);
  EXPECT_EQ(result.status, GetParam().status);
  EXPECT_EQ(result.err.rfind(GetParam().message_start, 0), 0u) << result.err;
  if (GetParam().status == 1) {
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VersettaDataFailures,
    testing::Values(FailureCase{"Missing", "dump %s/none.dat", 1, "Cannot open file \""},
                    FailureCase{"Damaged", "dump %s/damaged.dat", 1, "Stream read error"},
                    FailureCase{"UnsupportedType", "copy %s/weird.dat %s/x.dat", 1,
                                "Field type is not supported"},
                    FailureCase{"DamagedContainer", "list %s/bad.sfp", 1, "Stream read error"},
                    FailureCase{"CannotCreate", "copy %s/good.dat %s/no/such/dir/x.dat", 1,
                                "Cannot create file \""},
                    FailureCase{"NoCommand", "", 2, "usage: versetta-data"},
                    FailureCase{"UnknownCommand", "frobnicate", 2, "usage: versetta-data"},
                    FailureCase{"WrongArgumentCount", "copy onlyone", 2, "usage: versetta-data"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace versetta
