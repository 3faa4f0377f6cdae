// versetta-data from the outside: exit statuses, messages and output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "recall/progress_store.h"
#include "storage/byte_reader.h"
#include "storage/file_io.h"
#include "storage/file_store.h"
#include "storage/table_file.h"
#include "test_support.h"
#include "tool_run.h"

namespace versetta {
namespace {

using test::PrintTo;

using test::TempFolder;

using test::RunTool;
using test::Slurp;
using test::ToolResult;

// Each test gets its own temporary folder, and P single-quotes a path in it for the shell. Run
// keeps the tool's stdout and stderr files in that same folder, so tests that count entries look
// inside a subfolder.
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
  // 5000 bytes plus four gives the size 5004 that list prints; b.bin holds a NUL and other control
  // bytes to show binary content survives.
  Write("a.txt", std::string(5000, 'a') + "tail");
  Write("b.bin", std::string("\0\1\2", 3));
  ASSERT_EQ(Run("pack " + P("c.sfp") + " " + P("a.txt") + " " + P("b.bin")).status, 0);

  const auto list = Run("list " + P("c.sfp"));
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.out, "a.txt\t5004\nb.bin\t3\n");

  // Neither out nor out/sub exists yet, so unpack has to create the whole path.
  ASSERT_EQ(Run("unpack " + P("c.sfp") + " " + P("out/sub")).status, 0);
  EXPECT_EQ(Slurp(folder_ / "out/sub/a.txt"), std::string(5000, 'a') + "tail");
  EXPECT_EQ(Slurp(folder_ / "out/sub/b.bin"), std::string("\0\1\2", 3));
}

TEST_F(VersettaData, DumpWritesEveryValueKind) {
  Table table;
  table.AddField("n", FieldType::Integer);
  table.AddField("b", FieldType::Boolean);
  table.AddField("m", FieldType::Memo);
  table.Records().Append(
      {std::int32_t{-5}, true, std::string("Q\"\\\r\n\xC3\xA9\xED\xA0\xBD\xED\xB8\x80")});
  table.Records().Append({});  // all null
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
  Write("old.dat", std::string("\0\0\1\0\1\0m\x10\0\0\0\1\0\0\0\2\0hi", 19));
  ASSERT_EQ(Run("copy " + P("old.dat") + " " + P("new.dat")).status, 0);
  // The copy's dump shows version 3 with precision 0 filled in and the text kept.
  EXPECT_EQ(Run("dump " + P("new.dat")).out,
            "{\"version\": 3, \"fields\": [{\"name\": \"m\", \"type\": 16, \"size\": 0, "
            "\"precision\": 0}], \"records\": [[\"hi\"]]}\n");
}

// FileStore writes bytes while Write takes a string, so the container is copied across byte for
// byte.
std::string Container(const std::vector<StoredFile>& files) {
  const auto bytes = FileStore::Write(files);
  return {bytes.begin(), bytes.end()};
}

struct UnsafeCase {
  const char* name;
  std::vector<std::string> stored;  // after a harmless "first.txt"
  const char* message_start;
};

class UnsafeContainers : public VersettaData, public testing::WithParamInterface<UnsafeCase> {};

