// Small helpers for the JSON that versetta-data prints.
#pragma once

#include <string>
#include <string_view>

namespace versetta {

// A JSON string literal of UTF-16 text: printable ASCII as it is (with " and backslash
// escaped), every other code unit as \uXXXX.
std::string JsonString(std::u16string_view text);
// The same for 8-bit names, each byte taken as one character.
std::string JsonString(std::string_view bytes);

}  // namespace versetta
