/*
 * Tests AppSettings against real settings files in a temporary folder: LoadOrCreate reads or makes
 * the file and sets ApplyState and PlaceSaved, Save writes the first record, and loaded values are
 * held in range. Helpers read the first record back by field name through TableFile, or write a
 * designed record with one field changed, so each test sets up exactly the file its case needs.
 * Parameterised suites cover out-of-range values, damaged files, list positions and font-size
 * steps.
 */
#include "settings/app_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "storage/storage_error.h"
#include "storage/table_file.h"
#include "temp_dir.h"
#include "test_support.h"

namespace versetta {
namespace {

using test::PrintTo;

using Values = std::map<std::string, FieldValue>;

// The first record of a settings file, by field name.
Values FirstRecord(const std::filesystem::path& path) {
  Table table;
  TableFile::Load(table, path);
  Values values;
  // A file with field definitions but no record gives an empty map, which is how a freshly created
  // file is recognised.
  if (table.Records().Size() == 0) return values;
  const Record first = table.Records().Get(0);
  for (std::size_t i = 0; i < table.Fields().size(); ++i) {
    // Pairs values with fields by position, so the map's keys are the file's own field names.
    values[table.Fields()[i].Name] = first[i];
  }
  return values;
}

class AppSettingsFile : public ::testing::Test {
 protected:
  // dir_ is made fresh for each test, so every test starts with no settings file.
  std::filesystem::path Path() const { return dir_.Path() / "settings.dat"; }

  // A settings.dat holding one record of designed values with `field` set to `value`.
  void WriteRecordWith(const std::string& field, FieldValue value) {
    // Saving with true writes the designed values, bounds included, giving one record to edit; the
    // edit then goes through TableFile alone, so the stored value is exactly `value`, however far
    // out of range.
    AppSettings designed;
    designed.LoadOrCreate(Path());
    designed.Save(Path(), true);
    Table table;
    TableFile::Load(table, Path());
    table.Records().SetValue(0, table.FieldIndex(field), std::move(value));
    TableFile::Save(table, Path());
  }

