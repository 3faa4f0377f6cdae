/*
 * Tests the low-level file helpers. ReadWholeFile must refuse oversized and non-plain entries
 * before reading them. WriteFileAtomically and CopyFileAtomically replace a file while keeping its
 * mode, owner, symbolic links and kind of node. AtomicFileWriter must report a broken pipe or a
 * refused link as a StorageError. RemoveStaleTemporaryFiles must delete only the temporary names
 * left behind by ended processes. Each test works in its own TempDir, and many finish by listing
 * that folder to show no temporary file was left beside the target.
 */
#include "storage/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "storage/file_descriptor.h"
#include "storage/storage_error.h"
#include "temp_dir.h"

namespace versetta {
namespace {

namespace fs = std::filesystem;

// Three bytes that differ from the "old" text each test writes first, so a match afterwards proves
// the replacement happened.
const std::vector<std::uint8_t> kNew = {'n', 'e', 'w'};

// lstat does not follow links, so a link reports its own bits; the 07777 mask drops the file-type
// bits, turning a regular file's 0100644 into 0644.
mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// Everything in the folder, by name.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // Sorted so comparisons do not depend on the order the directory iterator yields entries.
  std::sort(names.begin(), names.end());
  return names;
}

// A process id that surely belongs to no running process: a child that has ended.
pid_t EndedProcess() {
  // The child calls _exit so it skips the handlers and stdio buffers it inherited from the test;
  // waitpid reaps it, so on return its id names neither a live process nor an unreaped one.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

struct OddFileCase {
  const char* Name;
  std::function<void(const fs::path&)> Make;
  // True means FileTooLargeError is expected, false means UnreadableFileError.
  bool TooLarge;  // otherwise unreadable
};

class OddFiles : public ::testing::TestWithParam<OddFileCase> {};

// None of these is ever read into memory or waited on.
TEST_P(OddFiles, AreRefusedAtOnce) {
  TempDir dir;
  const auto path = dir.Path() / "texts.dat";
  GetParam().Make(path);
  try {
    ReadWholeFile(path);
    // Reaching this line means ReadWholeFile returned bytes, which no case allows.
    FAIL() << "read";
  } catch (const FileTooLargeError& error) {
    EXPECT_TRUE(GetParam().TooLarge) << error.what();
  } catch (const UnreadableFileError& error) {
    EXPECT_FALSE(GetParam().TooLarge) << error.what();
    // rfind(prefix, 0) returns 0 only when the message starts with the prefix, so this checks that
    // the message opens with the quoted path.
    EXPECT_EQ(std::string(error.what()).rfind("Cannot open file \"" + path.string() + "\". ", 0),
              0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OddFiles,
    ::testing::Values(
        OddFileCase{"SparseHundredGigabytes",
                    [](const fs::path& p) {
                      WriteText(p, "x");
                      // 100 << 30 is 107374182400 bytes from a one-byte write, so the refusal must
                      // come from the size alone, with nothing read.
                      fs::resize_file(p, std::uintmax_t{100} << 30);
                    },
                    true},
        OddFileCase{"OneByteOverTheLimit",
                    [](const fs::path& p) {
                      WriteText(p, "x");
                      // One byte past kMaxDataFileSize is already refused, so the default limit is
                      // the largest size accepted.
                      fs::resize_file(p, kMaxDataFileSize + 1);
                    },
                    true},
        OddFileCase{"Fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                    false},
        OddFileCase{"Folder", [](const fs::path& p) { fs::create_directory(p); }, false},
        OddFileCase{"EndlessDevice", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
                    false},
        OddFileCase{"DanglingLink",
                    [](const fs::path& p) { fs::create_symlink(p.string() + ".gone", p); }, false}),
    [](const auto& row) { return std::string(row.param.Name); });

// With a limit of 10, a ten-byte file is read whole; with 9 it is one byte too many and throws, so
// the limit is inclusive.
TEST(ReadWholeFile, ReadsUpToItsLimitAndNoFurther) {
  TempDir dir;
  WriteText(dir.Path() / "f", "0123456789");
  EXPECT_EQ(ReadWholeFile(dir.Path() / "f", 10).size(), 10u);
  EXPECT_THROW(ReadWholeFile(dir.Path() / "f", 9), FileTooLargeError);
}

class ReplacedFile : public ::testing::TestWithParam<mode_t> {};

// chmod runs after WriteText, so the starting mode is exactly the parameter whatever the umask;
// both the replacement and the copy must carry it, including the read-only 0400.
TEST_P(ReplacedFile, KeepsItsPermissions) {
  TempDir dir;
  const auto path = dir.Path() / "settings.dat";
  WriteText(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), GetParam()), 0);
  WriteFileAtomically(path, kNew);
  EXPECT_EQ(ModeOf(path), GetParam());
  EXPECT_EQ(ReadBytes(path), kNew);

  // A copy is as private as its original.
  CopyFileAtomically(path, dir.Path() / "copy");
  EXPECT_EQ(ModeOf(dir.Path() / "copy"), GetParam());
  EXPECT_EQ(ReadBytes(dir.Path() / "copy"), kNew);
}

INSTANTIATE_TEST_SUITE_P(Modes, ReplacedFile, ::testing::Values(0600, 0640, 0644, 0400, 0660));

TEST(WriteFileAtomically, ANewFileTakesTheUsualPermissions) {
  TempDir dir;
  // The mask is pinned to 022 for this one write and restored on the next line, so the expected
  // 0644 does not depend on the mask the runner inherited.
  const mode_t mask = ::umask(022);
  WriteFileAtomically(dir.Path() / "new.dat", kNew);
  ::umask(mask);
  EXPECT_EQ(ModeOf(dir.Path() / "new.dat"), 0644u);
}

TEST(WriteFileAtomically, TheSuperuserKeepsTheOwnerOfTheFileItReplaces) {
  // Only the superuser can give a file to another owner with chown, so other users skip.
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give files away";
  TempDir dir;
  const auto path = dir.Path() / "settings.dat";
  WriteText(path, "old");
  // Ids other than the superuser's own 0, so a replacement that kept the creator's owner would
  // show up here.
  ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  WriteFileAtomically(path, kNew);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 4321u);
  EXPECT_EQ(info.st_gid, 4322u);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

struct LinkCase {
  const char* Name;
  std::vector<std::pair<std::string, std::string>> Links;  // link name, what it points to
  std::string Saved;                                       // the name saved through
  std::string Target;                                      // the file that gets the bytes
};

class SaveThroughLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(SaveThroughLinks, ReplacesTheTargetAndLeavesTheLinks) {
  const auto& c = GetParam();
  TempDir dir;
  fs::create_directories(dir.Path() / "real");
  // In the Dangling case the target is left missing, so the link points nowhere and the save has
  // to create the file.
  if (c.Name != std::string("Dangling")) WriteText(dir.Path() / c.Target, "old");
  for (const auto& [link, to] : c.Links) fs::create_symlink(to, dir.Path() / link);
  // The target gets 0600 so the check below shows the mode survives being saved through the links.
  if (fs::exists(dir.Path() / c.Target)) ::chmod((dir.Path() / c.Target).c_str(), 0600);

  WriteFileAtomically(dir.Path() / c.Saved, kNew);
  // Each link must still be a link with its old text, showing the bytes went to the final target
  // and no link was replaced by a plain file.
  for (const auto& [link, to] : c.Links) {
    EXPECT_TRUE(fs::is_symlink(dir.Path() / link)) << link;
    EXPECT_EQ(fs::read_symlink(dir.Path() / link), to);
  }
  EXPECT_EQ(ReadBytes(dir.Path() / c.Target), kNew);
  // A file newly created through a dangling link has no earlier mode to keep, so its mode is not
  // checked.
  if (c.Name != std::string("Dangling")) {
    EXPECT_EQ(ModeOf(dir.Path() / c.Target), 0600u);
  }
}

// Relative uses a link text resolved against the link's own folder, Chain goes through two links,
// and Dangling points at a file not yet made.
INSTANTIATE_TEST_SUITE_P(Cases, SaveThroughLinks,
                         ::testing::Values(LinkCase{"Relative",
                                                    {{"settings.dat", "real/settings.dat"}},
                                                    "settings.dat",
                                                    "real/settings.dat"},
                                           LinkCase{"Chain",
                                                    {{"settings.dat", "hop"},
                                                     {"hop", "real/settings.dat"}},
                                                    "settings.dat",
                                                    "real/settings.dat"},
                                           LinkCase{"Dangling",
                                                    {{"settings.dat", "real/later.dat"}},
                                                    "settings.dat",
                                                    "real/later.dat"}),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(WriteFileAtomically, ALinkLoopIsRefusedAndLeftAsItIs) {
  TempDir dir;
  fs::create_symlink("b", dir.Path() / "a");
  fs::create_symlink("a", dir.Path() / "b");
  // a and b point at each other, so resolving them never ends; the save must throw and leave only
  // the two links, with no temporary file.
  EXPECT_THROW(WriteFileAtomically(dir.Path() / "a", kNew), StorageError);
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"a", "b"}));
}

// A device node of the test's own, in its own folder: only the superuser may make one.
void MakeDevice(const fs::path& path, unsigned minor) {
  // Character devices with major 1: the cases use minor 3, the Linux null device, and minor 7, the
  // Linux full device, which fails every write with ENOSPC.
  ASSERT_EQ(::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, minor)), 0) << std::strerror(errno);
}

