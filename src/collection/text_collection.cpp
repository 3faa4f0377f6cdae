/*
 * Keeps the collection in one Table with two memo fields and tracks 1-based positions on top of
 * it: cursor_, shown_ and stored_. Every change of order first calls SpellOutStoredPositions.
 * stored_ is then either empty (file order) or holds one value per entry, and it moves with the
 * records through SwapEntries or Reorder, as shown_ does. While ordering_ is set, inserts and
 * updates call Settle.
 */
#include "collection/text_collection.h"

#include <algorithm>
#include <new>
#include <numeric>
#include <utility>

#include "storage/ascii_case.h"
#include "storage/storage_error.h"
#include "storage/utf8_codec.h"

namespace versetta {
namespace {

constexpr const char* kTitleField = "title";
constexpr const char* kTextField = "text";

// Why a loaded table cannot serve as the collection, or empty when it can.
std::string LayoutProblem(const Table& table) {
  // Both fields must exist and hold memo values; the first field that fails gives the message.
  for (const char* name : {kTitleField, kTextField}) {
    // what() is copied into the returned string while the temporary error still lives.
    if (!table.HasField(name)) return FieldNotFound(name).what();
    if (table.Fields()[table.FieldIndex(name)].Type != FieldType::Memo) {
      return kFieldTypeNotSupported;
    }
  }
  return {};
}

}  // namespace

// Reset gives even an unopened collection its two fields, so inserts work before any file is read.
TextCollection::TextCollection(TitleCompare compare) : compare_(std::move(compare)) { Reset(); }

void TextCollection::Reset() {
  table_.Clear();
  table_.AddField(kTitleField, FieldType::Memo);
  table_.AddField(kTextField, FieldType::Memo);
  title_field_ = 0;
  text_field_ = 1;
  cursor_ = 0;
  shown_ = 0;
  stored_.clear();
  ordering_.reset();
}

CollectionOpenResult TextCollection::OpenCollection(const std::filesystem::path& path) {
  using Status = CollectionOpenResult::Status;
  // Reset comes first, so every early return below leaves an empty collection with no ordering.
  Reset();
  // A refusal recorded for an earlier file must not carry over to this open.
  unreadable_path_.clear();
  unreadable_error_.clear();
  auto unreadable = [&](std::string error) {
    unreadable_path_ = path;
    unreadable_error_ = error;
    return CollectionOpenResult{Status::Unreadable, std::move(error)};
  };

  std::error_code error;
  const auto kind = std::filesystem::status(path, error).type();
  // The kind is checked before the error, so a missing file reports Missing rather than
  // Unreadable.
  if (kind == std::filesystem::file_type::not_found) return {Status::Missing, {}};
  if (error) return unreadable(CannotOpenFile(path.string(), error.message()).what());

  CollectionOpenResult result{Status::Read, {}};
  Table loaded;
  try {
    TableFile::Load(loaded, path);
  } catch (const FileTooLargeError& failure) {
    // TooLarge records no unreadable path, so a later save may write over this file.
    return {Status::TooLarge, failure.what()};
  } catch (const UnreadableFileError& failure) {
    return unreadable(failure.what());
  } catch (const StorageError& failure) {
    // The table holds the whole entries read before the damage.
    result = {Status::Damaged, failure.what()};
  } catch (const std::bad_alloc&) {
    return {Status::TooLarge, kOutOfMemory};
  }

  if (auto problem = LayoutProblem(loaded); !problem.empty()) {
    // A damaged load keeps its own error; only a clean read reports the layout problem.
    if (result.State != Status::Damaged) result = {Status::Damaged, std::move(problem)};
    return result;  // Nothing usable: the collection stays empty.
  }
  // The loaded table may hold other fields too, so the two indexes are looked up rather than
  // assumed.
  table_ = std::move(loaded);
  title_field_ = table_.FieldIndex(kTitleField);
  text_field_ = table_.FieldIndex(kTextField);
  cursor_ = EntryCount() > 0 ? 1 : 0;
  return result;
}

void TextCollection::SaveCollection(const std::filesystem::path& path) const {
  // The refusal applies only to the very path OpenCollection could not read; any other path goes
  // straight to Save.
  if (!unreadable_error_.empty() && path == unreadable_path_) {
    // Anything there, or nothing that can be told for sure, may still hold the texts.
    std::error_code error;
    // symlink_status looks at a link itself, so even a dangling link at the path blocks the save.
    if (std::filesystem::symlink_status(path, error).type() !=
        std::filesystem::file_type::not_found) {
      throw StorageError("\"" + path.filename().string() +
                         "\" is not replaced: it could not be read when Versetta started, and "
                         "the texts in it would be lost (" +
                         unreadable_error_ + ").");
    }
  }
  TableFile::Save(table_, path);
  // Cleared only after Save returns: a throwing save keeps the old stored positions, which still
  // describe the file.
  stored_.clear();  // the file's order is the collection's now
}

std::int32_t TextCollection::EntryCount() const {
  return static_cast<std::int32_t>(table_.Records().Size());
}

void TextCollection::MoveTo(std::int32_t position) {
  if (position < 1) return;
  cursor_ = std::min(position, EntryCount());
}

namespace {

std::u16string MemoText(const ValueView& value) {
  const auto* bytes = std::get_if<std::string_view>(&value);
  return bytes ? Utf8Codec::Decode(*bytes) : std::u16string();
}

}  // namespace

std::u16string TextCollection::TitleOf(std::size_t index) const {
  return MemoText(table_.Records().Views(index)[title_field_]);
}

std::u16string TextCollection::TitleAt(std::int32_t position) const {
  if (position < 1 || position > EntryCount()) return {};
  return TitleOf(static_cast<std::size_t>(position - 1));
}

TextEntry TextCollection::EntryAt() const { return EntryAt(cursor_); }

TextEntry TextCollection::EntryAt(std::int32_t position) const {
  if (position < 1 || position > EntryCount()) return {};
  const auto values = table_.Records().Views(static_cast<std::size_t>(position - 1));
  return {MemoText(values[title_field_]), MemoText(values[text_field_])};
}

bool TextCollection::Before(const std::u16string& a, const std::u16string& b) const {
  // Reads *ordering_, so it is called only while an ordering is set. Descending swaps the operands
  // instead of negating the result, so two equal titles are never Before each other and keep their
  // order.
  return *ordering_ == SortDirection::Ascending ? compare_(a, b) < 0 : compare_(b, a) < 0;
}

std::size_t TextCollection::Settle(std::size_t index) {
  const std::size_t count = table_.Records().Size();
  const std::u16string title = TitleOf(index);
  // Moves left past entries that sort after it, then right past entries that sort before it; an
  // equal title stops both loops. Example, ascending, titles C, A, B with C at index 0: the right
  // loop swaps past A, then past B, and returns 2.
  while (index > 0 && Before(title, TitleOf(index - 1))) {
    SwapEntries(index, index - 1);
    --index;
  }
  while (index + 1 < count && Before(TitleOf(index + 1), title)) {
    SwapEntries(index, index + 1);
    ++index;
  }
  return index;
}

void TextCollection::SwapEntries(std::size_t a, std::size_t b) {
  table_.Records().Swap(a, b);
  // An empty stored_ means file order, and then there is nothing to swap.
  if (!stored_.empty()) std::swap(stored_[a], stored_[b]);
  const auto position = [](std::size_t index) { return static_cast<std::int32_t>(index) + 1; };
  // The cursor is not moved here; callers set it from the index that Settle returns.
  if (shown_ == position(a)) {
    shown_ = position(b);
  } else if (shown_ == position(b)) {
    shown_ = position(a);
  }
}

void TextCollection::SpellOutStoredPositions() {
  // With an empty table stored_ stays empty, which the single 0 that InsertEntry adds then matches
  // in size.
  if (!stored_.empty() || table_.Records().Size() == 0) return;
  stored_.resize(table_.Records().Size());
  std::iota(stored_.begin(), stored_.end(), std::int32_t{1});
}

void TextCollection::MarkShown() { shown_ = cursor_; }

std::int32_t TextCollection::StoredPosition(std::int32_t position) const {
  if (position < 1 || position > EntryCount()) return 0;
  return stored_.empty() ? position : stored_[static_cast<std::size_t>(position - 1)];
}

void TextCollection::InsertEntry(std::u16string_view title, std::u16string_view body) {
  // Sized to the table's field count, so any extra fields the file brought get a default value.
  Record record(table_.Fields().size());
  record[title_field_] = Utf8Codec::Encode(title);
  record[text_field_] = Utf8Codec::Encode(body);
  // Runs before the insert, so the existing entries are written out as 1..n while they still hold
  // those positions.
  SpellOutStoredPositions();
  table_.Records().Insert(0, record);
  stored_.insert(stored_.begin(), 0);  // spelt out for every entry there was, if any
  if (shown_ > 0) ++shown_;
  // The new entry starts at index 0, so with an ordering it settles ahead of any titles equal to
  // it.
  const std::size_t index = ordering_ ? Settle(0) : 0;
  cursor_ = static_cast<std::int32_t>(index) + 1;
}

void TextCollection::UpdateCurrent(std::u16string_view title, std::u16string_view body) {
  if (cursor_ < 1) {
    InsertEntry(title, body);
    return;
  }
  auto index = static_cast<std::size_t>(cursor_ - 1);
  Record record = table_.Records().Get(index);
  record[title_field_] = Utf8Codec::Encode(title);
  record[text_field_] = Utf8Codec::Encode(body);
  table_.Records().Set(index, record);
  if (ordering_) index = Settle(index);
  cursor_ = static_cast<std::int32_t>(index) + 1;
}

void TextCollection::DeleteAt(std::vector<std::int32_t> positions) {
  // Highest first, so erasing one position never shifts a lower one that is still to be erased.
  std::sort(positions.begin(), positions.end(), std::greater<>());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  SpellOutStoredPositions();
  for (const std::int32_t position : positions) {
    if (position < 1 || position > EntryCount()) continue;
    table_.Records().Erase(static_cast<std::size_t>(position - 1));
    stored_.erase(stored_.begin() + (position - 1));
    if (position == shown_) {
      shown_ = 0;
    } else if (position < shown_) {
      --shown_;
    }
    // An entry before the cursor went: the cursor's entry moved up by one. When the
    // cursor's own entry went, the one after it now holds its position.
    if (position < cursor_) --cursor_;
  }
  // Example: five entries, cursor 3, delete 1 and 3. Erasing 3 leaves the cursor at 3, now the old
  // fourth entry; erasing 1 brings it to 2, still that entry. The clamp covers a deleted last
  // entry and gives 0 when none are left.
  cursor_ = std::min(cursor_, EntryCount());
}

void TextCollection::SortByTitle(SortDirection direction) {
  // Set before sorting, since Before reads it.
  ordering_ = direction;
  const std::size_t count = table_.Records().Size();
  std::vector<std::u16string> titles;
  titles.reserve(count);
  // Each title is decoded once, not once per comparison.
  for (std::size_t i = 0; i < count; ++i) titles.push_back(TitleOf(i));

  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return Before(titles[a], titles[b]); });
  Reorder(order);
}