  TempDir dir_;
};

TEST_F(AppSettingsFile, MissingFileIsCreatedWithDefinitionsOnlyAndDesignedValues) {
  AppSettings settings;
  settings.Left = 5;  // a reload starts from the designed values
  // Created is reported only when the file did not exist; the 395 bytes are the field definitions
  // with no record.
  EXPECT_EQ(settings.LoadOrCreate(Path()).State, SettingsLoadResult::Status::Created);
  EXPECT_EQ(ReadBytes(Path()).size(), 395u);
  EXPECT_TRUE(FirstRecord(Path()).empty());
  EXPECT_EQ(settings.ApplyState, SettingsApplyState::Fresh);
  EXPECT_FALSE(settings.PlaceSaved);
  EXPECT_EQ(settings.Left, 0);
  EXPECT_EQ(settings.CurrentLabel, 1);

  // The program was ended before its first close: still nothing to apply.
  AppSettings again;
  // Now that the file exists but holds no record, the state is NoRecord rather than Created.
  EXPECT_EQ(again.LoadOrCreate(Path()).State, SettingsLoadResult::Status::NoRecord);
  EXPECT_EQ(again.ApplyState, SettingsApplyState::Fresh);
}

TEST_F(AppSettingsFile, FirstCloseWritesTheDesignedRecord) {
  AppSettings settings;
  settings.LoadOrCreate(Path());
  settings.Left = 112;  // centred on a 1024 x 768 screen
  settings.Top = 84;
  settings.Save(Path(), true);

  // One record adds 152 bytes to the 395 of the definitions.
  EXPECT_EQ(ReadBytes(Path()).size(), 395u + 152u);
  // Twenty-one fields in all; backgroundcolor holds the system window colour code as a signed
  // integer.
  const Values expected = {
      {"left", 112},
      {"top", 84},
      {"width", 800},
      {"height", 600},
      {"fontsize", 10},
      {"maximized", 0},
      {"item", 0},
      {"bold", false},
      {"italic", false},
      {"linenumbers", true},
      {"showline", false},
      {"showonclick", false},
      {"fontcolor", 0},
      {"backgroundcolor", std::int32_t{-16777211}},
      {"backgroundimageindex", 1},
      {"currentlabel", 1},
      {"uniform", false},
      {"trackposition", 1},
      {"trackmax", 10},
      {"toolbar", true},
      {"hints", true},
  };
  EXPECT_EQ(FirstRecord(Path()), expected);

  AppSettings next;
  EXPECT_EQ(next.LoadOrCreate(Path()).State, SettingsLoadResult::Status::Read);
  EXPECT_EQ(next.ApplyState, SettingsApplyState::Loaded);
  EXPECT_TRUE(next.PlaceSaved);
  EXPECT_EQ(next.Left, 112);
  // The stored -16777211 reads back as kSystemWindowColor.
  EXPECT_EQ(next.BackgroundColor, AppSettings::kSystemWindowColor);
}

// Most members get a value other than the designed one, so a field that failed to load or save
// would show in the comparison.
TEST_F(AppSettingsFile, EveryFieldComesBackAsSaved) {
  AppSettings settings;
  settings.LoadOrCreate(Path());
  settings.Left = -30;
  settings.Top = 40;
  settings.Width = 1000;
  settings.Height = 700;
  settings.FontSize = 14;
  settings.Maximized = 0;
  settings.Item = 3;
  settings.Bold = settings.Italic = true;
  settings.LineNumbers = false;
  settings.ShowLine = settings.ShowOnClick = true;
  settings.FontColor = 0x00123456;
  settings.BackgroundColor = 0x00FFFFFF;
  settings.BackgroundImageIndex = -1;
  settings.CurrentLabel = 6;
  settings.Uniform = true;
  settings.TrackPosition = 17;
  settings.TrackMax = 23;
  settings.Toolbar = settings.Hints = false;
  settings.Save(Path(), true);

  AppSettings loaded;
  loaded.LoadOrCreate(Path());
  // The loaded copy gains PlaceSaved and ApplyState Loaded from being read, so the saved copy is
  // given them before the comparison.
  settings.PlaceSaved = true;
  settings.ApplyState = SettingsApplyState::Loaded;
  // Gathers every member into one tuple, so a mismatch prints all of them.
  auto fields = [](const AppSettings& s) {
    return std::make_tuple(s.Left, s.Top, s.Width, s.Height, s.FontSize, s.Maximized, s.Item,
                           s.Bold, s.Italic, s.LineNumbers, s.ShowLine, s.ShowOnClick, s.FontColor,
                           s.BackgroundColor, s.BackgroundImageIndex, s.CurrentLabel, s.Uniform,
                           s.TrackPosition, s.TrackMax, s.Toolbar, s.Hints, s.PlaceSaved,
                           s.ApplyState);
  };
  EXPECT_EQ(fields(loaded), fields(settings));
}

TEST_F(AppSettingsFile, BoundsAreWrittenOnlyInTheNormalWindowState) {
  AppSettings settings;
  settings.LoadOrCreate(Path());
  settings.Maximized = 1;
  settings.Save(Path(), false);  // a first-ever close while maximised
  auto record = FirstRecord(Path());
  // With false, a new record leaves the bounds fields null.
  EXPECT_EQ(record["left"], FieldValue());
  EXPECT_EQ(record["height"], FieldValue());

  AppSettings next;
  next.LoadOrCreate(Path());
  EXPECT_TRUE(next.PlaceSaved);  // unwritten bounds read as 0
  EXPECT_EQ(std::make_tuple(next.Left, next.Top, next.Width, next.Height),
            std::make_tuple(0, 0, 0, 0));

  next.Left = 10;
  next.Top = 20;
  next.Width = 900;
  next.Height = 700;
  // This save stores the bounds; the following false save must keep them, not write left as 999.
  next.Save(Path(), true);
  next.Left = 999;
  next.Save(Path(), false);  // maximised again: the earlier bounds stay
  EXPECT_EQ(FirstRecord(Path())["left"], FieldValue(10));
  EXPECT_EQ(FirstRecord(Path())["width"], FieldValue(900));
}

// The second record copies the first with fontsize 18 and left null, so reading it by mistake
// would change FontSize or PlaceSaved.
TEST_F(AppSettingsFile, OnlyTheFirstOfSeveralRecordsIsReadAndUpdated) {
  WriteRecordWith("fontsize", 12);
  Table table;
  TableFile::Load(table, Path());
  table.Records().Append(table.Records().Get(0));
  table.Records().SetValue(1, table.FieldIndex("fontsize"), std::int32_t{18});
  table.Records().SetValue(1, table.FieldIndex("left"), FieldValue());
  TableFile::Save(table, Path());
  // Kept to check that the save leaves the second record value for value.
  const Record second = table.Records().Get(1);

  AppSettings settings;
  settings.LoadOrCreate(Path());
  EXPECT_EQ(settings.FontSize, 12);
  settings.FontSize = 7;
  settings.Save(Path(), true);

  TableFile::Load(table, Path());
  // The save keeps both records and updates only the first.
  ASSERT_EQ(table.Records().Size(), 2u);
  EXPECT_EQ(table.Records().Value(0, table.FieldIndex("fontsize")), FieldValue(7));
  EXPECT_EQ(table.Records().Get(1), second);
}

// Stored is written to Field in the file; Member points at the AppSettings member that must then
// equal Expected.
struct RangeCase {
  const char* Field;
  std::int32_t Stored;
  std::int32_t AppSettings::*Member;
  std::int32_t Expected;
};

// Prints a negative Stored as the word minus and its magnitude, so -4 for trackposition prints as
// trackposition minus 4.
void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << c.Field << ' ' << (c.Stored < 0 ? "minus " : "") << (c.Stored < 0 ? -c.Stored : c.Stored);
}

class OutOfRange : public AppSettingsFile, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(OutOfRange, IsHeldInRangeOrFallsBackToTheDesignedValue) {
  const auto& c = GetParam();
  // WriteRecordWith stores the value unchecked, so any change seen here comes from LoadOrCreate.
  WriteRecordWith(c.Field, c.Stored);
  AppSettings settings;
  settings.LoadOrCreate(Path());
  EXPECT_EQ(settings.*c.Member, c.Expected);
}

// fontsize and trackmax go to the nearest bound (4 to 5, 21 to 20, 0 to 1), trackposition ends
// between 1 and 10 (11 to 10, -4 to 1), while currentlabel and backgroundimageindex fall back to
// the designed 1 (from 0, 9, 2 and -2); the bounds themselves, currentlabel 8, fontsize 20 and
// backgroundimageindex -1, pass unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutOfRange,
    ::testing::Values(RangeCase{"currentlabel", 0, &AppSettings::CurrentLabel, 1},
                      RangeCase{"currentlabel", 9, &AppSettings::CurrentLabel, 1},
                      RangeCase{"currentlabel", 8, &AppSettings::CurrentLabel, 8},
                      RangeCase{"fontsize", 4, &AppSettings::FontSize, 5},
                      RangeCase{"fontsize", 21, &AppSettings::FontSize, 20},
                      RangeCase{"fontsize", 20, &AppSettings::FontSize, 20},
                      RangeCase{"backgroundimageindex", 2, &AppSettings::BackgroundImageIndex, 1},
                      RangeCase{"backgroundimageindex", -2, &AppSettings::BackgroundImageIndex, 1},
                      RangeCase{"backgroundimageindex", -1, &AppSettings::BackgroundImageIndex, -1},
                      RangeCase{"trackmax", 0, &AppSettings::TrackMax, 1},
                      RangeCase{"trackposition", 11, &AppSettings::TrackPosition, 10},
                      RangeCase{"trackposition", -4, &AppSettings::TrackPosition, 1}),
    test::PrintedCaseName());