struct SpecialTargetCase {
  const char* Name;
  std::function<void(const fs::path&)> Make;
  bool NeedsSuperuser;  // to make the node
  const char* Failure;  // the start of the message; nullptr when the bytes are taken
  int Reason;           // errno after a failed write, else 0
};

class SpecialTargets : public ::testing::TestWithParam<SpecialTargetCase> {};

// What is not a plain file keeps its kind: it takes the bytes in place, or the save
// fails and says so, and no temporary file is left beside it.
TEST_P(SpecialTargets, KeepTheirKind) {
  const auto& c = GetParam();
  if (c.NeedsSuperuser && ::geteuid() != 0) GTEST_SKIP() << "only the superuser makes devices";
  TempDir dir;
  const auto path = dir.Path() / "out.pdf";
  c.Make(path);
  // symlink_status does not follow links, so the node's own kind is recorded for the comparison at
  // the end.
  const auto kind = fs::symlink_status(path).type();
  // Cleared so that a value seen in the handler comes from the failed save.
  errno = 0;
  try {
    WriteFileAtomically(path, kNew);
    EXPECT_EQ(c.Failure, nullptr) << "written";
  } catch (const StorageError& error) {
    // errno is read first, before any gtest call in the handler can change it.
    const int reason = errno;
    ASSERT_NE(c.Failure, nullptr) << error.what();
    EXPECT_EQ(std::string(error.what()).rfind(c.Failure, 0), 0u) << error.what();
    if (c.Reason != 0) {
      EXPECT_EQ(reason, c.Reason);
    }
  }
  EXPECT_EQ(fs::symlink_status(path).type(), kind);
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"out.pdf"});
}

