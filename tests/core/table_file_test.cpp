/*
 * Tests the binary table file codec. Encode turns a Table's field definitions and records into
 * bytes. Decode fills a caller's Table from bytes and returns the file's version. Save and Load do
 * the same through files. Hand-built files pin the layout: a two-byte version, a two-byte field
 * count, each field's length-prefixed name and type words, a two-byte field-object count from
 * version 1, a four-byte record count, then each value as a length and its bytes. Damaged inputs
 * are checked for their exact StorageError message and for which whole records the target table
 * keeps.
 */
#include "storage/table_file.h"

#include <gtest/gtest.h>

#include "storage/file_io.h"
#include "storage/storage_error.h"
#include "test_support.h"

namespace versetta {
namespace {

using test::PrintTo;

using test::Bytes;
using test::FileSizeLimit;
using test::TempFolder;

// Column order follows this list. The 21 names add up to 175 name bytes, which feeds the 395-byte
// header size checked below.
const char* const kSettingsFields[] = {
    "left",         "top",         "width",         "height",          "fontsize",
    "maximized",    "item",        "bold",          "italic",          "linenumbers",
    "showline",     "showonclick", "fontcolor",     "backgroundcolor", "backgroundimageindex",
    "currentlabel", "uniform",     "trackposition", "trackmax",        "toolbar",
    "hints"};

Table SettingsTable() {
  Table table;
  for (const char* name : kSettingsFields) {
    const std::string n = name;
    // Eight of the names become Boolean fields and the other 13 become Integer fields, so a full
    // record mixes both value sizes.
    const bool boolean = n == "bold" || n == "italic" || n == "linenumbers" || n == "showline" ||
                         n == "showonclick" || n == "uniform" || n == "toolbar" || n == "hints";
    table.AddField(n, boolean ? FieldType::Boolean : FieldType::Integer);
  }
  return table;
}

Table TextsTable() {
  Table table;
  table.AddField("title", FieldType::Memo);
  table.AddField("text", FieldType::Memo);
  return table;
}

// Turns the outcome of a decode into a string: the StorageError text, or "loaded" when Decode
// returns normally. This lets damage cases compare messages directly.
std::string StreamReadMessage(const std::vector<std::uint8_t>& bytes) {
  Table table;
  try {
    TableFile::Decode(table, bytes);
  } catch (const StorageError& error) {
    return error.what();
  }
  return "loaded";
}

TEST(TableFile, DefaultTextsRoundTripByteForByte) {
  const auto original = ReadWholeFile(VERSETTA_DEFAULT_TEXTS_DAT);
  Table table;
  // Decode returns the version word read from the file, here 3. Encoding the decoded table must
  // then reproduce the file byte for byte.
  EXPECT_EQ(TableFile::Decode(table, original), 3);
  ASSERT_EQ(table.Records().Size(), 2u);
  EXPECT_EQ(std::get<std::string>(table.Records().Value(0, 0)), "Annabel Lee");
  EXPECT_EQ(std::get<std::string>(table.Records().Value(1, 0)), "Mary had a little lamb");
  EXPECT_EQ(TableFile::Encode(table), original);

  // The header as the layout fixes it: 39 bytes for the texts table.
  const auto header =
      Bytes({3,   0,   2,   0,   5,  0, 't', 'i', 't', 'l', 'e', 16, 0, 0, 0, 0, 0, 0, 0,  4, 0,
             't', 'e', 'x', 't', 16, 0, 0,   0,   0,   0,   0,   0,  0, 0, 2, 0, 0, 0, 11, 0});
  // The 41 compared bytes are the 39 header bytes plus the first two bytes of the first title's
  // length. That length is 11, for "Annabel Lee". The record count 2,0,0,0 sits at offset 35.
  ASSERT_GE(original.size(), header.size());
  EXPECT_TRUE(std::equal(header.begin(), header.end(), original.begin()));
}

TEST(TableFile, SizesOfTheSystemTables) {
  Table settings = SettingsTable();
  // Worked size: 2 version + 2 field count + 21 fields × (2 length + 8 type bytes) + 175 name
  // bytes + 2 field-object count + 4 record count = 395.
  EXPECT_EQ(TableFile::Encode(settings).size(), 395u);
  Record record(settings.Fields().size());
  for (std::size_t i = 0; i < record.size(); ++i) {
    if (settings.Fields()[i].Type == FieldType::Boolean)
      record[i] = true;
    else
      record[i] = std::int32_t{7};
  }
  settings.Records().Append(record);
  // Each of the 8 booleans takes 4 length bytes + 2 value bytes = 48, and each of the 13 integers
  // takes 4 + 4 = 104, so one record adds 152.
  EXPECT_EQ(TableFile::Encode(settings).size(), 395u + 152u);
  settings.Records().SetValue(0, 0, std::monostate{});  // A null takes only its length bytes.
  // Field 0, "left", is an Integer, so nulling it drops its 4 value bytes and keeps its 4-byte
  // zero length.
  EXPECT_EQ(TableFile::Encode(settings).size(), 395u + 152u - 4u);

  // An empty table is 10 bytes: version 3, zero fields, zero field objects and a four-byte zero
  // record count.
  EXPECT_EQ(TableFile::Encode(Table{}), Bytes({3, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

struct ValueCase {
  const char* name;
  FieldType type;
  FieldValue value;
  std::vector<std::uint8_t> stored;  // length and bytes
  FieldValue read_back;
};

class TableFileValues : public testing::TestWithParam<ValueCase> {};

TEST_P(TableFileValues, WritesAndReadsTheValueBytes) {
  const auto& c = GetParam();
  Table table;
  table.AddField("v", c.type);
  table.Records().Append({c.value});
  const auto bytes = TableFile::Encode(table);
  // The record is the last thing in the file, so its value is exactly the final stored.size()
  // bytes.
  const std::vector<std::uint8_t> tail(bytes.end() - c.stored.size(), bytes.end());
  EXPECT_EQ(tail, c.stored);

  Table loaded;
  TableFile::Decode(loaded, bytes);
  ASSERT_EQ(loaded.Records().Size(), 1u);
  EXPECT_EQ(loaded.Records().Value(0, 0), c.read_back);
}

// Integers store a 4-byte length and 4 little-endian bytes, and booleans store a 2-byte word.
// Memos store their raw bytes. A null is a zero length with nothing after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableFileValues,
    testing::Values(
        ValueCase{"MinusOne", FieldType::Integer, std::int32_t{-1},
                  Bytes({4, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}), std::int32_t{-1}},
        ValueCase{"NullInteger", FieldType::Integer, std::monostate{}, Bytes({0, 0, 0, 0}),
                  std::monostate{}},
        ValueCase{"True", FieldType::Boolean, true, Bytes({2, 0, 0, 0, 1, 0}), true},
        ValueCase{"False", FieldType::Boolean, false, Bytes({2, 0, 0, 0, 0, 0}), false},
        // An empty memo is stored as null, and a null memo is what an empty text reads as.
        ValueCase{"EmptyMemo", FieldType::Memo, std::string(), Bytes({0, 0, 0, 0}),
                  std::monostate{}},
        ValueCase{"Memo", FieldType::Memo, std::string("ab"), Bytes({2, 0, 0, 0, 'a', 'b'}),
                  std::string("ab")}),
    [](const auto& info) { return info.param.name; });

// A file of one field "v" of `type` and one record holding `value` (given as
// length and bytes), in the layout of `version`.
std::vector<std::uint8_t> OneValueFile(int version, int type, std::vector<std::uint8_t> value) {
  // The type is written as one byte followed by three zeros.
  std::vector<std::uint8_t> file = Bytes({version, 0, 1, 0, 1, 0, 'v', type, 0, 0, 0});
  // Only version 3 and later carry four extra bytes per field after the type.
  if (version >= 3) file.insert(file.end(), {0, 0, 0, 0});
  // From version 1 a two-byte field-object count follows the fields. Here it is zero.
  if (version >= 1) file.insert(file.end(), {0, 0});
  file.insert(file.end(), {1, 0, 0, 0});
  file.insert(file.end(), value.begin(), value.end());
  return file;
}

struct VersionCase {
  int version;
  std::vector<std::uint8_t> value;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << "version " << c.version; }

class TableFileVersions : public testing::TestWithParam<VersionCase> {};

TEST_P(TableFileVersions, ReadsEveryVersion) {
  const auto& c = GetParam();
  Table table;
  // Type 3 is Integer. The value 0x01020304 is stored little-endian as 4,3,2,1 in every case, and
  // Decode must return the version written.
  EXPECT_EQ(TableFile::Decode(table, OneValueFile(c.version, 3, c.value)), c.version);
  ASSERT_EQ(table.Records().Size(), 1u);
  EXPECT_EQ(table.Records().Value(0, 0), FieldValue(std::int32_t{0x01020304}));
}

// Versions 0 and 1 use a two-byte value length, while 2 and later use four bytes. Version 9 is
// read with the version 3 layout.
INSTANTIATE_TEST_SUITE_P(Cases, TableFileVersions,
                         testing::Values(VersionCase{0, Bytes({4, 0, 4, 3, 2, 1})},
                                         VersionCase{1, Bytes({4, 0, 4, 3, 2, 1})},
                                         VersionCase{2, Bytes({4, 0, 0, 0, 4, 3, 2, 1})},
                                         VersionCase{3, Bytes({4, 0, 0, 0, 4, 3, 2, 1})},
                                         VersionCase{9, Bytes({4, 0, 0, 0, 4, 3, 2, 1})}),
                         test::PrintedCaseName());

TEST(TableFile, ReadsTheLowByteOfTheTypeAndStepsOverFieldObjects) {
  // The type word 5,1 is 0x0105, and only its low byte 5 (Boolean) counts. The two field objects
  // that follow are skipped, so the record's boolean word 2 is read as the value.
  auto file = Bytes({3, 0, 1, 0, 1, 0, 'v', 5, 1, 0, 0, 0, 0, 0, 0,
                     // two field objects: name length, name, kind, type, size
                     2, 0, 2, 0, 'o', 'b', 1, 0, 3, 0, 0, 0, 0, 0, 9, 0, 16, 0, 0, 0, 1, 0, 0, 0, 2,
                     0, 0, 0, 2, 0});
  Table table;
  TableFile::Decode(table, file);
  EXPECT_EQ(table.Fields()[0].Type, FieldType::Boolean);
  EXPECT_EQ(table.Records().Value(0, 0), FieldValue(true));  // Any non-zero word is true.
}

TEST(TableFile, LoadReplacesTheCallersDefinitions) {
  Table file_table;
  file_table.AddField("text", FieldType::Memo);
  file_table.AddField("title", FieldType::Memo);
  Table table = TextsTable();
  // Decode drops the fields the caller set up and takes the file's order, so "text" ends up first.
  TableFile::Decode(table, TableFile::Encode(file_table));
  ASSERT_EQ(table.Fields().size(), 2u);
  EXPECT_EQ(table.Fields()[0].Name, "text");
  EXPECT_EQ(table.Fields()[1].Name, "title");
}

struct DamageCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  const char* message;
};

class TableFileDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(TableFileDamage, FailsWithTheFixedMessage) {
  EXPECT_EQ(StreamReadMessage(GetParam().bytes), GetParam().message);
}

// Removes the last `drop` bytes; `drop` must not exceed the size. A drop of 0 leaves the bytes as
// built.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t drop) {
  bytes.resize(bytes.size() - drop);
  return bytes;
}

// CutInsideValue claims 5 memo bytes but supplies 2. CutInsideLength keeps 2 of the 4 length
// bytes. CutInsideName claims 9 name bytes but has 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableFileDamage,
    testing::Values(
        DamageCase{"Empty", {}, "Stream read error"},
        DamageCase{"FourBytes", Bytes({3, 0, 0, 0}), "Stream read error"},
        DamageCase{"CutInsideValue", Cut(OneValueFile(3, 16, Bytes({5, 0, 0, 0, 'a', 'b'})), 0),
                   "Stream read error"},
        DamageCase{"CutInsideLength", Cut(OneValueFile(3, 3, Bytes({4, 0, 0, 0, 1, 2, 3, 4})), 6),
                   "Stream read error"},
        DamageCase{"CutInsideName", Bytes({3, 0, 1, 0, 9, 0, 'a', 'b', 'c'}), "Stream read error"},
        // Claims 2^31 - 1 records and ends: fails at once instead of reserving memory.
        DamageCase{"HugeRecordCount", Bytes({3, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}), "loaded"},
        DamageCase{"HugeRecordCountWithField", Bytes({3, 0, 1, 0, 1, 0, 'v',  16,   0,    0,   0,
                                                      0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}),
                   "Stream read error"},
        DamageCase{"HugeValueLength", OneValueFile(3, 16, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 'a'})),
                   "Stream read error"},
        DamageCase{"IntegerOfWrongLength", OneValueFile(3, 3, Bytes({2, 0, 0, 0, 1, 0})),
                   "Stream read error"},
        DamageCase{"BooleanOfWrongLength", OneValueFile(3, 5, Bytes({4, 0, 0, 0, 1, 0, 0, 0})),
                   "Stream read error"},
        DamageCase{"UnknownType", OneValueFile(3, 7, Bytes({0, 0, 0, 0})),
                   "Field type is not supported"},
        DamageCase{"XmlDocument", Bytes("<?xml version=\"1.0\"?>"),
                   "The file is an XML document, not a table file"},
        DamageCase{"XmlAfterByteOrderMark", Bytes("\xEF\xBB\xBF<XML>"),
                   "The file is an XML document, not a table file"},
        DamageCase{"MarkTooShortForCheck", Bytes("\xEF\xBB\xBF<xm"), "Stream read error"}),
    [](const auto& info) { return info.param.name; });

