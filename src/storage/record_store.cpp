/*
 * Keeps a table's records as encodings placed one after another in bytes_, with starts_ holding
 * each record's 32-bit offset. Offset 0 is the shared all-null record: fields_ zero bytes at the
 * head of the buffer, each one a null header. Values have no fixed offsets, so every reader walks
 * a record field by field with TakeNumber and SkipValue. Store appends encodings. Set and Erase
 * count the dead bytes in wasted_ through Discard, and PackIfWasteful then has Rewrite copy the
 * live encodings into a fresh buffer and renumber starts_.
 */
#include "storage/record_store.h"

#include <algorithm>
#include <limits>
#include <new>
#include <type_traits>

namespace versetta {
namespace {

// Any header at or above kMemo is a memo whose length is the header minus kMemo, so a 3-byte memo
// has header 7.
constexpr std::uint64_t kNull = 0;
constexpr std::uint64_t kInteger = 1;
constexpr std::uint64_t kFalse = 2;
constexpr std::uint64_t kTrue = 3;
constexpr std::uint64_t kMemo = 4;  // plus the memo's length

// Packing the buffer is worth its pass once this much of it is dead.
constexpr std::size_t kLeastWasteToPack = std::size_t{1} << 20;

// One byte per started group of seven bits, matching PutNumber: 300 shifts once to 2, giving size
// 2.
std::size_t NumberSize(std::uint64_t number) {
  std::size_t size = 1;
  while (number >= 0x80) {
    number >>= 7;
    ++size;
  }
  return size;
}

// Writes the low seven bits first and sets the high bit on every byte but the last; 300 (0x12C)
// becomes 0xAC then 0x02.
void PutNumber(std::vector<std::uint8_t>& out, std::uint64_t number) {
  while (number >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(number | 0x80));
    number >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(number));
}

// Reverses PutNumber and leaves `at` just past the number: 0xAC 0x02 gives 0x2C + (2 << 7) = 300.
std::uint64_t TakeNumber(const std::uint8_t*& at) {
  std::uint64_t number = 0;
  for (int shift = 0;; shift += 7) {
    const std::uint8_t byte = *at++;
    number |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return number;
  }
}

std::uint64_t HeaderOf(const ValueView& value) {
  if (std::holds_alternative<std::int32_t>(value)) return kInteger;
  if (const auto* v = std::get_if<bool>(&value)) return *v ? kTrue : kFalse;
  if (const auto* v = std::get_if<std::string_view>(&value)) return kMemo + v->size();
  return kNull;
}

// Matches what Store writes: an integer takes 1 + 4 bytes, null and booleans take 1, and a
// 200-byte memo takes 2 + 200 because its header 204 needs two bytes.
std::size_t ValueSize(const ValueView& value) {
  const std::uint64_t header = HeaderOf(value);
  if (header == kInteger) return 1 + 4;
  if (header >= kMemo) return NumberSize(header) + (header - kMemo);
  return 1;
}

// Skips one value and returns its header.
std::uint64_t SkipValue(const std::uint8_t*& at) {
  const std::uint64_t header = TakeNumber(at);
  if (header == kInteger) at += 4;
  if (header >= kMemo) at += header - kMemo;
  return header;
}

// `at` is taken by value, so callers follow this with SkipValue to move past the value. A memo
// view points into the buffer and lasts only until the buffer changes.
ValueView ReadValue(const std::uint8_t* at) {
  const std::uint64_t header = TakeNumber(at);
  switch (header) {
    case kNull:
      return {};
    case kInteger: {
      std::uint32_t bits = 0;
      // Assembles the four little-endian bytes that Store wrote, highest byte first.
      for (int i = 3; i >= 0; --i) bits = (bits << 8) | at[i];
      return static_cast<std::int32_t>(bits);
    }
    case kFalse:
      return false;
    case kTrue:
      return true;
    default:
      return std::string_view(reinterpret_cast<const char*>(at), header - kMemo);
  }
}

FieldValue Owned(const ValueView& value) {
  return std::visit(
      [](const auto& v) -> FieldValue {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string_view>) {
          return std::string(v);
        } else {
          return v;
        }
      },
      value);
}

