#include "settings/start_up.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

  void WriteTexts(const std::vector<std::u16string>& titles) {
    fs::create_directories(Folder());
    TextCollection texts;
    for (const auto& title : titles) texts.InsertEntry(title, u"body");
    texts.SaveCollection(Texts());
  }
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

TEST_F(StartUpFiles, MissingTextsAreSeededAndTheOldSettingsDropped) {
  WriteSettings(1, 5);
  auto files = StartUp(base_.Path());
  EXPECT_TRUE(files.Report.Seeded);
  EXPECT_TRUE(files.Report.SettingsRemoved);
  EXPECT_EQ(files.Settings.ApplyState, SettingsApplyState::Fresh);
  EXPECT_EQ(files.Settings.CurrentLabel, 1);
  EXPECT_EQ(ReadBytes(Settings()).size(), 395u);
}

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

TEST_F(StartUpFiles, AnItemBeyondTheCollectionBecomesTheFirst) {
  WriteTexts({u"a", u"b"});
  WriteSettings(5, 1);
  EXPECT_EQ(StartUp(base_.Path()).Settings.Item, 0);
}

TEST_F(StartUpFiles, TextsWithoutRecordsGiveAnEmptyCollectionAndNoComplaint) {
  WriteTexts({});
  auto files = StartUp(base_.Path());
  EXPECT_FALSE(files.Report.Seeded);
  EXPECT_EQ(files.Report.Texts.State, CollectionOpenResult::Status::Read);
  EXPECT_EQ(files.Collection.EntryCount(), 0);
  EXPECT_EQ(files.Report.UserMessage(), "");
}

TEST_F(StartUpFiles, AFolderInAnotherCaseIsUsedAndNoSecondOneMade) {
  fs::create_directories(base_.Path() / "versetta");
  WriteBytes(base_.Path() / "versetta" / "texts.dat", DefaultTexts());
  auto files = StartUp(base_.Path());
  EXPECT_EQ(files.Folder.Path(), base_.Path() / "versetta");
  EXPECT_FALSE(files.Report.Seeded);
  EXPECT_FALSE(fs::exists(base_.Path() / "Versetta"));
}

TEST_F(StartUpFiles, ADamagedSettingsFileGivesDesignedValuesQuietly) {
  WriteTexts({u"a"});
  WriteText(Settings(), "\x03");
  auto files = StartUp(base_.Path());
  EXPECT_EQ(files.Report.Settings.State, SettingsLoadResult::Status::Damaged);
  EXPECT_EQ(files.Settings.ApplyState, SettingsApplyState::Fresh);
  EXPECT_EQ(files.Collection.EntryCount(), 1);
  EXPECT_EQ(files.Report.UserMessage(), "");
}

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
  files.Collection.SaveCollection(files.Folder.TextsFilePath());
  EXPECT_EQ(ReadBytes(Folder() / c.KeptAs), damaged);
  EXPECT_EQ(StartUp(base_.Path()).Collection.EntryCount(), c.Entries + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedTexts,
                         ::testing::Values(DamageCase{"FirstCopy", {}, "texts.dat.damaged", 1},
                                           DamageCase{"NumberedWhenTaken",
                                                      {"texts.dat.damaged", "texts.dat.damaged.1"},
                                                      "texts.dat.damaged.2",
                                                      1}),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST_F(StartUpFiles, TheSameDamageFoundAgainIsKeptOnlyOnce) {
  fs::create_directories(Folder());
  WriteText(Texts(), "\x03");
  EXPECT_EQ(StartUp(base_.Path()).Report.TextsCopy.Path, Folder() / "texts.dat.damaged");
  EXPECT_EQ(StartUp(base_.Path()).Report.TextsCopy.Path, Folder() / "texts.dat.damaged");
  WriteText(Texts(), "\x04");  // other damage, another copy
  EXPECT_EQ(StartUp(base_.Path()).Report.TextsCopy.Path, Folder() / "texts.dat.damaged.1");
  EXPECT_FALSE(fs::exists(Folder() / "texts.dat.damaged.2"));
}

TEST_F(StartUpFiles, TextsThatCannotEvenBeOpenedAreMovedAside) {
  fs::create_directories(Texts());  // a folder in the file's place
  WriteText(Texts() / "inside", "kept");
  auto files = StartUp(base_.Path());
  EXPECT_EQ(files.Report.Texts.State, CollectionOpenResult::Status::Damaged);
  EXPECT_EQ(files.Report.TextsCopy.Path, Folder() / "texts.dat.damaged");
  EXPECT_EQ(ReadBytes(Folder() / "texts.dat.damaged" / "inside").size(), 4u);
  EXPECT_EQ(files.Collection.EntryCount(), 0);
  files.Collection.InsertEntry(u"new", u"text");
  EXPECT_NO_THROW(files.Collection.SaveCollection(files.Folder.TextsFilePath()));
}

}  // namespace
}  // namespace versetta