TEST(TableFile, DamagedLoadKeepsWhatWasRead) {
  Table texts = TextsTable();
  for (const char* title : {"one", "two"}) {
    texts.Records().Append({std::string(title), std::string("body of ") + title});
  }
  auto bytes = TableFile::Encode(texts);
  // The second record ends with "body of two", so dropping 3 bytes leaves its last value short.
  bytes.resize(bytes.size() - 3);  // Cut inside the second record's text.
  Table loaded;
  EXPECT_THROW(TableFile::Decode(loaded, bytes), StorageError);
  EXPECT_EQ(loaded.Fields().size(), 2u);
  // Only whole records: the one cut off is not passed on half-read.
  ASSERT_EQ(loaded.Records().Size(), 1u);
  // Field 1 is "text", whose value in the kept first record is "body of one".
  EXPECT_EQ(loaded.Records().Value(0, 1), FieldValue(std::string("body of one")));
}

// Damage that the record count hides. The two records of "one" and "two" start at
// offset 39, right after the count at 35.
std::vector<std::uint8_t> TwoTexts() {
  Table texts = TextsTable();
  for (const char* title : {"one", "two"}) {
    texts.Records().Append({std::string(title), std::string("body of ") + title});
  }
  return TableFile::Encode(texts);
}

std::vector<std::uint8_t> WithCount(std::int32_t count) {
  auto bytes = TwoTexts();
  // Overwrites the four-byte record count at offset 35 in little-endian order. For example, -2
  // becomes FE FF FF FF.
  for (int k = 0; k < 4; ++k) bytes[35 + k] = static_cast<std::uint8_t>(count >> (8 * k));
  return bytes;
}