// The views point into `record`'s strings, so `record` must outlive them.
std::vector<ValueView> ViewsOf(const Record& record) {
  std::vector<ValueView> views;
  views.reserve(record.size());
  for (const auto& value : record) {
    std::visit(
        [&](const auto& v) {
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
            views.emplace_back(std::string_view(v));
          } else {
            views.emplace_back(v);
          }
        },
        value);
  }
  return views;
}

}  // namespace

// Dropping starts_ leaves no encoding live besides the null record, so wasted_ restarts at zero.
void RecordStore::Clear(std::size_t fields) {
  fields_ = fields;
  bytes_.assign(fields_, 0);  // the shared record of nulls
  bytes_.shrink_to_fit();
  starts_.clear();
  starts_.shrink_to_fit();
  wasted_ = 0;
}

// No length is stored, so the end is found by skipping fields_ values.
std::size_t RecordStore::EncodingEnd(std::size_t start) const {
  const std::uint8_t* at = bytes_.data() + start;
  for (std::size_t f = 0; f < fields_; ++f) SkipValue(at);
  return static_cast<std::size_t>(at - bytes_.data());
}

void RecordStore::AddField() {
  if (starts_.empty()) {
    // With no records, only the shared null record has to grow by one null header.
    bytes_.resize(fields_ + 1, 0);  // the shared record of nulls only
    wasted_ = 0;
  } else {
    // Rewrite runs before fields_ grows because its EncodingEnd must walk the old field count.
    Rewrite(1);
  }
  ++fields_;
}

void RecordStore::Views(std::size_t index, std::vector<ValueView>& views) const {
  views.assign(fields_, ValueView());
  const std::uint32_t start = starts_[index];
  // Start 0 is the shared null record; the assign above already made every value null.
  if (start == 0) return;
  const std::uint8_t* at = bytes_.data() + start;
  for (auto& view : views) {
    view = ReadValue(at);
    SkipValue(at);
  }
}

std::vector<ValueView> RecordStore::Views(std::size_t index) const {
  std::vector<ValueView> views;
  Views(index, views);
  return views;
}

Record RecordStore::Get(std::size_t index) const {
  Record record(fields_);
  const std::uint32_t start = starts_[index];
  if (start == 0) return record;
  const std::uint8_t* at = bytes_.data() + start;
  for (auto& value : record) {
    value = Owned(ReadValue(at));
    SkipValue(at);
  }
  return record;
}

FieldValue RecordStore::Value(std::size_t index, std::size_t field) const {
  const std::uint32_t start = starts_[index];
  // A field past the count reads as null instead of failing.
  if (start == 0 || field >= fields_) return {};
  const std::uint8_t* at = bytes_.data() + start;
  for (std::size_t f = 0; f < field; ++f) SkipValue(at);
  return Owned(ReadValue(at));
}

// Returns 0 when every value within the field count is null, because such a record uses the shared
// encoding. Values past fields_ are ignored, and each missing field costs one null byte: with 3
// fields and {Integer 5}, the size is 2 + 5 = 7.
std::size_t RecordStore::EncodedSize(std::span<const ValueView> values) const {
  const std::size_t count = std::min(values.size(), fields_);
  const auto first = values.first(count);
  if (std::all_of(first.begin(), first.end(),
                  [](const ValueView& v) { return HeaderOf(v) == kNull; })) {
    return 0;
  }
  std::size_t size = fields_ - count;  // the missing values are nulls
  for (const auto& value : first) size += ValueSize(value);
  return size;
}

