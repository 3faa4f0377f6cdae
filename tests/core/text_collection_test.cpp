/*
 * Tests TextCollection against real files in a fresh TempDir: opening the default, missing and
 * damaged files, moving the cursor, inserting into unsorted or sorted order, updating, deleting by
 * positions, sorting with a given comparison, matching a title filter, and saving. Most tests
 * build a collection with CollectionOf and read it back with TitlesOf, so their expectations are
 * title lists in collection order. The parameterised suites take tables of cases whose names come
 * from each case's PrintTo, passed through test::PrintedCaseName; Narrow turns UTF-16 into
 * printable text for those names.
 */
#include "collection/text_collection.h"

#include <gtest/gtest.h>

#include <clocale>
#include <ostream>
#include <string>
#include <vector>

#include "storage/storage_error.h"
#include "storage/table_file.h"
#include "storage/utf8_codec.h"
#include "temp_dir.h"
#include "test_support.h"

namespace versetta {
namespace {

using test::PrintTo;

using Titles = std::vector<std::u16string>;

// Readable test names on failure: ASCII as it is, anything else as '?'.
std::string Narrow(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

std::string Narrow(const Titles& titles) {
  std::string out = "[";
  // out.size() > 1 means a title already follows the "[", so the separator goes before every later
  // title: {u"a", u"b"} gives "[a, b]".
  for (const auto& title : titles) out += (out.size() > 1 ? ", " : "") + Narrow(title);
  return out + "]";
}

// The titles in collection order; the cursor is put back where it was.
Titles TitlesOf(TextCollection& texts) {
  // MoveTo moves the cursor, so it is saved first; it is restored only when above 0, since 0 is
  // the position of an empty collection and MoveTo ignores positions below one.
  const auto cursor = texts.CurrentPosition();
  Titles titles;
  // Positions are 1-based and run up to EntryCount() inclusive.
  for (std::int32_t p = 1; p <= texts.EntryCount(); ++p) {
    texts.MoveTo(p);
    titles.push_back(texts.EntryAt().Title);
  }
  if (cursor > 0) texts.MoveTo(cursor);
  return titles;
}

// A collection holding `titles` in this order, each body "body of <title>".
TextCollection CollectionOf(const Titles& titles) {
  TextCollection texts;
  // An insert with no ordering goes first, so inserting in reverse gives the order asked for: c,
  // then b, then a leaves a, b, c with the cursor on position 1.
  for (auto it = titles.rbegin(); it != titles.rend(); ++it) {
    texts.InsertEntry(*it, u"body of " + *it);
  }
  return texts;
}

TEST(TextCollection, OpensTheDefaultCollectionInFileOrder) {
  TextCollection texts;
  // The path comes from the VERSETTA_DEFAULT_TEXTS_DAT macro; after opening, the cursor stands on
  // the first entry.
  const auto opened = texts.OpenCollection(VERSETTA_DEFAULT_TEXTS_DAT);
  EXPECT_EQ(opened.State, CollectionOpenResult::Status::Read);
  EXPECT_EQ(TitlesOf(texts), (Titles{u"Annabel Lee", u"Mary had a little lamb"}));
  EXPECT_EQ(texts.CurrentPosition(), 1);
  EXPECT_FALSE(texts.EntryAt().Body.empty());
}

TEST(TextCollection, MissingFileGivesAnEmptyCollectionThatStillWorks) {
  TempDir dir;
  TextCollection texts;
  EXPECT_EQ(texts.OpenCollection(dir.Path() / "texts.dat").State,
            CollectionOpenResult::Status::Missing);
  EXPECT_EQ(texts.EntryCount(), 0);
  // On an empty collection MoveTo leaves the position at 0 and EntryAt gives a default TextEntry.
  texts.MoveTo(1);
  EXPECT_EQ(texts.CurrentPosition(), 0);
  EXPECT_EQ(texts.EntryAt(), TextEntry{});
  // Edit on an empty collection opens an empty editor; its Accept adds the entry.
  texts.UpdateCurrent(u"Untitled", u"line");
  EXPECT_EQ(texts.EntryCount(), 1);
  EXPECT_EQ(texts.EntryAt(), (TextEntry{u"Untitled", u"line"}));
}

TEST(TextCollection, MoveToIgnoresPositionsBelowOneAndStopsAtTheLast) {
  auto texts = CollectionOf({u"a", u"b", u"c"});
  texts.MoveTo(2);
  // Positions 0 and -3 are ignored, leaving the cursor at 2; 9 is clamped to the last position, 3.
  texts.MoveTo(0);
  texts.MoveTo(-3);
  EXPECT_EQ(texts.CurrentPosition(), 2);
  texts.MoveTo(9);
  EXPECT_EQ(texts.CurrentPosition(), 3);
  EXPECT_EQ(texts.EntryAt().Title, u"c");
}

TEST(TextCollection, InsertWithoutOrderingGoesFirstAndIsSavedFirst) {
  TempDir dir;
  auto texts = CollectionOf({u"Apple", u"Mango"});
  texts.MoveTo(2);
  // With no ordering set, the new entry goes first whatever the cursor, and the cursor moves onto
  // it.
  texts.InsertEntry(u"Zed", u"new");
  EXPECT_EQ(TitlesOf(texts), (Titles{u"Zed", u"Apple", u"Mango"}));
  EXPECT_EQ(texts.CurrentPosition(), 1);

  // Saving and reopening must give the same order as in memory, the new entry first.
  texts.SaveCollection(dir.Path() / "texts.dat");
  TextCollection reopened;
  reopened.OpenCollection(dir.Path() / "texts.dat");
  EXPECT_EQ(TitlesOf(reopened), TitlesOf(texts));
  EXPECT_EQ(reopened.EntryAt(), (TextEntry{u"Zed", u"new"}));
}

// Before is the order built by CollectionOf before the sort by Direction; After and Cursor are the
// expected order and 1-based cursor after the insert.
struct InsertCase {
  SortDirection Direction;
  Titles Before;
  std::u16string Title;
  Titles After;
  std::int32_t Cursor;
};

// Through PrintedCaseName this row's text "[Orange, Lemon] + Mango" becomes the case name
// "C0_Orange_Lemon_Mango".
void PrintTo(const InsertCase& c, std::ostream* os) {
  *os << Narrow(c.Before) << " + " << Narrow(c.Title);
}

class OrderedInsert : public ::testing::TestWithParam<InsertCase> {};

TEST_P(OrderedInsert, LandsInItsSortedPlaceWithTheCursorOnIt) {
  const auto& c = GetParam();
  auto texts = CollectionOf(c.Before);
  texts.SortByTitle(c.Direction);
  texts.InsertEntry(c.Title, u"new");
  EXPECT_EQ(TitlesOf(texts), c.After);
  EXPECT_EQ(texts.CurrentPosition(), c.Cursor);
  EXPECT_EQ(texts.EntryAt(), (TextEntry{c.Title, u"new"}));
}

// The rows expect "apple" before "Lemon" and "zest" after "Orange", so the ascending order is not
// by raw code unit; a title equal to an existing one lands before it, and an insert into an empty
// collection leaves the cursor at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderedInsert,
    ::testing::Values(InsertCase{SortDirection::Ascending,
                                 {u"Orange", u"Lemon"},
                                 u"Mango",
                                 {u"Lemon", u"Mango", u"Orange"},
                                 2},
                      InsertCase{SortDirection::Ascending,
                                 {u"Lemon", u"Orange"},
                                 u"apple",
                                 {u"apple", u"Lemon", u"Orange"},
                                 1},
                      InsertCase{SortDirection::Ascending,
                                 {u"Lemon", u"Orange"},
                                 u"zest",
                                 {u"Lemon", u"Orange", u"zest"},
                                 3},
                      InsertCase{SortDirection::Descending,
                                 {u"Lemon", u"Orange"},
                                 u"Mango",
                                 {u"Orange", u"Mango", u"Lemon"},
                                 2},
                      InsertCase{SortDirection::Descending,
                                 {u"Lemon", u"Orange"},
                                 u"Apple",
                                 {u"Orange", u"Lemon", u"Apple"},
                                 3},
                      InsertCase{SortDirection::Ascending,
                                 {u"Orange", u"Lemon"},
                                 u"Lemon",
                                 {u"Lemon", u"Lemon", u"Orange"},
                                 1},
                      InsertCase{SortDirection::Ascending, {}, u"Mango", {u"Mango"}, 1}),
    test::PrintedCaseName());

// Direction empty means no sort is applied, so the updated entry keeps its place.
struct UpdateCase {
  std::optional<SortDirection> Direction;
  Titles Before;  // already in the order of Direction
  std::int32_t Cursor;
  std::u16string Title;
  Titles After;
  std::int32_t CursorAfter;
};

void PrintTo(const UpdateCase& c, std::ostream* os) {
  *os << Narrow(c.Before) << " at " << c.Cursor << " -> " << Narrow(c.Title);
}

class Update : public ::testing::TestWithParam<UpdateCase> {};

// Example: ascending Apple, Lemon, Orange with the cursor at 1 renamed Peach gives Lemon, Orange,
// Peach, and the cursor follows the entry to 3.
TEST_P(Update, ReplacesTheCurrentEntryAndFollowsItToItsPlace) {
  const auto& c = GetParam();
  auto texts = CollectionOf(c.Before);
  if (c.Direction) texts.SortByTitle(*c.Direction);
  texts.MoveTo(c.Cursor);
  texts.UpdateCurrent(c.Title, u"changed");
  EXPECT_EQ(TitlesOf(texts), c.After);
  EXPECT_EQ(texts.CurrentPosition(), c.CursorAfter);
  EXPECT_EQ(texts.EntryAt(), (TextEntry{c.Title, u"changed"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Update,
    ::testing::Values(UpdateCase{std::nullopt, {u"a", u"b", u"c"}, 1, u"z", {u"z", u"b", u"c"}, 1},
                      UpdateCase{SortDirection::Ascending,
                                 {u"Apple", u"Lemon", u"Orange"},
                                 1,
                                 u"Peach",
                                 {u"Lemon", u"Orange", u"Peach"},
                                 3},
                      UpdateCase{SortDirection::Ascending,
                                 {u"Apple", u"Lemon", u"Orange"},
                                 3,
                                 u"Banana",
                                 {u"Apple", u"Banana", u"Lemon"},
                                 2},
                      UpdateCase{SortDirection::Ascending,
                                 {u"Apple", u"Lemon", u"Orange"},
                                 2,
                                 u"Lime",
                                 {u"Apple", u"Lime", u"Orange"},
                                 2},
                      UpdateCase{SortDirection::Descending,
                                 {u"Orange", u"Lemon", u"Apple"},
                                 3,
                                 u"Zebra",
                                 {u"Zebra", u"Orange", u"Lemon"},
                                 1}),
    test::PrintedCaseName());

// Positions are counted in the order before the delete; the rows show duplicates and positions
// outside 1..5 are ignored.
struct DeleteCase {
  std::vector<std::int32_t> Positions;
  std::int32_t Cursor;
  Titles After;
  std::int32_t CursorAfter;
};

void PrintTo(const DeleteCase& c, std::ostream* os) {
  *os << "delete";
  for (auto p : c.Positions) *os << ' ' << p;
  *os << " with the cursor at " << c.Cursor;
}

class Delete : public ::testing::TestWithParam<DeleteCase> {};

// Since positions refer to the original order, {4, 2} and {2, 4} remove the same entries. Cursor
// rows: deleting {1, 2} with the cursor on 4 leaves it at 2 on the same entry; deleting the entry
// under the cursor at 3 leaves 3 on the next entry, at 5 it goes to the new last, 4; deleting all
// gives 0.
TEST_P(Delete, RemovesTheGivenPositionsOfTheOriginalOrder) {
  const auto& c = GetParam();
  auto texts = CollectionOf({u"1", u"2", u"3", u"4", u"5"});
  texts.MoveTo(c.Cursor);
  texts.DeleteAt(c.Positions);
  EXPECT_EQ(TitlesOf(texts), c.After);
  EXPECT_EQ(texts.CurrentPosition(), c.CursorAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, Delete,
                         ::testing::Values(DeleteCase{{2, 4}, 1, {u"1", u"3", u"5"}, 1},
                                           DeleteCase{{4, 2}, 5, {u"1", u"3", u"5"}, 3},
                                           DeleteCase{{2, 2, 4}, 1, {u"1", u"3", u"5"}, 1},
                                           DeleteCase{
                                               {0, 6, -1}, 2, {u"1", u"2", u"3", u"4", u"5"}, 2},
                                           DeleteCase{{3}, 3, {u"1", u"2", u"4", u"5"}, 3},
                                           DeleteCase{{5}, 5, {u"1", u"2", u"3", u"4"}, 4},
                                           DeleteCase{{1, 2}, 4, {u"3", u"4", u"5"}, 2},
                                           DeleteCase{{1, 2, 3, 4, 5}, 3, {}, 0}),
                         test::PrintedCaseName());

TEST(TextCollection, SortsTheExampleUnderTheCLocaleAndKeepsTheCursorOnItsEntry) {
  // The expected order below is the one under the C locale, so the locale is set before sorting.
  std::setlocale(LC_ALL, "C");
  auto texts = CollectionOf({u"apple", u"Banana", u"banana", u"10 songs", u"2 songs", u"-intro"});
  texts.MoveTo(2);  // "Banana"
  // The cursor stood on "Banana" at 2; after the sort it must still be on that entry, now at 6.
  texts.SortByTitle(SortDirection::Ascending);
  const Titles ascending = {u"-intro", u"10 songs", u"2 songs", u"apple", u"banana", u"Banana"};
  EXPECT_EQ(TitlesOf(texts), ascending);
  EXPECT_EQ(texts.EntryAt(), (TextEntry{u"Banana", u"body of Banana"}));

  texts.SortByTitle(SortDirection::Descending);
  // Descending must be the exact reverse of ascending, equal titles included.
  EXPECT_EQ(TitlesOf(texts), Titles(ascending.rbegin(), ascending.rend()));
  EXPECT_EQ(texts.Ordering(), SortDirection::Descending);
}

TEST(TextCollection, SortedOrderIsWhatTheNextSaveWrites) {
  TempDir dir;
  auto texts = CollectionOf({u"b", u"c", u"a"});
  texts.SortByTitle(SortDirection::Ascending);
  texts.SaveCollection(dir.Path() / "texts.dat");
  TextCollection reopened;
  reopened.OpenCollection(dir.Path() / "texts.dat");
  // The save wrote the sorted order, not the order of insertion.
  EXPECT_EQ(TitlesOf(reopened), (Titles{u"a", u"b", u"c"}));
  EXPECT_EQ(reopened.Ordering(), std::nullopt);  // an ordering lives for one run
}

// The shown entry is followed through every change of order, wherever the cursor goes,
// and its place in the file stays that of the last read or write.
TEST(TextCollection, FollowsTheShownEntryAndKnowsItsPlaceInTheFile) {
  TempDir dir;
  const auto path = dir.Path() / "texts.dat";
  // CollectionOf inserts in reverse, so the file holds Charlie, Bravo, Alpha, Delta in that order.
  CollectionOf({u"Charlie", u"Bravo", u"Alpha", u"Delta"}).SaveCollection(path);
  TextCollection texts;
  texts.OpenCollection(path);
  // Reads the title at ShownPosition each time, so every check sees where the shown entry is after
  // the last change.
  const auto shown_title = [&] { return texts.EntryAt(texts.ShownPosition()).Title; };
  texts.MoveTo(2);  // "Bravo", second in the file
  // MarkShown records the entry under the cursor, Bravo, as the shown one; later cursor moves do
  // not change it.
  texts.MarkShown();
  texts.MoveTo(4);  // the cursor goes elsewhere; the shown entry does not

  texts.SortByTitle(SortDirection::Descending);  // Delta Charlie Bravo Alpha
  // In Delta, Charlie, Bravo, Alpha the shown Bravo is third, while StoredPosition still gives its
  // place in the file, 2.
  EXPECT_EQ(texts.ShownPosition(), 3);
  EXPECT_EQ(shown_title(), u"Bravo");
  EXPECT_EQ(texts.StoredPosition(texts.ShownPosition()), 2);  // a sort writes nothing

  texts.InsertEntry(u"Echo", u"new");  // sorted in first, not in the file yet
  EXPECT_EQ(shown_title(), u"Bravo");
  // The new Echo has no place in the file yet, so StoredPosition gives 0.
  EXPECT_EQ(texts.StoredPosition(1), 0);
  // Before the delete the order is Echo, Delta, Charlie, Bravo, Alpha; removing positions 1 and 2
  // leaves Bravo at 2, still 2 in the file.
  texts.DeleteAt({1, 2});  // Echo and Delta
  EXPECT_EQ(texts.ShownPosition(), 2);
  EXPECT_EQ(texts.StoredPosition(2), 2);

  texts.MoveTo(1);  // "Charlie", renamed to sort after Bravo
  // Renamed Able, the entry sorts last in descending order, so Bravo, Alpha, Able puts the shown
  // Bravo at 1.
  texts.UpdateCurrent(u"Able", u"renamed");
  EXPECT_EQ(TitlesOf(texts), (Titles{u"Bravo", u"Alpha", u"Able"}));
  EXPECT_EQ(texts.ShownPosition(), 1);

  texts.SaveCollection(path);  // the file's order is the collection's now
  // After a save, every entry's stored position equals its position in the collection.
  EXPECT_EQ(texts.StoredPosition(1), 1);
  EXPECT_EQ(texts.StoredPosition(3), 3);
  texts.DeleteAt({1});
  // Deleting the shown entry makes ShownPosition 0, and StoredPosition(0) is 0 too.
  EXPECT_EQ(texts.ShownPosition(), 0);  // the shown entry went
  EXPECT_EQ(texts.StoredPosition(0), 0);
}

TEST(TextCollection, UsesTheComparisonItIsGiven) {
  // Longest title first: proves the order comes from the function object.
  TextCollection texts([](std::u16string_view a, std::u16string_view b) {
    // A negative result puts a first: for "ccc" and "a" it gives 1 - 3 = -2, so the longer title
    // sorts earlier.
    return static_cast<int>(b.size()) - static_cast<int>(a.size());
  });
  // Inserted with no ordering, each goes first, giving ccc, a, bb before the sort.
  for (const auto* title : {u"bb", u"a", u"ccc"}) texts.InsertEntry(title, u"");
  texts.SortByTitle(SortDirection::Ascending);
  EXPECT_EQ(TitlesOf(texts), (Titles{u"ccc", u"bb", u"a"}));
}

struct MatchCase {
  std::u16string Filter;
  std::u16string Title;
  bool Matches;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
  *os << Narrow(c.Filter) << " in " << Narrow(c.Title);
}

class Filter : public ::testing::TestWithParam<MatchCase> {};

// TitleMatches is static and needs no collection. The rows show a match anywhere in the title,
// case folded for ASCII letters only (so "é" does not match "É"); an empty filter matches nothing,
// and spaces and punctuation must match exactly.
TEST_P(Filter, FoldsOnlyAsciiLetters) {
  const auto& c = GetParam();
  EXPECT_EQ(TextCollection::TitleMatches(c.Filter, c.Title), c.Matches);
}

INSTANTIATE_TEST_SUITE_P(Cases, Filter,
                         ::testing::Values(MatchCase{u"ANN", u"Annabel Lee", true},
                                           MatchCase{u"ANN", u"joanna", true},
                                           MatchCase{u"lee", u"Annabel Lee", true},
                                           MatchCase{u"\u00E9", u"\u00C9mile", false},
                                           MatchCase{u"\u00E9", u"Ren\u00E9e", true},
                                           MatchCase{u"", u"anything", false},
                                           MatchCase{u"annabel lee!", u"Annabel Lee", false},
                                           MatchCase{u"a b", u"ab", false}),
                         test::PrintedCaseName());

// Reads the file again on each call, so every row gets its own copy to cut.
std::vector<std::uint8_t> DefaultBytes() { return ReadBytes(VERSETTA_DEFAULT_TEXTS_DAT); }

// Fields are added in the order given, which sets their column indexes.
Table TableWithFields(std::vector<std::pair<std::string, FieldType>> fields) {
  Table table;
  for (auto& [name, type] : fields) table.AddField(name, type);
  return table;
}

// Name is used as the case name as it stands; Kept lists the entries expected to survive, and
// Error the exact message expected.
struct DamageCase {
  const char* Name;
  std::vector<std::uint8_t> Bytes;
  Titles Kept;
  std::string Error;
};

class DamagedFile : public ::testing::TestWithParam<DamageCase> {};

// After a damaged open, inserting and saving to a second file must give a file that reads back
// with every kept entry plus the new one.
TEST_P(DamagedFile, KeepsTheWholeEntriesReadBeforeTheDamage) {
  const auto& c = GetParam();
  TempDir dir;
  WriteBytes(dir.Path() / "texts.dat", c.Bytes);
  TextCollection texts;
  const auto opened = texts.OpenCollection(dir.Path() / "texts.dat");
  EXPECT_EQ(opened.State, CollectionOpenResult::Status::Damaged);
  EXPECT_EQ(opened.Error, c.Error);
  EXPECT_EQ(TitlesOf(texts), c.Kept);
  // Whatever was read, the collection goes on working.
  texts.InsertEntry(u"new", u"text");
  texts.SaveCollection(dir.Path() / "again.dat");
  TextCollection reopened;
  EXPECT_EQ(reopened.OpenCollection(dir.Path() / "again.dat").State,
            CollectionOpenResult::Status::Read);
  EXPECT_EQ(reopened.EntryCount(), static_cast<std::int32_t>(c.Kept.size()) + 1);
}

// Drops the last `drop` bytes; drop must not exceed the size, since the unsigned subtraction would
// wrap.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t drop) {
  bytes.resize(bytes.size() - drop);
  return bytes;
}

std::vector<std::uint8_t> Encoded(const Table& table) { return TableFile::Encode(table); }

// Appends one record whose two values match the two fields, in order.
Table OneRecord(Table table, FieldValue first, FieldValue second) {
  table.Records().Append({std::move(first), std::move(second)});
  return table;
}

// Cutting 10 bytes from the end keeps the first entry whole; cutting size - 20 keeps only the
// first 20 bytes, so no entry is read. Files whose fields lack a title field, or whose title is an
// integer, fail with a field error rather than a read error.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    ::testing::Values(
        DamageCase{
            "CutInsideTheSecondBody", Cut(DefaultBytes(), 10), {u"Annabel Lee"}, kStreamReadError},
        DamageCase{"CutInsideTheHeader",
                   Cut(DefaultBytes(), DefaultBytes().size() - 20),
                   {},
                   kStreamReadError},
        DamageCase{"Empty", {}, {}, kStreamReadError},
        DamageCase{"NoFieldsAndAHugeRecordCount",
                   {0, 0, 0, 0, 0, 0x3D, 0, 0x5D},
                   {},
                   "Field 'title' not found"},
        DamageCase{"Xml", {'<', '?', 'x', 'm', 'l', ' ', '?', '>'}, {}, kXmlNotSupported},
        DamageCase{"NoTitleField",
                   Encoded(OneRecord(TableWithFields({{"name", FieldType::Memo},
                                                      {"text", FieldType::Memo}}),
                                     std::string("x"), std::string("y"))),
                   {},
                   "Field 'title' not found"},
        DamageCase{"TitleIsAnInteger",
                   Encoded(OneRecord(TableWithFields({{"title", FieldType::Integer},
                                                      {"text", FieldType::Memo}}),
                                     std::int32_t{7}, std::string("y"))),
                   {},
                   kFieldTypeNotSupported}),
    [](const auto& row) { return std::string(row.param.Name); });

// The fields are written as text, extra, title, so the title is column 2 and the extra integer
// column 1.
TEST(TextCollection, FieldsInAnotherOrderAndExtraFieldsSurviveASave) {
  TempDir dir;
  auto table = TableWithFields(
      {{"text", FieldType::Memo}, {"extra", FieldType::Integer}, {"title", FieldType::Memo}});
  table.Records().Append({Utf8Codec::Encode(u"body"), std::int32_t{42}, Utf8Codec::Encode(u"Old")});
  TableFile::Save(table, dir.Path() / "texts.dat");

  TextCollection texts;
  EXPECT_EQ(texts.OpenCollection(dir.Path() / "texts.dat").State,
            CollectionOpenResult::Status::Read);
  // Entries are found by field name, not by position, so the reversed field order still reads
  // correctly.
  EXPECT_EQ(texts.EntryAt(), (TextEntry{u"Old", u"body"}));
  texts.InsertEntry(u"New", u"fresh");
  texts.SaveCollection(dir.Path() / "texts.dat");

  Table saved;
  TableFile::Load(saved, dir.Path() / "texts.dat");
  // The save must keep all three fields, the extra one still at index 1.
  ASSERT_EQ(saved.Fields().size(), 3u);
  EXPECT_EQ(saved.Fields()[1].Name, "extra");
  ASSERT_EQ(saved.Records().Size(), 2u);
  // The new record is row 0 because an insert with no ordering goes first; the old record moves to
  // row 1 and keeps its 42.
  EXPECT_EQ(saved.Records().Value(0, 2), FieldValue(Utf8Codec::Encode(u"New")));
  EXPECT_EQ(saved.Records().Value(1, 1), FieldValue(std::int32_t{42}));
}

TEST(TextCollection, FailedSaveThrowsItsMessageAndKeepsTheChangeInMemory) {
  TempDir dir;
  auto texts = CollectionOf({u"a"});
  texts.InsertEntry(u"b", u"kept");
  try {
    // The folder does not exist, so the save must throw a StorageError instead of returning.
    texts.SaveCollection(dir.Path() / "no such folder" / "texts.dat");
    FAIL() << "the save should fail";
  } catch (const StorageError& error) {
    // rfind(..., 0) == 0 checks only that the message starts with the given prefix.
    EXPECT_EQ(std::string(error.what()).rfind("Cannot create file \"", 0), 0u) << error.what();
  }
  // The failed save leaves memory unchanged: b, inserted first, is still before a.
  EXPECT_EQ(TitlesOf(texts), (Titles{u"b", u"a"}));
  texts.SaveCollection(dir.Path() / "texts.dat");  // the change is still there to save
  TextCollection reopened;
  reopened.OpenCollection(dir.Path() / "texts.dat");
  EXPECT_EQ(reopened.EntryAt(), (TextEntry{u"b", u"kept"}));
}

}  // namespace
}  // namespace versetta