std::vector<std::uint8_t> WithLastLengthShorter() {
  auto bytes = TwoTexts();
  // The last value is a 4-byte length and 11 text bytes, so its first length byte sits 15 bytes
  // from the end. Setting it to 6 makes the reader stop after "body o".
  bytes[bytes.size() - 15] = 6;  // "body of two" is 11 bytes: 5 are left over
  return bytes;
}

std::vector<std::uint8_t> WithByteAfterTheEnd() {
  auto bytes = TwoTexts();
  bytes.push_back(0);
  return bytes;
}

struct CountCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  std::vector<std::string> titles;  // the whole records kept
  std::size_t read_as_stated;       // records when leftover bytes are ignored; -1: damage
};

class TableFileCount : public testing::TestWithParam<CountCase> {};

// In the default mode, any mismatch between the stated count and the bytes throws
// kRecordCountWrong. The table still keeps every whole record the bytes hold, even past the stated
// count.
TEST_P(TableFileCount, WrongCountsAreDamageThatKeepsEveryWholeRecord) {
  const auto& c = GetParam();
  Table loaded;
  try {
    TableFile::Decode(loaded, c.bytes);
    FAIL() << "loaded as valid";
  } catch (const StorageError& error) {
    EXPECT_STREQ(error.what(), kRecordCountWrong);
  }
  std::vector<std::string> titles;
  for (std::size_t r = 0; r < loaded.Records().Size(); ++r) {
    titles.push_back(std::get<std::string>(loaded.Records().Value(r, 0)));
  }
  EXPECT_EQ(titles, c.titles);

  Table ignoring;
  // With Leftovers::Ignore, Decode reads exactly the stated count and accepts unread bytes. A
  // negative count is still damage, which the sentinel -1 marks.
  if (c.read_as_stated == std::size_t(-1)) {
    EXPECT_THROW(TableFile::Decode(ignoring, c.bytes, TableFile::Leftovers::Ignore), StorageError);
  } else {
    TableFile::Decode(ignoring, c.bytes, TableFile::Leftovers::Ignore);
    EXPECT_EQ(ignoring.Records().Size(), c.read_as_stated);
  }
}