// Null fields read as 0: hints becomes false and fontcolor 0, while currentlabel's 0 is out of
// range and falls back to 1.
TEST_F(AppSettingsFile, NullValuesReadAsZeroAndAreThenHeldInRange) {
  WriteRecordWith("currentlabel", FieldValue());
  Table table;
  TableFile::Load(table, Path());
  table.Records().SetValue(0, table.FieldIndex("hints"), FieldValue());
  table.Records().SetValue(0, table.FieldIndex("fontcolor"), FieldValue());
  TableFile::Save(table, Path());

  AppSettings settings;
  settings.LoadOrCreate(Path());
  EXPECT_EQ(settings.CurrentLabel, 1);
  EXPECT_FALSE(settings.Hints);
  EXPECT_EQ(settings.FontColor, 0);
}

// Bytes are written as the whole settings file before the load.
struct DamageCase {
  const char* Name;
  std::vector<std::uint8_t> Bytes;
};

class DamagedSettings : public AppSettingsFile, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedSettings, GivesDesignedValuesAndIsReplacedWholeAtTheNextSave) {
  const auto& c = GetParam();
  WriteBytes(Path(), c.Bytes);
  AppSettings settings;
  const auto loaded = settings.LoadOrCreate(Path());
  // A damaged file also gives a non-empty Error and leaves the designed values, FontSize 10 among
  // them.
  EXPECT_EQ(loaded.State, SettingsLoadResult::Status::Damaged);
  EXPECT_FALSE(loaded.Error.empty());
  EXPECT_EQ(settings.ApplyState, SettingsApplyState::Fresh);
  EXPECT_EQ(settings.FontSize, 10);
  EXPECT_EQ(ReadBytes(Path()), c.Bytes);  // not touched before the close

