// Names and titles read from data files, made safe to print on a terminal: a control
// character (C0, DEL or C1) could move the cursor, clear the screen or hide other
// output, and a direction override could make the rest of a line read backwards, so
// each is written as an escape instead, as is any byte that is not UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace versetta {

// `text` with C0 controls, DEL and bytes that are not UTF-8 written as \xNN, and C1
// controls (U+0080 to U+009F) and direction controls (U+202A to U+202E, U+2066 to
// U+2069) as \uNNNN; everything else as it is.
std::string TerminalText(std::string_view text);

}  // namespace versetta