void TextCollection::Arrange(const std::vector<std::int32_t>& positions) {
  const std::size_t count = table_.Records().Size();
  std::vector<std::size_t> order;
  order.reserve(count);
  std::vector<bool> taken(count, false);
  for (const std::int32_t position : positions) {
    // Any out-of-range or repeated position ends the call before anything has changed.
    if (position < 1 || static_cast<std::size_t>(position) > count) return;
    const auto index = static_cast<std::size_t>(position) - 1;
    if (taken[index]) return;
    taken[index] = true;
    order.push_back(index);
  }
  // Too few positions also leave the order alone; only a full permutation gets through.
  if (order.size() != count) return;
  ordering_.reset();
  Reorder(order);
}

void TextCollection::Reorder(const std::vector<std::size_t>& order) {
  SpellOutStoredPositions();
  std::vector<std::int32_t> stored;
  stored.reserve(stored_.size());
  std::int32_t cursor = cursor_;
  std::int32_t shown = shown_;
  // The new values go to locals while cursor_ and shown_ keep the old ones to compare against.
  // Example: order {2, 0, 1} sends position 3 to 1, so a cursor on 3 becomes 1. A shown_ of 0
  // never matches, since from is at least 1.
  for (std::size_t i = 0; i < order.size(); ++i) {
    const auto from = static_cast<std::int32_t>(order[i]) + 1;
    const auto to = static_cast<std::int32_t>(i) + 1;
    if (from == cursor_) cursor = to;
    if (from == shown_) shown = to;
    stored.push_back(stored_[order[i]]);
  }
  table_.Records().Reorder(order);
  stored_ = std::move(stored);
  cursor_ = cursor;  // The cursor and the shown entry stay on theirs.
  shown_ = shown;
}

bool TextCollection::TitleMatches(std::u16string_view filter, std::u16string_view title) {
  return KeyMatches(MatchKey(filter), MatchKey(title));
}

std::string TextCollection::MatchKey(std::u16string_view text) {
  // Only A to Z fold. Example: the filter "ode" and the title "Ode to Joy" give the keys "ode" and
  // "ode to joy", which match.
  return FoldAsciiCase(Utf8Codec::Encode(text));
}

bool TextCollection::KeyMatches(std::string_view filter_key, std::string_view title_key) {
  // An empty key would be found in every title, so it is refused first.
  if (filter_key.empty()) return false;
  return title_key.find(filter_key) != std::string_view::npos;
}

}  // namespace versetta