  // The save replaces the damaged bytes with all 21 fields and a single record.
  settings.Save(Path(), true);
  Table table;
  TableFile::Load(table, Path());
  EXPECT_EQ(table.Fields().size(), 21u);
  EXPECT_EQ(table.Records().Size(), 1u);
}

// Builds a genuinely saved file and drops its last three bytes, so the record is cut short.
std::vector<std::uint8_t> SavedRecordCutShort() {
  TempDir dir;
  AppSettings settings;
  settings.LoadOrCreate(dir.Path() / "s.dat");
  settings.Save(dir.Path() / "s.dat", true);
  auto bytes = ReadBytes(dir.Path() / "s.dat");
  bytes.resize(bytes.size() - 3);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSettings,
    ::testing::Values(DamageCase{"Empty", {}}, DamageCase{"CutShort", SavedRecordCutShort()},
                      DamageCase{"Xml", {'<', 'X', 'M', 'L', '>', '<'}},
                      DamageCase{"UnknownFieldType", {3, 0, 1, 0, 1, 0, 'a', 9, 0, 0, 0,
                                                      0, 0, 0, 0, 0, 0, 0,   0, 0, 0}}),
    [](const auto& row) { return std::string(row.param.Name); });

// Writes a file with only three of the fields; fontsize 16 and hints false come through, and every
// other member keeps its designed value.
TEST_F(AppSettingsFile, FieldsTheFileLacksKeepTheirDesignedValuesAndAreAdded) {
  Table table;
  table.AddField("fontsize", FieldType::Integer);
  table.AddField("left", FieldType::Integer);
  table.AddField("hints", FieldType::Boolean);
  table.Records().Append({std::int32_t{16}, std::int32_t{300}, false});
  TableFile::Save(table, Path());

  AppSettings settings;
  EXPECT_EQ(settings.LoadOrCreate(Path()).State, SettingsLoadResult::Status::Read);
  EXPECT_EQ(settings.FontSize, 16);
  EXPECT_FALSE(settings.Hints);
  EXPECT_TRUE(settings.LineNumbers);  // designed
  // Half a place is no place: the window stays centred at its designed size.
  EXPECT_FALSE(settings.PlaceSaved);
  EXPECT_EQ(settings.Left, 0);
  EXPECT_EQ(settings.Width, 800);

  // Saving writes all 21 fields, keeping the read fontsize and adding currentlabel at its designed
  // 1.
  settings.Save(Path(), true);
  const auto saved = FirstRecord(Path());
  EXPECT_EQ(saved.size(), 21u);
  EXPECT_EQ(saved.at("fontsize"), FieldValue(16));
  EXPECT_EQ(saved.at("currentlabel"), FieldValue(1));
}