// With the stated count 1, Ignore mode keeps one record while the default mode keeps both. The
// shortened last length and the extra trailing byte both leave bytes unread, so only Ignore mode
// accepts them.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableFileCount,
    testing::Values(CountCase{"CountZero", WithCount(0), {"one", "two"}, 0},
                    CountCase{"CountOneOfTwo", WithCount(1), {"one", "two"}, 1},
                    CountCase{"CountNegative", WithCount(-2), {"one", "two"}, std::size_t(-1)},
                    CountCase{"LastLengthShorter", WithLastLengthShorter(), {"one", "two"}, 2},
                    CountCase{"ByteAfterTheEnd", WithByteAfterTheEnd(), {"one", "two"}, 2}),
    [](const auto& info) { return info.param.name; });

TEST(TableFile, RecordsOfNullsWriteBackTheSame) {
  Table table;
  table.AddField("a", FieldType::Memo);
  table.AddField("b", FieldType::Integer);
  // An empty initializer makes a record whose values read back as nulls in every field, as the
  // expectations below show.
  table.Records().Append({});
  table.Records().Append({FieldValue(), std::int32_t{7}});
  table.Records().Append({});
  const auto bytes = TableFile::Encode(table);
  Table loaded;
  TableFile::Decode(loaded, bytes);
  ASSERT_EQ(loaded.Records().Size(), 3u);
  EXPECT_EQ(loaded.Records().Get(0), (Record{FieldValue(), FieldValue()}));
  EXPECT_EQ(loaded.Records().Get(1), (Record{FieldValue(), FieldValue(std::int32_t{7})}));
  // Nulls write only their zero lengths, so re-encoding the loaded table must give the same bytes.
  EXPECT_EQ(TableFile::Encode(loaded), bytes);
}

