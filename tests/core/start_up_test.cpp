/*
 * Checks StartUp, which finds or makes the data folder under a base path, seeds texts.dat from the
 * default file when it is missing, loads or creates settings.dat, and reports what happened in
 * files.Report and its UserMessage. Each test runs in its own TempDir, and the fixture writes
 * texts and settings through TextCollection and AppSettings so they are in the program's own
 * format. Damaged, cut-short, unreadable and oversized texts files are checked: whether they are
 * copied or moved aside or left untouched, how many whole entries are read, and the words shown.
 * Later tests check that saves keep links and permissions, and that temporary files of ended
 * processes are removed.
 */
#include "settings/start_up.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "storage/storage_error.h"
#include "storage/table_file.h"
#include "temp_dir.h"
#include "test_support.h"

namespace versetta {
namespace {

using test::PrintTo;

namespace fs = std::filesystem;

class StartUpFiles : public ::testing::Test {
 protected:
  fs::path Folder() const { return base_.Path() / "Versetta"; }
  fs::path Texts() const { return Folder() / "texts.dat"; }
  fs::path Settings() const { return Folder() / "settings.dat"; }

  // Each title is inserted with the body "body", and an empty list writes a file with no records.
  // The folder is made first so the save has a place to go.
  void WriteTexts(const std::vector<std::u16string>& titles) {
    fs::create_directories(Folder());
    TextCollection texts;
    for (const auto& title : titles) texts.InsertEntry(title, u"body");
    texts.SaveCollection(Texts());
  }
  // Starts from whatever LoadOrCreate gives, then sets the two fields the tests read back and
  // saves.
  void WriteSettings(std::int32_t item, std::int32_t mode) {
    fs::create_directories(Folder());
    AppSettings settings;
    settings.LoadOrCreate(Settings());
    settings.Item = item;
    settings.CurrentLabel = mode;
    settings.Save(Settings(), true);
  }
  std::vector<std::uint8_t> DefaultTexts() const { return ReadBytes(VERSETTA_DEFAULT_TEXTS_DAT); }