// Every name is checked before anything is written: a refused container leaves the
// output folder exactly as it was.
TEST_P(UnsafeContainers, AreRefusedBeforeAnythingIsWritten) {
  // The harmless file comes before the bad one, so a tool that checked names only while writing
  // would leave first.txt behind.
  std::vector<StoredFile> files = {{"first.txt", {'1'}}};
  for (const auto& name : GetParam().stored) files.push_back({name, {'x'}});
  Write("c.sfp", Container(files));
  std::filesystem::create_directories(folder_ / "out");
  // An existing file with the name the NUL case would get if cut at its NUL; every case must leave
  // it untouched.
  Write("out/texts.dat", "the user's texts");

  const auto result = Run("unpack " + P("c.sfp") + " " + P("out"));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err.rfind(GetParam().message_start, 0), 0u) << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  EXPECT_EQ(Slurp(folder_ / "out/texts.dat"), "the user's texts");
  EXPECT_FALSE(std::filesystem::exists(folder_ / "out/first.txt"));
  // Only texts.dat may remain: no new file, not even a partial one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_ / "out"), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnsafeContainers,
    testing::Values(UnsafeCase{"NulCutsTheName",
                               {std::string("texts.dat\0.txt", 14)},
                               "Unsafe stored file name"},
                    UnsafeCase{"Escape", {"\x1b[2J"}, "Unsafe stored file name \"\\x1B[2J\""},
                    UnsafeCase{"LineBreak", {"a\nb"}, "Unsafe stored file name \"a\\x0Ab\""},
                    UnsafeCase{"Delete", {"a\x7F"}, "Unsafe stored file name"},
                    UnsafeCase{"Slash", {"../texts.dat"}, "Unsafe stored file name"},
                    UnsafeCase{"InnerSlash", {"a/b"}, "Unsafe stored file name"},
                    UnsafeCase{"Backslash", {"a\\b"}, "Unsafe stored file name"},
                    UnsafeCase{"Dot", {"."}, "Unsafe stored file name"},
                    UnsafeCase{"DotDot", {".."}, "Unsafe stored file name"},
                    UnsafeCase{"Empty", {""}, "Unsafe stored file name"},
                    UnsafeCase{"Twice",
                               {"texts.dat", "texts.dat"},
                               "Two stored files are called \"texts.dat\""},
                    UnsafeCase{"SameAsTheFirst", {"first.txt"}, "Two stored files are called"}),
    [](const auto& info) { return info.param.name; });

TEST_F(VersettaData, ListEscapesWhatCouldWorkTheTerminal) {
  Write("c.sfp", Container({{"plain \xC3\xA9.txt", {'a'}},
                            {"\x1b]0;title\x07", {}},
                            {"c1 \xC2\x9B", {}},
                            {"bad \xFF\xC3", {}}}));
  const auto list = Run("list " + P("c.sfp"));
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out,
            "plain \xC3\xA9.txt\t1\n\\x1B]0;title\\x07\t0\nc1 \\u009B\t0\nbad \\xFF\\xC3\t0\n");
}

// The progress of a data folder: two texts, one with two checks, written as the
// program writes them.
class VersettaDataProgress : public VersettaData {
 protected:
  std::string Store() const { return (folder_ / "progress.sqlite").string(); }
  // Adds three checks to two texts. The first text's second check comes 86400 seconds after its
  // first and is a drill. The other text's check comes 100 seconds after the first, is peeked, and
  // has a title holding a tab and an escape sequence. The store stays open until the caller drops
  // it.
  std::unique_ptr<ProgressStore> WriteStore() const {
    auto store = ProgressStore::Open(Store()).store;
    const TextKey ode{"Ode \xE2\x80\x94 \xC3\xA9lan", "h1"};
    EXPECT_TRUE(
        store->AddCheck(ode, {1700000000, 2, 3, 10, 8, 12.5, {{4, "sea"}, {7, "\xC3\xA9lan"}}}));
    CheckRecord drill{1700086400, 8, 0, 3, 3, 61, {}};
    drill.drill = true;
    EXPECT_TRUE(store->AddCheck(ode, drill));
    CheckRecord peeked{1700000100, 1, 5, 6, 5, 0.25, {{2, "\"quoted\""}}};
    peeked.peeked = true;
    EXPECT_TRUE(store->AddCheck({"Tab\there \x1b[2J", "h2"}, peeked));
    return store;
  }
  // versetta-data progress on the data folder, its output kept in another folder.
  ToolResult Progress(const std::string& options, const std::string& environment = "") const {
    // Output goes to output_, not folder_, so the tool's stdout and stderr files never show up in
    // Listing.
    return RunTool(output_, "progress '" + folder_.Path().string() + "' " + options, environment);
  }
  // The sorted names of every entry in the data folder, compared before and after a run to see
  // that reading adds no file beside the store.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder output_;
};

