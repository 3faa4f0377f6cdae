/*
 * Lists the titles of a texts file. The arguments are parsed, TextCollection opens the file with
 * the build's title order and optionally sorts it, and the entries are walked by 1-based position,
 * printing each title that passes the filter. Each title is encoded as standard UTF-8 and then
 * escaped for the terminal.
 */
#include "tools/titles_command.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "collection/text_collection.h"
#include "storage/storage_error.h"
#include "storage/utf8_codec.h"
#include "tools/terminal_text.h"
#include "tools/usage_error.h"
#ifdef VERSETTA_TITLE_COLLATION
#include "collation/title_collation.h"
#endif

namespace versetta {
namespace {

TitleCompare ToolTitleCompare() {
#ifdef VERSETTA_TITLE_COLLATION
  // Built with Qt, the order comes from the title collation instead of the plain comparison.
  return MakeTitleCollation();
#else
  return CompareTitlesPlain;  // Built without Qt: the locale-free order.
#endif
}

}  // namespace

int TitlesCommand(const std::vector<std::string>& args, std::ostream& out) {
  std::optional<std::string> file;
  std::optional<SortDirection> sort;
  std::optional<std::u16string> filter;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Giving --sort or --filter again replaces the earlier value; any direction other than az or
    // za is a usage error.
    if (args[i] == "--sort" && i + 1 < args.size()) {
      const std::string& direction = args[++i];
      if (direction == "az")
        sort = SortDirection::Ascending;
      else if (direction == "za")
        sort = SortDirection::Descending;
      else
        throw UsageError{};
    } else if (args[i] == "--filter" && i + 1 < args.size()) {
      // The filter is decoded from the argument's UTF-8 so it can be compared with the UTF-16
      // titles.
      filter = Utf8Codec::Decode(args[++i]);
    } else if (!file && !args[i].starts_with("--")) {
      file = args[i];
    } else {
      throw UsageError{};
    }
  }
  if (!file) throw UsageError{};

  TextCollection texts(ToolTitleCompare());
  const auto opened = texts.OpenCollection(*file);
  if (opened.State == CollectionOpenResult::Status::Missing) {
    // A missing file is reported with the system's no-such-file message, in the form of any file
    // that cannot be opened.
    throw CannotOpenFile(*file, std::strerror(ENOENT));
  }
  if (opened.State != CollectionOpenResult::Status::Read) throw StorageError(opened.Error);
  if (sort) texts.SortByTitle(*sort);

  // Positions run from 1 to EntryCount; MoveTo selects the entry that EntryAt then returns.
  for (std::int32_t position = 1; position <= texts.EntryCount(); ++position) {
    texts.MoveTo(position);
    const std::u16string title = texts.EntryAt().Title;
    if (filter && !TextCollection::TitleMatches(*filter, title)) continue;
    // EncodeStandardUtf8 writes a surrogate pair as one four-byte sequence, so TerminalText lets
    // such characters through as well-formed UTF-8.
    out << TerminalText(EncodeStandardUtf8(title)) << '\n';
  }
  return 0;
}

}  // namespace versetta
