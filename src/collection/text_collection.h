// The user's library of texts: an ordered table of entries (title and body) with a
// cursor, an optional title ordering, and its file texts.dat. Titles and bodies pass
// in and out as UTF-16 and are kept as the UTF-8 bytes of Utf8Codec.
//
//   TextCollection texts(MakeTitleCollation());   // or CompareTitlesPlain
//   auto opened = texts.OpenCollection(path);     // errors as values, never throws
//   texts.MoveTo(3); TextEntry entry = texts.EntryAt();
//   texts.InsertEntry(u"Title", u"Body");         // then SaveCollection(path)
//   texts.SaveCollection(path);                   // throws StorageError
//
// Positions count from 1; position 0 means "no entry" and is only ever the cursor of
// an empty collection.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "collection/text_entry.h"
#include "collection/title_order.h"
#include "storage/table_file.h"

namespace versetta {

enum class SortDirection { Ascending, Descending };

// What OpenCollection found.
struct CollectionOpenResult {
  enum class Status {
    Missing,     // no file: the collection is empty
    Read,        // the whole file was read
    Damaged,     // the file could not be read whole: the collection holds the whole
                 // entries read before the damage, and Error says what went wrong
    TooLarge,    // larger than any collection could be, or than memory can hold:
                 // nothing was read, and the file has to be set aside
    Unreadable,  // there, but it cannot be read at all (Error gives the system's
                 // reason): the collection is empty and SaveCollection refuses to
                 // replace the file, whose texts are unknown
  };
  Status State = Status::Missing;
  std::string Error;
};

class TextCollection {
 public:
  explicit TextCollection(TitleCompare compare = CompareTitlesPlain);

  // Starts afresh with the fields "title" and "text" and loads the file at `path`
  // when there is one. Leaves the cursor on position 1, or 0 when empty, and no
  // ordering. Never throws: a damaged file gives what could be read.
  CollectionOpenResult OpenCollection(const std::filesystem::path& path);
  // Writes every entry in the current order, with the file's field definitions.
  // Throws StorageError ("Cannot create file ...", "Stream write error") and then
  // leaves both the file on disk and the entries in memory as they were. A file that
  // OpenCollection found Unreadable is never replaced while it is there: the save
  // fails with a message that says why.
  void SaveCollection(const std::filesystem::path& path) const;

  std::int32_t EntryCount() const;
  // Positions below 1 are ignored; positions past the end go to the last entry.
  void MoveTo(std::int32_t position);
  std::int32_t CurrentPosition() const { return cursor_; }
  // The entry under the cursor; empty strings when the collection is empty.
  TextEntry EntryAt() const;
  // The entry at `position`, without moving the cursor; empty strings outside
  // 1..EntryCount().
  TextEntry EntryAt(std::int32_t position) const;
  // The title at `position` without moving the cursor or decoding the body; empty
  // outside 1..EntryCount(). What a list of titles is filled from.
  std::u16string TitleAt(std::int32_t position) const;

  // Adds an entry at position 1, or at its sorted place while an ordering is active,
  // and leaves the cursor on it.
  void InsertEntry(std::u16string_view title, std::u16string_view body);
  // Replaces the entry under the cursor (which follows it to its sorted place while
  // an ordering is active); on an empty collection it inserts instead.
  void UpdateCurrent(std::u16string_view title, std::u16string_view body);
  // Deletes the entries at these positions (in any order; repeats and positions
  // outside 1..EntryCount() are ignored). The cursor stays on the entry it was on;
  // when that entry went, it moves to the one after it (or the last, if none follows).
  void DeleteAt(std::vector<std::int32_t> positions);

  // Re-orders every entry by title and keeps that ordering for later inserts and
  // updates. Titles that compare equal keep their relative order.
  void SortByTitle(SortDirection direction);
  // Puts the entries in the order of `positions`, which names each position once, and
  // drops the title ordering; anything else leaves the order as it is. The cursor and
  // the shown entry stay on theirs.
  void Arrange(const std::vector<std::int32_t>& positions);

  // The practice view shows the entry under the cursor. The collection follows that
  // entry through inserts, updates, deletes and sorts, wherever the cursor goes.
  void MarkShown();
  // Where the shown entry stands now; 0 when none is shown or it was deleted.
  std::int32_t ShownPosition() const { return shown_; }
  // Where the entry at `position` stands in the file as last read or written (a sort
  // alone writes nothing); 0 when it is not in the file yet, or outside 1..EntryCount().
  std::int32_t StoredPosition(std::int32_t position) const;
  std::optional<SortDirection> Ordering() const { return ordering_; }

  // The browser's filter: the filter's UTF-8 bytes occur in the title's, with only
  // A to Z folded to a to z. An empty filter matches nothing.
  static bool TitleMatches(std::u16string_view filter, std::u16string_view title);
  // The same rule in two halves, for matching one filter against many titles:
  // the form both are compared in, made once each, and the comparison.
  static std::string MatchKey(std::u16string_view text);
  static bool KeyMatches(std::string_view filter_key, std::string_view title_key);

 private:
  std::u16string TitleOf(std::size_t index) const;
  // True when the entry at `a` belongs before the one at `b` in the active ordering.
  bool Before(const std::u16string& a, const std::u16string& b) const;
  // Moves the entry at `index` to its place in the active ordering, one neighbour at
  // a time, and returns its new index.
  std::size_t Settle(std::size_t index);
  // Moves the entry at order[i] to index i, for every i, and whatever follows them.
  void Reorder(const std::vector<std::size_t>& order);
  // Swaps two entries, and whatever follows them.
  void SwapEntries(std::size_t a, std::size_t b);
  // Gives every entry its stored position explicitly, before a change of order.
  void SpellOutStoredPositions();
  void Reset();

  TitleCompare compare_;
  Table table_;
  std::size_t title_field_ = 0;
  std::size_t text_field_ = 1;
  std::int32_t cursor_ = 0;
  std::int32_t shown_ = 0;
  // Each entry's position in the file; empty while the order is the file's own, so
  // that a collection as read costs nothing more.
  mutable std::vector<std::int32_t> stored_;
  std::optional<SortDirection> ordering_;
  // The file OpenCollection could not read, and why; saves over it are refused.
  std::filesystem::path unreadable_path_;
  std::string unreadable_error_;
};

}  // namespace versetta