// With TZ=UTC0 the times print to the minute. The percent column comes from right out of asked: 8
// of 10 gives 80 and 5 of 6 gives 83. Missed words join with a comma, and the title's tab and
// escape print as \x09 and \x1B.
constexpr const char* kProgressTable =
    "text\tdate\tasked\tright\tpercent\tmissed\n"
    "Ode \xE2\x80\x94 \xC3\xA9lan\t2023-11-14 22:13\t10\t8\t80\tsea, \xC3\xA9lan\n"
    "Ode \xE2\x80\x94 \xC3\xA9lan\t2023-11-15 22:13\t3\t3\t100\t\n"
    "Tab\\x09here \\x1B[2J\t2023-11-14 22:15\t6\t5\t83\t\"quoted\"\n";

constexpr const char* kProgressJson =
    "[{\"title\": \"Ode \\u2014 \\u00E9lan\", \"hash\": \"h1\", \"checks\": ["
    "{\"finished_at\": \"2023-11-14T22:13:20Z\", \"mode\": 2, \"amount\": 3, \"asked\": 10, "
    "\"right\": 8, \"percent\": 80, \"seconds\": 12.5, \"drill\": false, \"peeked\": false, "
    "\"missed\": [{\"number\": 4, \"word\": "
    "\"sea\"}, {\"number\": 7, \"word\": \"\\u00E9lan\"}]}, "
    "{\"finished_at\": \"2023-11-15T22:13:20Z\", \"mode\": 8, \"amount\": 0, \"asked\": 3, "
    "\"right\": 3, \"percent\": 100, \"seconds\": 61, \"drill\": true, \"peeked\": false, "
    "\"missed\": []}]},\n"
    " {\"title\": \"Tab\\u0009here \\u001B[2J\", \"hash\": \"h2\", \"checks\": ["
    "{\"finished_at\": \"2023-11-14T22:15:00Z\", \"mode\": 1, \"amount\": 5, \"asked\": 6, "
    "\"right\": 5, \"percent\": 83, \"seconds\": 0.25, \"drill\": false, \"peeked\": true, "
    "\"missed\": [{\"number\": 2, \"word\": "
    "\"\\\"quoted\\\"\"}]}]}]\n";

TEST_F(VersettaDataProgress, PrintsEveryCheckAsATableOrJson) {
  // Dropping the store at once closes it before the tool reads the file.
  WriteStore().reset();
  const auto table = Progress("", "TZ=UTC0");
  EXPECT_EQ(table.status, 0) << table.err;
  EXPECT_EQ(table.out, kProgressTable);
  // The dates are local time; JSON's are UTC wherever it runs.
  const auto east = Progress("", "TZ=XYZ-2");
  EXPECT_NE(east.out.find("\t2023-11-15 00:13\t"), std::string::npos) << east.out;
  for (const char* zone : {"TZ=UTC0", "TZ=XYZ-2"}) {
    const auto json = Progress("--json", zone);
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out, kProgressJson);
  }
}

// The command only reads: not while Versetta has the store open and its latest
// checks are still in the WAL, and not after.
TEST_F(VersettaDataProgress, ReadsTheStoreWithoutWritingIt) {
  {
    // The store stays open in this block, so the tool must read checks that may still sit only in
    // the WAL. It must also leave the store's bytes and the folder's entries as they were.
    auto store = WriteStore();
    const auto bytes = Slurp(Store());
    const auto listing = Listing();
    const auto json = Progress("--json");
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out, kProgressJson);
    EXPECT_EQ(Slurp(Store()), bytes);
    EXPECT_EQ(Listing(), listing);
  }
  // With the store closed, the same must hold for the table output.
  const auto bytes = Slurp(Store());
  const auto listing = Listing();
  EXPECT_EQ(Progress("", "TZ=UTC0").out, kProgressTable);
  EXPECT_EQ(Slurp(Store()), bytes);
  EXPECT_EQ(Listing(), listing);
}

