// The bounds of an import: a hostile or mistaken file is refused before it costs
// more than a few times its own size.
#pragma once

#include <cstddef>

namespace versetta {

// The most one imported text may hold, in UTF-8 bytes: what the editor takes from a
// dropped file or the clipboard.
inline constexpr std::size_t kImportTextLimit = 10 * 1024 * 1024;
// The most a file of plain text (or subtitles, a screenplay, Markdown) may hold.
inline constexpr std::size_t kImportFileLimit = 64 * 1024 * 1024;
// A zip (.docx, .odt, .epub): the most entries, the most all of them may unpack
// to, and the largest ratio of an entry's unpacked to its packed size (text packs
// well, but not a thousand to one).
inline constexpr std::size_t kZipEntryLimit = 10000;
inline constexpr std::size_t kZipUnpackedLimit = 256 * 1024 * 1024;
inline constexpr std::size_t kZipRatioLimit = 200;
// The longest suggested title, in UTF-16 units: what the title box takes.
inline constexpr std::size_t kImportTitleLimit = 25;

}  // namespace versetta