// Rebuilds the file with item as a Memo field holding the text 3, all other fields keeping their
// types.
TEST_F(AppSettingsFile, AFieldOfAnotherTypeIsNotReadAndTheFileIsRewrittenInOurLayout) {
  WriteRecordWith("fontsize", 12);
  Table table;
  TableFile::Load(table, Path());
  Table changed;
  for (const auto& field : table.Fields()) {
    changed.AddField(field.Name, field.Name == "item" ? FieldType::Memo : field.Type);
  }
  Record first = table.Records().Get(0);
  first[changed.FieldIndex("item")] = std::string("3");
  changed.Records().Append(first);
  TableFile::Save(changed, Path());

  AppSettings settings;
  settings.LoadOrCreate(Path());
  // The mistyped item is not read, so Item stays 0, while fontsize still reads as 12.
  EXPECT_EQ(settings.Item, 0);
  EXPECT_EQ(settings.FontSize, 12);
  settings.Save(Path(), true);
  TableFile::Load(table, Path());
  // The save puts item back as an Integer field.
  EXPECT_EQ(table.Fields()[table.FieldIndex("item")].Type, FieldType::Integer);
  EXPECT_EQ(FirstRecord(Path()).at("fontsize"), FieldValue(12));
}

// Item is the position before HoldItem, Count the list's length, Expected what HoldItem leaves.
struct ItemCase {
  std::int32_t Item;
  std::int32_t Count;
  std::int32_t Expected;
};

void PrintTo(const ItemCase& c, std::ostream* os) { *os << "item " << c.Item << " of " << c.Count; }

class HoldItem : public ::testing::TestWithParam<ItemCase> {};

TEST_P(HoldItem, KeepsOnlyAPositionOfTheList) {
  AppSettings settings;
  settings.Item = GetParam().Item;
  settings.HoldItem(GetParam().Count);
  EXPECT_EQ(settings.Item, GetParam().Expected);
}

// A position outside 0 to Count - 1, and any position when Count is 0, becomes 0: 3 of 3 and -1 of
// 3 give 0, while 2 of 3 stays.
INSTANTIATE_TEST_SUITE_P(Cases, HoldItem,
                         ::testing::Values(ItemCase{2, 3, 2}, ItemCase{3, 3, 0}, ItemCase{-1, 3, 0},
                                           ItemCase{0, 0, 0}, ItemCase{5, 0, 0}),
                         test::PrintedCaseName());

TEST(AppSettingsFontSize, TheFontKeysStayWithinTheBounds) {
  struct Step {
    std::int32_t current;
    int step;
    std::int32_t expected;
  };
  // Steps of +1 and -1 stop at 20 and 5; a step of 0 resets to 12 from either bound.
  for (const Step& c : {Step{12, +1, 13}, Step{19, +1, 20}, Step{20, +1, 20}, Step{6, -1, 5},
                        Step{5, -1, 5}, Step{20, 0, 12}, Step{5, 0, 12}}) {
    EXPECT_EQ(AppSettings::StepFontSize(c.current, c.step), c.expected)
        << c.current << " step " << c.step;
  }
  // The reset size is checked to lie within the bounds.
  EXPECT_LE(AppSettings::kMinFontSize, AppSettings::kResetFontSize);
  EXPECT_LE(AppSettings::kResetFontSize, AppSettings::kMaxFontSize);
}

// The default CurrentLabel 1 is ShowAll; ScrambleInside is stored as 8, and label 5 reads as
// CoverText.
TEST(AppSettingsMode, CurrentLabelNumbersTheMode) {
  AppSettings settings;
  EXPECT_EQ(settings.CurrentMode(), MaskMode::ShowAll);
  settings.SetCurrentMode(MaskMode::ScrambleInside);
  EXPECT_EQ(settings.CurrentLabel, 8);
  settings.CurrentLabel = 5;
  EXPECT_EQ(settings.CurrentMode(), MaskMode::CoverText);
}

}  // namespace
}  // namespace versetta