TEST_F(VersettaDataProgress, AFolderWithoutAStorePrintsNoChecksAndGetsNoFile) {
  const auto table = Progress("");
  EXPECT_EQ(table.status, 0) << table.err;
  EXPECT_EQ(table.out, "");
  const auto json = Progress("--json");
  EXPECT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.out, "[]\n");
  // The tool creates no store file when none exists.
  EXPECT_TRUE(Listing().empty());
}

// Each child runs with an address-space limit, so that a regression that wants
// gigabytes fails here instead of taking the machine's memory.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// 512 MiB of address space for each child of RunLimited; a run that needs more fails to allocate
// instead of growing.
constexpr rlim_t kAddressSpaceLimit = rlim_t{512} << 20;

struct Measured {
  int status = -1;
  // From wait4's ru_maxrss, which Linux gives in kilobytes.
  long peak_kb = 0;  // peak resident memory
};

// Forks and runs the tool with no shell, so the limit and the measured peak belong to the tool
// alone. The child's stdout goes to `out` and its stderr stays the test's; 127 marks a failed
// exec, and a child killed by a signal gives status -1.
Measured RunLimited(const std::vector<std::string>& args, const std::filesystem::path& out) {
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit limit{kAddressSpaceLimit, kAddressSpaceLimit};
    ::setrlimit(RLIMIT_AS, &limit);
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 1);
    std::vector<char*> argv = {const_cast<char*>(VERSETTA_DATA_TOOL)};
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(VERSETTA_DATA_TOOL, argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

// A container with `files` files of 32767 blocks each: every block packs 65533 zero
// bytes into 7, so some 300 KB claim 2 GB a file.
std::string Bomb(int files) {
  // One block of zeros is packed once, and every block of every file reuses that body.
  const std::vector<std::uint8_t> zeros(FileStore::kChunkSize, 0);
  const auto body = FileStore::PackChunk(zeros);
  constexpr std::uint32_t kBlocks = 32767;
  ByteWriter out;
  // Built by hand, since FileStore::Write would need each file's full data: the SFP1 mark and file
  // count, then each file's name length and name.
  out.Chars("SFP1");
  out.I32(files);
  for (int f = 0; f < files; ++f) {
    const std::string name = "bomb" + std::to_string(f);
    out.I32(static_cast<std::int32_t>(name.size()));
    out.Chars(name);
    // The packed length is four bytes more than the blocks, each block taking a two-byte length
    // plus the body; with the 7-byte body above, 4 + 32767 × 9 = 294907 bytes per file.
    out.U32(4 + kBlocks * static_cast<std::uint32_t>(2 + body.size()));
    // The claimed size, 32767 × 65533 = 2147319811 bytes, which is the number list prints.
    out.U32(kBlocks * static_cast<std::uint32_t>(FileStore::kChunkSize));
    for (std::uint32_t b = 0; b < kBlocks; ++b) {
      out.U16(static_cast<std::uint16_t>(body.size()));
      out.Bytes(body);
    }
  }
  const auto bytes = out.Take();
  return {bytes.begin(), bytes.end()};
}

class VersettaDataMemory : public VersettaData {
 protected:
  void SetUp() override {
    if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
  }
  // Peak memory above a run of the same tool on a tiny input, in bytes.
  long Above(const Measured& run, const Measured& baseline) const {
    // ru_maxrss is in kilobytes, so the difference is scaled by 1024 to compare with byte sizes;
    // subtracting the small run removes the tool's fixed cost.
    return (run.peak_kb - baseline.peak_kb) * 1024;
  }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
};

TEST_F(VersettaDataMemory, ListAndUnpackOfAContainerBombStayWithinTheirInput) {
  Write("small.sfp", Container({{"a.txt", {'a'}}}));
  const std::string bomb = Bomb(2);
  Write("bomb.sfp", bomb);
  // The baseline lists a one-file container under the same limit.
  const auto baseline = RunLimited({"list", Path("small.sfp")}, folder_ / "small.txt");

  const auto list = RunLimited({"list", Path("bomb.sfp")}, folder_ / "list.txt");
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(Slurp(folder_ / "list.txt"), "bomb0\t2147319811\nbomb1\t2147319811\n");
  // Listing must not unpack: the peak may grow by at most four times the bomb's size plus 2 MiB,
  // far below the 4 GB it claims.
  EXPECT_LE(Above(list, baseline), 4 * static_cast<long>(bomb.size()) + (2 << 20));

  // Unpacking it would write 4 GB: refused before a byte is written.
  const auto unpack = RunLimited({"unpack", Path("bomb.sfp"), Path("out")}, folder_ / "u.txt");
  EXPECT_EQ(unpack.status, 1);
  // Not even the output folder is created.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "out"));
  EXPECT_LE(Above(unpack, baseline), 4 * static_cast<long>(bomb.size()) + (2 << 20));
}

TEST_F(VersettaDataMemory, UnpackStreamsEachFileToDisk) {
  Write("small.sfp", Container({{"a.txt", {'a'}}}));
  // 40 MB of one byte value, packed into a few kilobytes.
  std::string packed = Container({{"big.bin", std::vector<std::uint8_t>(40 << 20, 'v')}});
  Write("big.sfp", packed);
  const auto baseline = RunLimited({"unpack", Path("small.sfp"), Path("small")}, folder_ / "s");
  const auto run = RunLimited({"unpack", Path("big.sfp"), Path("out")}, folder_ / "u");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(std::filesystem::file_size(folder_ / "out/big.bin"), std::uintmax_t{40} << 20);
  // Holding the file whole would add 40 MiB, so a peak within 2 MiB of a one-byte unpack shows the
  // data goes to disk as it is unpacked.
  EXPECT_LE(Above(run, baseline), 2 << 20);
}

// A table of one Integer field and `records` null records: four bytes a record in
// version 3, two (the fewest a record can take) in version 0.
std::string TableOfNulls(std::uint16_t version, std::int32_t records) {
  // The header is written by hand: version, one field, the name n, type 3 (which the dump test
  // shows for Integer) and size 0. A 32-bit precision follows only from version 3 and another
  // 16-bit value only from version 1, then the record count.
  ByteWriter out;
  out.U16(version);
  out.U16(1);
  out.U16(1);
  out.Chars("n");
  out.U16(3);
  out.U16(0);
  if (version >= 3) out.I32(0);
  if (version >= 1) out.U16(0);
  out.I32(records);
  std::string bytes(out.Data().begin(), out.Data().end());
  // The records as zero bytes, four each from version 2 on and two before: 5 << 20 records make 20
  // MiB in version 3, and 10 << 20 records make 20 MiB in version 0.
  bytes.resize(bytes.size() + (version >= 2 ? 4u : 2u) * static_cast<std::size_t>(records), '\0');
  return bytes;
}

TEST_F(VersettaDataMemory, ReadersOfATableOfNullsStayWithinFourTimesItsSize) {
  Write("small.dat", TableOfNulls(3, 1));
  // Baselines for each command on one record, with stdout thrown away.
  const auto copy_base = RunLimited({"copy", Path("small.dat"), Path("small.out")}, "/dev/null");
  const auto dump_base = RunLimited({"dump", Path("small.dat")}, "/dev/null");
  // 20 MB each: five and ten million records.
  for (const std::uint16_t version : {3, 0}) {
    const auto bytes = TableOfNulls(version, (version >= 2 ? 5 : 10) << 20);
    Write("nulls.dat", bytes);
    // 80 MiB, four times the 20 MiB input.
    const long goal = 4 * static_cast<long>(bytes.size());
    const auto copy = RunLimited({"copy", Path("nulls.dat"), Path("copy.dat")}, "/dev/null");
    EXPECT_EQ(copy.status, 0);
    EXPECT_LE(Above(copy, copy_base), goal) << "copy of version " << version;
    // A version-0 input is rewritten as version 3, so its copy is the version-3 table of the same
    // 10 << 20 records, twice the input's size.
    EXPECT_EQ(std::filesystem::file_size(folder_ / "copy.dat"),
              TableOfNulls(3, (version >= 2 ? 5 : 10) << 20).size());
    const auto dump = RunLimited({"dump", Path("nulls.dat")}, "/dev/null");
    EXPECT_EQ(dump.status, 0);
    EXPECT_LE(Above(dump, dump_base), goal) << "dump of version " << version;
  }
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
  // Cut short after eight bytes, so reading fails partway.
  std::ofstream(folder / "damaged.dat", std::ios::binary) << std::string("\3\0\1\0\1\0m\x10", 8);
  std::ofstream(folder / "weird.dat", std::ios::binary)
      << std::string("\3\0\1\0\1\0m\x07\0\0\0\0\0\0\0\0\0\0\0\0", 20);
  // Ten bytes, the first one 3 and the rest zero; CannotCreate reads it only as a source that
  // opens.
  std::ofstream(folder / "good.dat", std::ios::binary) << std::string(10, '\0').replace(0, 1, "\3");
  std::ofstream(folder / "bad.sfp", std::ios::binary) << std::string("SFP1\1\0\0\0\xFF", 9);
  std::filesystem::create_directory(folder / "garbage");
  // A progress.sqlite of 200 'x' bytes, which the tool cannot open as a store.
  std::ofstream(folder / "garbage/progress.sqlite") << std::string(200, 'x');
  std::string args = GetParam().args;
  // Every %s becomes the folder path, with no quotes added.
  for (std::size_t at; (at = args.find("%s")) != std::string::npos;) {
    args.replace(at, 2, folder.Path().string());
  }
  const auto result = RunTool(folder, args);
  EXPECT_EQ(result.status, GetParam().status);
  EXPECT_EQ(result.err.rfind(GetParam().message_start, 0), 0u) << result.err;
  // Only status-1 failures must be one line; usage messages may run longer.
  if (GetParam().status == 1) {
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VersettaDataFailures,
    testing::Values(
        FailureCase{"Missing", "dump %s/none.dat", 1, "Cannot open file \""},
        FailureCase{"Damaged", "dump %s/damaged.dat", 1, "Stream read error"},
        FailureCase{"UnsupportedType", "copy %s/weird.dat %s/x.dat", 1,
                    "Field type is not supported"},
        FailureCase{"DamagedContainer", "list %s/bad.sfp", 1, "Stream read error"},
        FailureCase{"CannotCreate", "copy %s/good.dat %s/no/such/dir/x.dat", 1,
                    "Cannot create file \""},
        FailureCase{"NoCommand", "", 2, "usage: versetta-data"},
        FailureCase{"UnknownCommand", "frobnicate", 2, "usage: versetta-data"},
        FailureCase{"WrongArgumentCount", "copy onlyone", 2, "usage: versetta-data"},
        FailureCase{"ProgressWithoutFolder", "progress --json", 2, "usage: versetta-data"},
        FailureCase{"ProgressOfTwoFolders", "progress %s %s", 2, "usage: versetta-data"},
        FailureCase{"ProgressOfNoFolder", "progress %s/none", 1, "There is no folder"},
        FailureCase{"ProgressOfADamagedStore", "progress %s/garbage", 1, "The progress file \""}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace versetta
