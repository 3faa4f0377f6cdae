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
// The longest suggested title, in UTF-16 units: what the title box takes.
inline constexpr std::size_t kImportTitleLimit = 25;

}  // namespace versetta
