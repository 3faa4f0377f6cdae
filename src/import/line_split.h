// Small helpers the readers share on UTF-8 text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace versetta {

// The lines of a text, after "\r\n", "\r" or "\n".
std::vector<std::string_view> SplitLines(std::string_view text);
// The text without blanks (spaces, tabs, no-break spaces) at either end.
std::string_view TrimBlanks(std::string_view text);
// The text with the five XML entities and &nbsp;, numeric references included,
// turned into their characters; an unknown entity stays as written.
std::string DecodeEntities(std::string_view text);
// Appends a code point as UTF-8.
void AppendCodePoint(std::string& out, char32_t code);

}  // namespace versetta