TEST(TableFile, AFileLargerThanAnyDataFileIsNotRead) {
  TempFolder folder;
  const auto path = folder / "texts.dat";
  TableFile::Save(TextsTable(), path);
  // The file is 100 GiB, so Load must refuse it by size before reading. The table keeps its two
  // fields.
  std::filesystem::resize_file(path, std::uintmax_t{100} << 30);  // sparse: no disk used
  Table table = TextsTable();
  EXPECT_THROW(TableFile::Load(table, path), FileTooLargeError);
  EXPECT_EQ(table.Fields().size(), 2u);  // untouched, as for a file that cannot be opened
}

TEST(TableFile, NamesAndFieldLookup) {
  Table table;
  EXPECT_THROW(
      {
        try {
          table.AddField("", FieldType::Memo);
        } catch (const StorageError& e) {
          EXPECT_STREQ(e.what(), "Field name missing");
          // The rethrow lets EXPECT_THROW see the StorageError after its message has been checked.
          throw;
        }
      },
      StorageError);
  table.AddField("title", FieldType::Memo);
  try {
    table.FieldIndex("fontsize");
    FAIL();
  } catch (const StorageError& e) {
    EXPECT_STREQ(e.what(), "Field 'fontsize' not found");
  }
}

TEST(TableFile, SaveAndLoadThroughFiles) {
  TempFolder folder;
  Table texts = TextsTable();
  // The memo value is opaque bytes, and all six must come back unchanged through Save and Load.
  const Record record{std::string("T"), std::string("\xED\xA0\xBD\xED\xB8\x80")};
  texts.Records().Append(record);  // the six-byte form of one emoji
  TableFile::Save(texts, folder / "texts.dat");
  Table loaded;
  TableFile::Load(loaded, folder / "texts.dat");
  EXPECT_EQ(loaded.Records().Value(0, 1), record[1]);

  // Opening a missing file leaves the table untouched and names the path.
  try {
    TableFile::Load(loaded, folder / "missing.dat");
    FAIL();
  } catch (const StorageError& e) {
    // rfind with position 0 tests only for the prefix, because the message continues after the
    // quoted path.
    EXPECT_EQ(std::string(e.what()).rfind(
                  "Cannot open file \"" + (folder / "missing.dat").string() + "\". ", 0),
              0u);
  }
  // The failed Load leaves the earlier single record in place.
  EXPECT_EQ(loaded.Records().Size(), 1u);
}

