/*
 * Tests DataFolder::Locate, which picks a folder named Versetta in any case inside a base, and
 * EnsureExists, which makes it. Each case builds folders and plain files in a fresh base, then
 * checks the chosen folder and the settings.dat and texts.dat paths inside it.
 */
#include "settings/data_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_dir.h"
#include "test_support.h"

namespace versetta {
namespace {

using test::PrintTo;

// Folders and Files are created in the base; Expected names the folder Locate should choose under
// it.
struct LocateCase {
  const char* Name;
  std::vector<std::string> Folders;  // made in the base before the search
  std::vector<std::string> Files;
  std::string Expected;
};

class LocateDataFolder : public ::testing::TestWithParam<LocateCase> {};

TEST_P(LocateDataFolder, UsesAFolderOfThatNameInAnyCase) {
  const auto& c = GetParam();
  TempDir base;
  for (const auto& name : c.Folders) std::filesystem::create_directory(base.Path() / name);
  for (const auto& name : c.Files) WriteText(base.Path() / name, "not a folder");

  const auto folder = DataFolder::Locate(base.Path());
  EXPECT_EQ(folder.Path(), base.Path() / c.Expected);
  EXPECT_EQ(folder.SettingsFilePath(), base.Path() / c.Expected / "settings.dat");
  EXPECT_EQ(folder.TextsFilePath(), base.Path() / c.Expected / "texts.dat");
}

// Without a match Locate still names Versetta; an exact Versetta beats other spellings, and among
// others the first by name wins, so VeRsetta comes before vERSETTA.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocateDataFolder,
    ::testing::Values(LocateCase{"NoneYet", {}, {}, "Versetta"},
                      LocateCase{"LowerCase", {"versetta"}, {}, "versetta"},
                      LocateCase{"UpperCase", {"VERSETTA"}, {}, "VERSETTA"},
                      LocateCase{"APlainFileDoesNotCount", {}, {"versetta"}, "Versetta"},
                      LocateCase{"TheUsualSpellingFirst", {"versetta", "Versetta"}, {}, "Versetta"},
                      LocateCase{
                          "OtherwiseTheFirstByName", {"vERSETTA", "VeRsetta"}, {}, "VeRsetta"},
                      LocateCase{"OtherNamesAreIgnored", {"versetta2", "Versett"}, {}, "Versetta"}),
    [](const auto& row) { return std::string(row.param.Name); });

// EnsureExists returns false both when it makes the folder and its missing base and when the
// folder is already there; a base that is a plain file makes it return true.
TEST(DataFolder, EnsureExistsMakesTheBaseTooAndReportsWhatItCannotMake) {
  TempDir dir;
  const auto folder = DataFolder::Locate(dir.Path() / "share");  // base missing
  EXPECT_FALSE(folder.EnsureExists());
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "share" / "Versetta"));
  EXPECT_FALSE(folder.EnsureExists());  // already there

  WriteText(dir.Path() / "file", "x");
  EXPECT_TRUE(DataFolder::Locate(dir.Path() / "file").EnsureExists());
}

}  // namespace
}  // namespace versetta