constexpr const char* kCannotCreate = "Cannot create file \"";

INSTANTIATE_TEST_SUITE_P(
    Cases, SpecialTargets,
    ::testing::Values(
        SpecialTargetCase{"FifoNobodyReads",
                          [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, false,
                          kCannotCreate, 0},
        SpecialTargetCase{"Folder", [](const fs::path& p) { fs::create_directory(p); }, false,
                          kCannotCreate, 0},
        SpecialTargetCase{"NullDevice", [](const fs::path& p) { MakeDevice(p, 3); }, true, nullptr,
                          0},
        SpecialTargetCase{"FullDevice", [](const fs::path& p) { MakeDevice(p, 7); }, true,
                          "Stream write error", ENOSPC}),
    [](const auto& row) { return std::string(row.param.Name); });

TEST(WriteFileAtomically, WritesIntoAFifoThatIsRead) {
  TempDir dir;
  const auto path = dir.Path() / "out.pdf";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  // O_NONBLOCK lets the open return at once though no writer exists yet; this reader is what lets
  // the save write into the fifo.
  FileDescriptor reader(::open(path.c_str(), O_RDONLY | O_NONBLOCK));
  ASSERT_GE(reader.Get(), 0);
  WriteFileAtomically(path, kNew);
  std::vector<std::uint8_t> got(16);
  // read returns -1 when nothing is waiting; clamping to 0 leaves an empty vector instead of a
  // huge size_t length.
  got.resize(static_cast<std::size_t>(std::max<ssize_t>(0, ::read(reader.Get(), got.data(), 16))));
  EXPECT_EQ(got, kNew);
  // Still a fifo, so the save wrote into the node rather than renaming a new file over it.
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(path)));
}