TEST(TableFile, FailedSaveLeavesThePreviousFileWhole) {
  TempFolder folder;
  const auto path = folder / "texts.dat";
  Table texts = TextsTable();
  texts.Records().Append({std::string("kept")});
  TableFile::Save(texts, path);
  const auto before = ReadWholeFile(path);

  Table big = TextsTable();
  big.Records().Append({FieldValue(), std::string(1 << 20, 'x')});
  {
    // The limit applies only in this scope. A memo of 1 MiB cannot be written under 4096 bytes, so
    // Save must fail with the stream write error.
    FileSizeLimit limit(4096);
    try {
      TableFile::Save(big, path);
      FAIL() << "a write past the limit must fail";
    } catch (const StorageError& e) {
      EXPECT_STREQ(e.what(), "Stream write error");
    }
  }
  EXPECT_EQ(ReadWholeFile(path), before);
  // Only texts.dat may remain after the failed save, and its bytes must equal those from before
  // it.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    EXPECT_EQ(entry.path().filename(), "texts.dat") << "a temporary file was left behind";
  }

  // A file that cannot be created names the path and leaves nothing behind.
  try {
    // texts.dat is a regular file, so a path beneath it cannot be created.
    TableFile::Save(texts, folder / "texts.dat" / "inner.dat");
    FAIL();
  } catch (const StorageError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Cannot create file \"", 0), 0u);
  }
  EXPECT_EQ(ReadWholeFile(path), before);
}

}  // namespace
}  // namespace versetta
