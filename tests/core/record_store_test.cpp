/*
 * Tests RecordStore against plain values. Every sample record reads back whole and field by field
 * after Append. Records shorter than the field count are padded with null FieldValues, and longer
 * ones are cut. A run of Insert, Set, SetValue, Erase, Swap, Reorder and AddField must match the
 * same edits made on a std::vector<Record>. A million all-null records must stay within four bytes
 * each, and rewriting one large text many times must keep HeldBytes bounded.
 */
#include "storage/record_store.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace versetta {
namespace {

std::string Memo(std::size_t length, char fill) { return std::string(length, fill); }

// Every kind of value, and memo lengths on both sides of each width of the header.
std::vector<Record> Samples() {
  std::vector<Record> records;
  for (const std::size_t length : {0u, 1u, 123u, 124u, 125u, 16379u, 16380u, 16381u, 70000u}) {
    // The fill letter follows the length, so records of different lengths differ in content too.
    // For example, length 123 gives 123 % 26 = 19, which is 't'.
    records.push_back({Memo(length, 'a' + static_cast<char>(length % 26)), std::int32_t{-7}, true});
  }
  records.push_back({FieldValue(), std::int32_t{0x7FFFFFFF}, false});
  // The explicit length of 3 keeps the embedded NUL and the bytes after it, which the literal
  // alone would cut off at the NUL.
  records.push_back({std::string("\0\x80\xFF", 3), FieldValue(), FieldValue()});
  records.push_back({FieldValue(), FieldValue(), FieldValue()});
  return records;
}

TEST(RecordStore, EveryValueReadsBackAsStored) {
  RecordStore store(3);
  const auto samples = Samples();
  for (const auto& record : samples) store.Append(record);
  ASSERT_EQ(store.Size(), samples.size());
  for (std::size_t r = 0; r < samples.size(); ++r) {
    EXPECT_EQ(store.Get(r), samples[r]) << "record " << r;
    // Value(r, f) is checked against indexing the Record, so each field is also compared on its
    // own, not only the whole record.
    for (std::size_t f = 0; f < 3; ++f) EXPECT_EQ(store.Value(r, f), samples[r][f]);
  }
}

TEST(RecordStore, ShortRecordsAreFilledWithNullsAndLongOnesCut) {
  RecordStore store(2);
  store.Append({std::string("only")});
  store.Append({std::int32_t{1}, std::int32_t{2}, std::int32_t{3}});
  EXPECT_EQ(store.Get(0), (Record{std::string("only"), FieldValue()}));
  EXPECT_EQ(store.Get(1), (Record{std::int32_t{1}, std::int32_t{2}}));
}

// The same edits on the store and on a plain vector of records must agree, also once
// the replaced encodings have been packed away.
TEST(RecordStore, EditsAgreeWithAPlainVectorThroughPacking) {
  RecordStore store(3);
  std::vector<Record> plain;
  const auto samples = Samples();
  auto check = [&] {
    ASSERT_EQ(store.Size(), plain.size());
    for (std::size_t r = 0; r < plain.size(); ++r) ASSERT_EQ(store.Get(r), plain[r]) << r;
  };
  for (int round = 0; round < 60; ++round) {
    // Twelve samples in all (nine memo lengths plus three), reused in turn.
    const Record& sample = samples[static_cast<std::size_t>(round) % samples.size()];
    store.Insert(0, sample);
    plain.insert(plain.begin(), sample);
    const std::size_t middle = plain.size() / 2;
    // A different stride picks the replacement, so the middle record is usually set to a sample
    // other than the one just inserted: round 0 takes sample 3, round 1 takes sample 10.
    const Record& other = samples[static_cast<std::size_t>(round * 7 + 3) % samples.size()];
    store.Set(middle, other);
    plain[middle] = other;
    store.SetValue(0, 1, std::int32_t{round});
    plain[0][1] = std::int32_t{round};
    // Erasing only when more than one record remains keeps the Swap below in range. Round 0 never
    // erases, so 19 of the 60 rounds erase and 41 records remain.
    if (round % 3 == 0 && plain.size() > 1) {
      store.Erase(plain.size() - 1);
      plain.pop_back();
    }
    // With a single record this swaps a record with itself.
    store.Swap(0, plain.size() - 1);
    std::swap(plain[0], plain[plain.size() - 1]);
  }
  check();

  std::vector<std::size_t> order(plain.size());
  // Filling through reverse iterators gives {40, ..., 0}. A reversal is its own inverse, so the
  // store must come out reversed whichever way Reorder reads the permutation.
  std::iota(order.rbegin(), order.rend(), std::size_t{0});
  store.Reorder(order);
  std::reverse(plain.begin(), plain.end());
  check();

  store.AddField();
  // A default FieldValue is the null, which is what AddField must give every existing record.
  for (auto& record : plain) record.emplace_back();
  check();
  // Field 3 exists only since AddField; writing it checks that the widened store can take values.
  store.SetValue(2, 3, std::string("new field"));
  plain[2][3] = std::string("new field");
  check();
}

TEST(RecordStore, RecordsOfNullsCostTheirPlaceOnly) {
  RecordStore store(2);
  constexpr std::size_t kRecords = 1'000'000;
  store.Reserve(kRecords, 0);
  for (std::size_t r = 0; r < kRecords; ++r) store.Append(Record{});
  // At most four bytes per null record, plus a fixed 64.
  EXPECT_LE(store.HeldBytes(), kRecords * 4 + 64);
  EXPECT_EQ(store.Get(kRecords - 1), (Record{FieldValue(), FieldValue()}));
}

TEST(RecordStore, ReplacedTextsDoNotPileUp) {
  RecordStore store(1);
  store.Append({std::string("first")});
  // Each Set replaces a 100,000-byte text, 200 times over.
  for (int edit = 0; edit < 200; ++edit) store.Set(0, {Memo(100'000, 'x')});
  // Without packing this would hold 20 MB of dead texts.
  EXPECT_LE(store.HeldBytes(), 8u << 20);
  EXPECT_EQ(store.Get(0), (Record{Memo(100'000, 'x')}));
}

}  // namespace
}  // namespace versetta
