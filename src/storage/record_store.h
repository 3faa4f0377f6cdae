// The records of a table, packed. Every record's values are encoded one after
// another in one shared buffer, and a record is the place where its encoding starts:
// four bytes per record and about as many bytes per value as the file spends on it.
// Every record of nulls shares one encoding, so such a record costs its place only.
//
// A value is a header, a variable-length number, and what follows it:
//   0 null · 1 an Integer (4 bytes follow) · 2 false · 3 true · 4 + n a Memo of n bytes.
// Replaced and erased encodings stay in the buffer until they outweigh the live ones,
// then the buffer is packed again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace versetta {

// std::monostate is null. A Memo holds its stored bytes as they are.
using FieldValue = std::variant<std::monostate, std::int32_t, bool, std::string>;
// One value per field, in field order; a value past the end of a record is null.
using Record = std::vector<FieldValue>;
// A value that refers to its bytes rather than holding them: what a file's record
// is stored from without copying its texts twice.
using ValueView = std::variant<std::monostate, std::int32_t, bool, std::string_view>;

class RecordStore {
 public:
  explicit RecordStore(std::size_t fields = 0) { Clear(fields); }

  // Drops every record; records have `fields` values from now on.
  void Clear(std::size_t fields);
  // Every record gains a null value at its end.
  void AddField();

  std::size_t Size() const { return starts_.size(); }
  // One value per field. Values of `record` past the field count are dropped, missing
  // ones are null.
  Record Get(std::size_t index) const;
  FieldValue Value(std::size_t index, std::size_t field) const;
  // The record's values as views into the store, valid until the next change.
  std::vector<ValueView> Views(std::size_t index) const;
  // The same into `views`, which keeps its room from one record to the next.
  void Views(std::size_t index, std::vector<ValueView>& views) const;
  void Set(std::size_t index, const Record& record);
  void SetValue(std::size_t index, std::size_t field, FieldValue value);
  void Insert(std::size_t index, const Record& record);
  void Append(const Record& record) { Insert(Size(), record); }
  // `values` must not view into this store.
  void AppendViews(std::span<const ValueView> values);
  void Erase(std::size_t index);
  void Swap(std::size_t a, std::size_t b) { std::swap(starts_[a], starts_[b]); }
  // Puts the records in the order `order` gives: the record at order[i] goes to i.
  // `order` holds every index once.
  void Reorder(std::span<const std::size_t> order);

  // Room for `records` more records whose encodings take `bytes` in all, so that a
  // table read from a file is allocated once, at its exact size.
  void Reserve(std::size_t records, std::size_t bytes);
  // The bytes Append would add to the buffer for this record.
  std::size_t EncodedSize(std::span<const ValueView> values) const;
  // Bytes held for the records, buffer and places, as allocated.
  std::size_t HeldBytes() const;

 private:
  // Where the encoding of the record at `start` ends.
  std::size_t EncodingEnd(std::size_t start) const;
  // Appends the encoding of `values` (or finds the shared one) and returns its start.
  std::uint32_t Store(std::span<const ValueView> values);
  void Discard(std::uint32_t start);
  void PackIfWasteful();
  void Pack();
  // Writes the live encodings into a new buffer, each followed by `added_nulls` nulls.
  void Rewrite(std::size_t added_nulls);

  std::size_t fields_ = 0;
  // The buffer opens with the shared record of nulls, at start 0.
  std::vector<std::uint8_t> bytes_;
  std::vector<std::uint32_t> starts_;
  std::size_t wasted_ = 0;
};

}  // namespace versetta