std::uint32_t RecordStore::Store(std::span<const ValueView> values) {
  const std::size_t size = EncodedSize(values);
  if (size == 0) return 0;
  constexpr std::size_t kMaxBuffer = std::numeric_limits<std::uint32_t>::max();
  // Starts are four bytes wide: past 4 GiB the dead encodings have to go first.
  if (bytes_.size() + size > kMaxBuffer && wasted_ > 0) Pack();
  // Still too large after packing: starts_ could not address the new encoding.
  if (bytes_.size() + size > kMaxBuffer) throw std::bad_alloc();
  const auto start = static_cast<std::uint32_t>(bytes_.size());
  for (std::size_t f = 0; f < fields_; ++f) {
    static const ValueView kNullView;
    // Values past values.size() are written as nulls. The loop stops at fields_, so extra values
    // are never written.
    const ValueView& value = f < values.size() ? values[f] : kNullView;
    const std::uint64_t header = HeaderOf(value);
    PutNumber(bytes_, header);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
      const auto bits = static_cast<std::uint32_t>(*number);
      for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    } else if (const auto* memo = std::get_if<std::string_view>(&value)) {
      bytes_.insert(bytes_.end(), memo->begin(), memo->end());
    }
  }
  return start;
}

// The shared record is never removed, so it never counts as waste.
void RecordStore::Discard(std::uint32_t start) {
  if (start != 0) wasted_ += EncodingEnd(start) - start;
}

void RecordStore::PackIfWasteful() {
  // Packs only when at least 1 MiB is dead and the dead bytes are at least the live ones: a 3 MiB
  // buffer packs with 1.5 MiB wasted but not with 1.2 MiB.
  if (wasted_ >= kLeastWasteToPack && wasted_ >= bytes_.size() - wasted_) Pack();
}

void RecordStore::Pack() { Rewrite(0); }

void RecordStore::Rewrite(std::size_t added_nulls) {
  // The new buffer opens with a null record of the widened field count. Shared starts stay 0
  // because the loop skips them.
  std::vector<std::uint8_t> packed(fields_ + added_nulls, 0);
  packed.reserve(bytes_.size() - wasted_ + starts_.size() * added_nulls);
  for (auto& start : starts_) {
    if (start == 0) continue;
    const std::size_t end = EncodingEnd(start);
    // Taken before the copy, this is where the encoding begins in the new buffer.
    const auto from = static_cast<std::uint32_t>(packed.size());
    packed.insert(packed.end(), bytes_.begin() + start, bytes_.begin() + end);
    packed.insert(packed.end(), added_nulls, 0);
    start = from;
  }
  bytes_ = std::move(packed);
  wasted_ = 0;
}

void RecordStore::Set(std::size_t index, const Record& record) {
  Discard(starts_[index]);
  // Zeroed before Store, so that a Pack inside Store drops the discarded encoding rather than
  // copying it. If Store throws, the record reads as all nulls.
  starts_[index] = 0;
  starts_[index] = Store(ViewsOf(record));
  PackIfWasteful();
}

// Rebuilds and restores the whole record; a field past the count leaves it unchanged.
void RecordStore::SetValue(std::size_t index, std::size_t field, FieldValue value) {
  Record record = Get(index);
  if (field >= record.size()) return;
  record[field] = std::move(value);
  Set(index, record);
}

void RecordStore::Insert(std::size_t index, const Record& record) {
  // Stored before starts_ grows; no waste is created, so no pack check follows.
  const std::uint32_t start = Store(ViewsOf(record));
  starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(index), start);
}

void RecordStore::AppendViews(std::span<const ValueView> values) {
  // Store appends to bytes_ and may repack it, which would move any bytes these views pointed
  // into.
  starts_.push_back(Store(values));
}

void RecordStore::Erase(std::size_t index) {
  Discard(starts_[index]);
  starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(index));
  PackIfWasteful();
}

void RecordStore::Reorder(std::span<const std::size_t> order) {
  std::vector<std::uint32_t> reordered;
  reordered.reserve(starts_.size());
  // Only offsets move: order {2, 0, 1} turns starts {a, b, c} into {c, a, b}.
  for (const std::size_t from : order) reordered.push_back(starts_[from]);
  starts_ = std::move(reordered);
}

void RecordStore::Reserve(std::size_t records, std::size_t bytes) {
  starts_.reserve(starts_.size() + records);
  bytes_.reserve(bytes_.size() + bytes);
}

std::size_t RecordStore::HeldBytes() const {
  // Counts capacity, so spare room and dead encodings are included.
  return bytes_.capacity() + starts_.capacity() * sizeof(std::uint32_t);
}

}  // namespace versetta