  TempDir base_;
};

// A first start makes "Versetta", copies the default texts byte for byte and creates settings.
// Positions read as 1-based here: with 2 default entries the cursor is at 1.
TEST_F(StartUpFiles, FirstStartMakesTheFolderTheDefaultTextsAndFreshSettings) {
  auto files = StartUp(base_.Path());
  EXPECT_EQ(files.Folder.Path(), Folder());
  EXPECT_TRUE(files.Report.Seeded);
  EXPECT_EQ(ReadBytes(Texts()), DefaultTexts());
  EXPECT_EQ(ReadBytes(Settings()).size(), 395u);
  EXPECT_EQ(files.Report.Settings.State, SettingsLoadResult::Status::Created);
  EXPECT_EQ(files.Settings.ApplyState, SettingsApplyState::Fresh);
  EXPECT_EQ(files.Collection.EntryCount(), 2);
  EXPECT_EQ(files.Collection.CurrentPosition(), 1);
  EXPECT_EQ(files.Report.UserMessage(), "");
}

// Settings without texts are removed along with the reseed, so the fresh value 1 replaces the
// saved 5.
TEST_F(StartUpFiles, MissingTextsAreSeededAndTheOldSettingsDropped) {
  WriteSettings(1, 5);
  auto files = StartUp(base_.Path());
  EXPECT_TRUE(files.Report.Seeded);
  EXPECT_TRUE(files.Report.SettingsRemoved);
  EXPECT_EQ(files.Settings.ApplyState, SettingsApplyState::Fresh);
  EXPECT_EQ(files.Settings.CurrentLabel, 1);
  EXPECT_EQ(ReadBytes(Settings()).size(), 395u);
}

// When both files are present they are read as they are, and texts.dat is not rewritten.
TEST_F(StartUpFiles, BothFilesPresentAreReadAndLeftAsTheyWere) {
  WriteTexts({u"c", u"b", u"a"});
  WriteSettings(2, 4);
  const auto texts_before = ReadBytes(Texts());
  auto files = StartUp(base_.Path());
  EXPECT_FALSE(files.Report.Seeded);
  EXPECT_EQ(files.Settings.ApplyState, SettingsApplyState::Loaded);
  EXPECT_EQ(files.Settings.Item, 2);
  EXPECT_EQ(files.Settings.CurrentLabel, 4);
  EXPECT_EQ(files.Collection.EntryCount(), 3);
  EXPECT_EQ(ReadBytes(Texts()), texts_before);
}

// A saved Item of 5 in a collection of 2 falls back to 0.
TEST_F(StartUpFiles, AnItemBeyondTheCollectionBecomesTheFirst) {
  WriteTexts({u"a", u"b"});
  WriteSettings(5, 1);
  EXPECT_EQ(StartUp(base_.Path()).Settings.Item, 0);
}

// The text the first show loads, known before the window exists: the saved item's,
// the first without saved settings, none in an empty collection.
TEST_F(StartUpFiles, TheFirstTextIsTheOneTheShowWillLoad) {
  struct Case {
    const char* name;
    std::vector<std::u16string> titles;
    std::int32_t saved_item;  // -1: no settings.dat
    std::int32_t position;
  };
  // Item and position differ by one: a saved Item 2 gives position 3 and Item 0 gives 1. An Item
  // past the end gives 1, and an empty collection gives 0.
  const std::vector<Case> cases = {
      {"no settings", {u"c", u"b", u"a"}, -1, 1},
      {"saved item", {u"c", u"b", u"a"}, 2, 3},
      {"saved first", {u"c", u"b", u"a"}, 0, 1},
      {"item past the end", {u"a", u"b"}, 5, 1},
      {"empty collection", {}, 1, 0},
  };
  for (const Case& c : cases) {
    // Removing the whole folder keeps one case's settings.dat from reaching the next.
    fs::remove_all(Folder());
    WriteTexts(c.titles);
    if (c.saved_item >= 0) WriteSettings(c.saved_item, 1);
    const StartupFiles files = StartUp(base_.Path());
    EXPECT_EQ(FirstTextPosition(files), c.position) << c.name;
    if (c.position > 0) {
      // WriteTexts puts each title first, so the file holds them last to first.
      EXPECT_EQ(files.Collection.EntryAt(c.position).Title,
                c.titles[c.titles.size() - static_cast<std::size_t>(c.position)])
          << c.name;
      EXPECT_EQ(files.Collection.CurrentPosition(), 1) << c.name;  // the cursor stays
    }
  }
}

// A file with no records is a good read, not damage, so nothing is seeded and nothing is said.
TEST_F(StartUpFiles, TextsWithoutRecordsGiveAnEmptyCollectionAndNoComplaint) {
  WriteTexts({});
  auto files = StartUp(base_.Path());
  EXPECT_FALSE(files.Report.Seeded);
  EXPECT_EQ(files.Report.Texts.State, CollectionOpenResult::Status::Read);
  EXPECT_EQ(files.Collection.EntryCount(), 0);
  EXPECT_EQ(files.Report.UserMessage(), "");
}

// An existing folder whose name differs only in case is used as it is.
TEST_F(StartUpFiles, AFolderInAnotherCaseIsUsedAndNoSecondOneMade) {
  fs::create_directories(base_.Path() / "versetta");
  WriteBytes(base_.Path() / "versetta" / "texts.dat", DefaultTexts());
  auto files = StartUp(base_.Path());
  EXPECT_EQ(files.Folder.Path(), base_.Path() / "versetta");
  EXPECT_FALSE(files.Report.Seeded);
  EXPECT_FALSE(fs::exists(base_.Path() / "Versetta"));
}

// A one-byte settings file is Damaged and gives fresh values with no message.
TEST_F(StartUpFiles, ADamagedSettingsFileGivesDesignedValuesQuietly) {
  WriteTexts({u"a"});
  WriteText(Settings(), "\x03");
  auto files = StartUp(base_.Path());
  EXPECT_EQ(files.Report.Settings.State, SettingsLoadResult::Status::Damaged);
  EXPECT_EQ(files.Settings.ApplyState, SettingsApplyState::Fresh);
  EXPECT_EQ(files.Collection.EntryCount(), 1);
  EXPECT_EQ(files.Report.UserMessage(), "");
}

// A plain file where the folder should go: no folder, no seed and no settings file. The collection
// still takes entries in memory.
TEST_F(StartUpFiles, AFolderThatCannotBeMadeStillLeavesWorkingTables) {
  WriteText(base_.Path() / "Versetta", "a file where the folder should be");
  auto files = StartUp(base_.Path());
  EXPECT_FALSE(files.Report.FolderError.empty());
  EXPECT_TRUE(files.Report.SeedFailed);
  EXPECT_EQ(files.Report.Settings.State, SettingsLoadResult::Status::CreateFailed);
  EXPECT_EQ(files.Collection.EntryCount(), 0);
  EXPECT_NE(files.Report.UserMessage().find("data folder"), std::string::npos);
  files.Collection.InsertEntry(u"still", u"works");
  EXPECT_EQ(files.Collection.EntryCount(), 1);
}

struct DamageCase {
  const char* Name;
  std::vector<std::string> TakenNames;  // copies kept by earlier starts
  std::string KeptAs;
  std::int32_t Entries;  // whole entries read
};

class DamagedTexts : public StartUpFiles, public ::testing::WithParamInterface<DamageCase> {};

// texts.dat is cut 10 bytes short, leaving one whole entry. Each earlier copy holds its own name,
// so its size shows it was not overwritten. The new copy takes the first free name and is named in
// the message.
TEST_P(DamagedTexts, AreCopiedAsideBeforeAnythingElseAndWhatCouldBeReadIsShown) {
  const auto& c = GetParam();
  fs::create_directories(Folder());
  auto damaged = DefaultTexts();
  damaged.resize(damaged.size() - 10);  // cut inside the second text
  WriteBytes(Texts(), damaged);
  for (const auto& name : c.TakenNames) WriteText(Folder() / name, name);

  auto files = StartUp(base_.Path());
  EXPECT_EQ(files.Report.Texts.State, CollectionOpenResult::Status::Damaged);
  EXPECT_EQ(files.Report.TextsCopy.Path, Folder() / c.KeptAs);
  EXPECT_EQ(ReadBytes(Folder() / c.KeptAs), damaged);
  for (const auto& name : c.TakenNames) EXPECT_EQ(ReadBytes(Folder() / name).size(), name.size());
  EXPECT_EQ(files.Collection.EntryCount(), c.Entries);
  EXPECT_FALSE(files.Report.Seeded);
  const auto message = files.Report.UserMessage();
  EXPECT_NE(message.find("\"" + c.KeptAs + "\""), std::string::npos) << message;

  // Carrying on loses nothing: the next save replaces texts.dat, the copy stays.
  files.Collection.InsertEntry(u"new", u"text");
  // Saving replaces texts.dat and leaves the copy alone, and the next start reads the kept entries
  // plus the new one.
  files.Collection.SaveCollection(files.Folder.TextsFilePath());
  EXPECT_EQ(ReadBytes(Folder() / c.KeptAs), damaged);
  EXPECT_EQ(StartUp(base_.Path()).Collection.EntryCount(), c.Entries + 1);
}

// With .damaged and .damaged.1 taken, the next copy is numbered .2.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedTexts,
                         ::testing::Values(DamageCase{"FirstCopy", {}, "texts.dat.damaged", 1},
                                           DamageCase{"NumberedWhenTaken",
                                                      {"texts.dat.damaged", "texts.dat.damaged.1"},
                                                      "texts.dat.damaged.2",
                                                      1}),
                         [](const auto& row) { return std::string(row.param.Name); });

// Damage with the same bytes gives no second copy; different bytes take the next free number, and
// .2 is never made.
TEST_F(StartUpFiles, TheSameDamageFoundAgainIsKeptOnlyOnce) {
  fs::create_directories(Folder());
  WriteText(Texts(), "\x03");
  EXPECT_EQ(StartUp(base_.Path()).Report.TextsCopy.Path, Folder() / "texts.dat.damaged");
  EXPECT_EQ(StartUp(base_.Path()).Report.TextsCopy.Path, Folder() / "texts.dat.damaged");
  WriteText(Texts(), "\x04");  // other damage, another copy
  EXPECT_EQ(StartUp(base_.Path()).Report.TextsCopy.Path, Folder() / "texts.dat.damaged.1");
  EXPECT_FALSE(fs::exists(Folder() / "texts.dat.damaged.2"));
}

// The default texts.dat with its record count (at offset 35) changed.
std::vector<std::uint8_t> DefaultWithCount(std::int32_t count) {
  auto bytes = ReadBytes(VERSETTA_DEFAULT_TEXTS_DAT);
  for (int k = 0; k < 4; ++k) bytes[35 + k] = static_cast<std::uint8_t>(count >> (8 * k));
  return bytes;
}

// The default texts.dat with its last text's length four bytes short.
std::vector<std::uint8_t> DefaultWithLastTextShorter() {
  // Walks from offset 39, where each value starts with its length (the low three bytes read
  // little-endian). Three steps of 4 plus the length land on the fourth value's length, and its
  // low byte is lowered by 4.
  auto bytes = ReadBytes(VERSETTA_DEFAULT_TEXTS_DAT);
  std::size_t at = 39;  // the first value's length
  for (int value = 0; value < 3; ++value) {
    at += 4 + (bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16);
  }
  bytes[at] = static_cast<std::uint8_t>(bytes[at] - 4);  // texts of more than 4 bytes
  return bytes;
}

// The default texts.dat cut `drop` bytes short, or cut to its first `-drop` bytes.
std::vector<std::uint8_t> DefaultCut(std::ptrdiff_t drop) {
  auto bytes = ReadBytes(VERSETTA_DEFAULT_TEXTS_DAT);
  bytes.resize(drop >= 0 ? bytes.size() - static_cast<std::size_t>(drop)
                         : static_cast<std::size_t>(-drop));
  return bytes;
}

// Three bytes after the last record.
std::vector<std::uint8_t> DefaultWithTail() {
  auto bytes = ReadBytes(VERSETTA_DEFAULT_TEXTS_DAT);
  bytes.insert(bytes.end(), {'x', 'y', 'z'});
  return bytes;
}

struct DamagedFileCase {
  const char* Name;
  std::vector<std::uint8_t> Bytes;
  std::int32_t Entries;   // whole entries kept
  bool CutShort = false;  // the file ends inside what it announces
};

class DamagedCollections : public StartUpFiles,
                           public ::testing::WithParamInterface<DamagedFileCase> {};

// Each is copied aside as it is, told, and its whole entries are shown; the settings
// stay, as nothing was reseeded.
TEST_P(DamagedCollections, AreKeptToldAndReadAsFarAsTheyGo) {
  // Every case still gives a Damaged state, and the settings written here must survive.
  const auto& c = GetParam();
  WriteSettings(1, 3);
  fs::create_directories(Folder());
  WriteBytes(Texts(), c.Bytes);
  auto files = StartUp(base_.Path());
  EXPECT_EQ(files.Report.Texts.State, CollectionOpenResult::Status::Damaged);
  // The count cases (0, -1 and 1 of 2) and the tail case still read both entries. Cutting 3 bytes
  // keeps 1, and cutting inside the header keeps 0.
  EXPECT_EQ(files.Collection.EntryCount(), c.Entries);
  // The copy and texts.dat both hold exactly the damaged bytes.
  EXPECT_EQ(ReadBytes(Folder() / "texts.dat.damaged"), c.Bytes);
  EXPECT_EQ(ReadBytes(Texts()), c.Bytes);
  EXPECT_EQ(files.Settings.CurrentLabel, 3);
  EXPECT_FALSE(files.Report.Seeded);
  const auto message = files.Report.UserMessage();
  EXPECT_NE(message.find("could not be read completely"), std::string::npos) << message;
  EXPECT_NE(message.find("\"texts.dat.damaged\""), std::string::npos) << message;
  // The cause in words, never the reader's bare error.
  EXPECT_EQ(message.find("Stream read error"), std::string::npos) << message;
  // Only files that end inside what they announce add the cut-short wording.
  if (c.CutShort) {
    EXPECT_NE(message.find("cut short or damaged"), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedCollections,
    ::testing::Values(DamagedFileCase{"CountZero", DefaultWithCount(0), 2},
                      DamagedFileCase{"CountNegative", DefaultWithCount(-1), 2},
                      DamagedFileCase{"CountOneOfTwo", DefaultWithCount(1), 2},
                      DamagedFileCase{"LastTextShorter", DefaultWithLastTextShorter(), 2},
                      DamagedFileCase{"BytesAfterTheLastRecord", DefaultWithTail(), 2},
                      DamagedFileCase{"CutInsideTheLastText", DefaultCut(3), 1, true},
                      DamagedFileCase{"CutInsideTheHeader", DefaultCut(-20), 0, true}),
    [](const auto& row) { return std::string(row.param.Name); });

// One way of making texts.dat unreadable, with the reason text the message must carry.
struct UnreadableCase {
  const char* Name;
  std::function<void(const fs::path&)> Make;
  const char* Reason;  // the system's words, which the message carries
  bool NeedsUser;      // the superuser reads everything
};

class UnreadableTexts : public StartUpFiles,
                        public ::testing::WithParamInterface<UnreadableCase> {};

// A texts.dat that is there but cannot be read may hold every text the user has: it
// is never moved, deleted, reseeded or written over, and the settings stay too.
TEST_P(UnreadableTexts, AreLeftAloneToldAndNeverWrittenOver) {
  const auto& c = GetParam();
  // The NoPermission case is skipped under root, where the file would be readable.
  if (c.NeedsUser && ::geteuid() == 0) GTEST_SKIP() << "the superuser can read any file";
  WriteSettings(1, 4);
  fs::create_directories(Folder());
  c.Make(Texts());
  // symlink_status sees a link as a link, so a symlink to /dev/zero is recorded as a symlink and
  // must stay one.
  const auto kind = fs::symlink_status(Texts()).type();

  // Two starts in a row: nothing may be moved or copied by the first, or the second would see a
  // different file.
  for (int start = 0; start < 2; ++start) {
    auto files = StartUp(base_.Path());
    EXPECT_EQ(files.Report.Texts.State, CollectionOpenResult::Status::Unreadable);
    EXPECT_FALSE(files.Report.Seeded);
    EXPECT_FALSE(files.Report.SettingsRemoved);
    EXPECT_EQ(files.Settings.CurrentLabel, 4);
    EXPECT_EQ(files.Collection.EntryCount(), 0);
    const auto message = files.Report.UserMessage();
    EXPECT_NE(message.find("cannot be read"), std::string::npos) << message;
    EXPECT_NE(message.find(c.Reason), std::string::npos) << message;

    files.Collection.InsertEntry(u"new", u"text");
    // Saving must throw a StorageError saying "not replaced", and the file must keep its kind. A
    // save that returns instead fails the test.
    try {
      files.Collection.SaveCollection(files.Folder.TextsFilePath());
      ADD_FAILURE() << "saved over a texts.dat that could not be read";
    } catch (const StorageError& error) {
      EXPECT_NE(std::string(error.what()).find("not replaced"), std::string::npos);
    }
    EXPECT_EQ(fs::symlink_status(Texts()).type(), kind);
    EXPECT_FALSE(fs::exists(fs::symlink_status(Folder() / "texts.dat.damaged")));
  }

  // Once the user has taken the file away, there is nothing left to lose.
  auto files = StartUp(base_.Path());
  // Never through a link: the device case points at the system's own /dev/zero.
  if (!fs::is_symlink(fs::symlink_status(Texts()))) {
    fs::permissions(Texts(), fs::perms::owner_all, fs::perm_options::add);
  }
  // remove_all deletes the folder case with its contents as well as the files, and afterwards the
  // same collection can save.
  fs::remove_all(Texts());
  files.Collection.InsertEntry(u"new", u"text");
  EXPECT_NO_THROW(files.Collection.SaveCollection(files.Folder.TextsFilePath()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableTexts,
    ::testing::Values(
        UnreadableCase{"Folder",
                       [](const fs::path& p) {
                         // A file inside keeps the folder from being empty.
                         fs::create_directories(p);
                         WriteText(p / "inside", "kept");
                       },
                       "Is a directory", false},
        UnreadableCase{"Fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                       "not a plain file", false},
        UnreadableCase{"Device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
                       "not a plain file", false},
        UnreadableCase{"NoPermission",
                       [](const fs::path& p) {
                         WriteText(p, "secret texts");
                         // No permission bits at all, so the owner cannot read the file.
                         fs::permissions(p, fs::perms::none);
                       },
                       "Permission denied", true}),
    [](const auto& row) { return std::string(row.param.Name); });

TEST_F(StartUpFiles, ATextsFileOfAHundredGigabytesIsSetAsideAndTheStartGoesOn) {
  WriteSettings(0, 2);
  fs::create_directories(Folder());
  WriteText(Texts(), "x");
  ::chmod(Texts().c_str(), 0600);
  // 100 << 30 bytes, set by resize_file on a one-byte file.
  const auto size = std::uintmax_t{100} << 30;
  fs::resize_file(Texts(), size);  // sparse: no disk used

  auto files = StartUp(base_.Path());
  EXPECT_EQ(files.Report.Texts.State, CollectionOpenResult::Status::TooLarge);
  EXPECT_EQ(files.Collection.EntryCount(), 0);
  EXPECT_EQ(files.Settings.CurrentLabel, 2);
  // Moved, not copied: still the one file of 100 GB, as private as before.
  EXPECT_FALSE(fs::exists(Texts()));
  EXPECT_EQ(fs::file_size(Folder() / "texts.dat.damaged"), size);
  EXPECT_EQ(fs::status(Folder() / "texts.dat.damaged").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  const auto message = files.Report.UserMessage();
  EXPECT_NE(message.find("larger than any collection"), std::string::npos) << message;
  EXPECT_NE(message.find("\"texts.dat.damaged\""), std::string::npos) << message;

  // With texts.dat moved away, a save has nothing to protect and succeeds.
  files.Collection.InsertEntry(u"new", u"text");
  EXPECT_NO_THROW(files.Collection.SaveCollection(files.Folder.TextsFilePath()));
}

TEST_F(StartUpFiles, ASettingsFileOfAHundredGigabytesGivesDesignedValues) {
  WriteTexts({u"a"});
  WriteText(Settings(), "x");
  fs::resize_file(Settings(), std::uintmax_t{100} << 30);
  auto files = StartUp(base_.Path());
  // A huge settings file is Damaged and gives fresh values, while the texts are read as usual.
  EXPECT_EQ(files.Report.Settings.State, SettingsLoadResult::Status::Damaged);
  EXPECT_EQ(files.Settings.ApplyState, SettingsApplyState::Fresh);
  EXPECT_EQ(files.Collection.EntryCount(), 1);
  files.Settings.Save(Settings(), true);
  // The save rewrites the file at an ordinary size instead of keeping 100 GB.
  EXPECT_EQ(fs::file_size(Settings()), 395u + 152u);
}

// One extra byte after the settings record is still a good read: the value is kept, the file is
// not rewritten and no copy is made.
TEST_F(StartUpFiles, ASettingsFileWithBytesAfterItsRecordIsReadAsItIs) {
  WriteTexts({u"a"});
  WriteSettings(0, 6);
  auto bytes = ReadBytes(Settings());
  bytes.push_back(0);
  WriteBytes(Settings(), bytes);
  auto files = StartUp(base_.Path());
  EXPECT_EQ(files.Report.Settings.State, SettingsLoadResult::Status::Read);
  EXPECT_EQ(files.Settings.CurrentLabel, 6);
  EXPECT_EQ(ReadBytes(Settings()), bytes);
  EXPECT_FALSE(fs::exists(Folder() / "settings.dat.damaged"));
}

TEST_F(StartUpFiles, TemporaryFilesOfSavesCutShortAreRemoved) {
  WriteTexts({u"a"});
  // The child exits at once and is reaped, so its pid belongs to no running process. Temporary
  // files named with it are stale, while pid 1 always runs, so its file must stay.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);  // a process that has ended
  const std::string ended = std::to_string(child);
  WriteText(Folder() / ("texts.dat.tmp-" + ended + "-0"), "half a save");
  WriteText(Folder() / ("settings.dat.tmp-" + ended + "-3"), "half a save");
  WriteText(Folder() / "texts.dat.tmp-1-0", "a save that is still going on");
  auto files = StartUp(base_.Path());
  EXPECT_EQ(files.Report.TemporaryFilesRemoved, 2);
  EXPECT_FALSE(fs::exists(Folder() / ("texts.dat.tmp-" + ended + "-0")));
  EXPECT_FALSE(fs::exists(Folder() / ("settings.dat.tmp-" + ended + "-3")));
  EXPECT_TRUE(fs::exists(Folder() / "texts.dat.tmp-1-0"));
}

TEST_F(StartUpFiles, AFirstStartOnAFullDiskIsTold) {
  // The limit is lifted when the lambda returns, so only StartUp runs under it.
  StartupFiles files = [&] {
    test::FileSizeLimit full(100);  // every write of more than 100 bytes fails
    return StartUp(base_.Path());
  }();
  EXPECT_TRUE(files.Report.SeedFailed);
  EXPECT_EQ(files.Report.Settings.State, SettingsLoadResult::Status::CreateFailed);
  EXPECT_EQ(files.Collection.EntryCount(), 0);
  const auto message = files.Report.UserMessage();
  EXPECT_NE(message.find("could not write its starting texts"), std::string::npos) << message;
  EXPECT_NE(message.find("could not write its settings file"), std::string::npos) << message;
  // The message carries the write error's text, kStreamWriteError.
  EXPECT_NE(message.find(kStreamWriteError), std::string::npos) << message;
  EXPECT_FALSE(fs::exists(Texts()));

  // The close on the same full disk: the words for the user carry the reason.
  try {
    // The close's save also fails under a new limit, and SaveFailureMessage must keep the reason
    // in the words for the user.
    test::FileSizeLimit full(100);
    files.Settings.Save(Settings(), true);
    ADD_FAILURE() << "saved on a full disk";
  } catch (const StorageError& error) {
    const auto words = AppSettings::SaveFailureMessage(error.what());
    EXPECT_NE(words.find(kStreamWriteError), std::string::npos) << words;
  }
}

TEST_F(StartUpFiles, SavesKeepPermissionsAndLinks) {
  // settings.dat is a link into a private folder of the user's own.
  WriteTexts({u"a"});
  fs::create_directories(base_.Path() / "dotfiles");
  const auto real = base_.Path() / "dotfiles" / "settings.dat";
  WriteSettings(0, 2);
  fs::rename(Settings(), real);
  // settings.dat becomes a link to a 0600 file in another folder.
  fs::create_symlink(real, Settings());
  ::chmod(real.c_str(), 0600);

  auto files = StartUp(base_.Path());
  ASSERT_EQ(files.Settings.CurrentLabel, 2);
  files.Settings.CurrentLabel = 7;
  files.Settings.Save(Settings(), true);  // the close
  // After the save the link is still a link, and the real file keeps 0600, so the save wrote
  // through the link.
  EXPECT_TRUE(fs::is_symlink(Settings()));
  EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(StartUp(base_.Path()).Settings.CurrentLabel, 7);

  // A private texts.dat found damaged is kept as privately.
  WriteText(Texts(), "\x03");
  ::chmod(Texts().c_str(), 0600);
  // A 0600 texts.dat found damaged is copied aside with the same 0600 bits.
  EXPECT_EQ(StartUp(base_.Path()).Report.TextsCopy.Path, Folder() / "texts.dat.damaged");
  EXPECT_EQ(fs::status(Folder() / "texts.dat.damaged").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace versetta