// A reader that goes away mid-write is a failed write, not the end of the program.
TEST(AtomicFileWriter, AFifoWhoseReaderLeftFailsTheWrite) {
  TempDir dir;
  const auto path = dir.Path() / "out.pdf";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  // Held through a pointer so the reader can be closed partway through the test with reset.
  auto reader = std::make_unique<FileDescriptor>(::open(path.c_str(), O_RDONLY | O_NONBLOCK));
  // The writer opens the fifo while a reader exists, so the open succeeds; the reader then leaves
  // before any byte is written.
  AtomicFileWriter writer(path);
  reader.reset();
  errno = 0;
  EXPECT_THROW(writer.Write(kNew), StorageError);
  // The failed write sets errno to EPIPE.
  EXPECT_EQ(errno, EPIPE);
  sigset_t pending;
  sigpending(&pending);
  // Getting this far shows SIGPIPE did not end the process, and sigpending shows none is left
  // waiting to be delivered.
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
}

TEST(AtomicFileWriter, RefusesALinkWhenToldTo) {
  TempDir dir;
  WriteText(dir.Path() / "outside", "kept");
  fs::create_symlink(dir.Path() / "outside", dir.Path() / "entry");
  try {
    // With LinkRule::Refuse the constructor must throw at the link itself instead of following it
    // to "outside".
    AtomicFileWriter writer(dir.Path() / "entry", std::nullopt, LinkRule::Refuse);
    FAIL() << "opened";
  } catch (const StorageError& error) {
    EXPECT_EQ(std::string(error.what())
                  .rfind(std::string(kCannotCreate) + (dir.Path() / "entry").string(), 0),
              0u)
        << error.what();
  }
  // The file behind the link is untouched, the link stays a link, and no temporary file appears.
  EXPECT_EQ(ReadBytes(dir.Path() / "outside"), test::Bytes("kept"));
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "entry"));
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"entry", "outside"}));
}

// Only "<name>.tmp-<pid>-<n>" and "<name>.damaged.tmp-<pid>-<n>" plain files of an ended pid are
// stale; any other name, a running pid, a missing or non-digit counter, an extra suffix or a
// folder is kept.
TEST(RemoveStaleTemporaryFiles, RemovesOnlyOursOfEndedProcesses) {
  TempDir dir;
  const auto ended = std::to_string(EndedProcess());
  const std::vector<std::string> stale = {"texts.dat.tmp-" + ended + "-0",
                                          "texts.dat.damaged.tmp-" + ended + "-12"};
  const std::vector<std::string> kept = {
      "texts.dat",
      "texts.dat.tmp-1-0",  // a process that runs may be saving right now
      "notes.txt.tmp-" + ended + "-0",
      "texts.dat.tmp-" + ended,
      "texts.dat.tmp-" + ended + "-x",
      "texts.dat.tmp-" + ended + "-1.bak",
  };
  for (const auto& name : stale) WriteText(dir.Path() / name, "x");
  for (const auto& name : kept) WriteText(dir.Path() / name, "x");
  fs::create_directory(dir.Path() / ("texts.dat.tmp-" + ended + "-7"));  // not a file of ours

  // The return value counts the files removed, here the two stale ones.
  EXPECT_EQ(RemoveStaleTemporaryFiles(dir.Path() / "texts.dat"), 2);
  auto expected = kept;
  expected.push_back("texts.dat.tmp-" + ended + "-7");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(dir.Path()), expected);
}

}  // namespace
}  // namespace versetta
