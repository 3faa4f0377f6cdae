// The one home of UTF-8 in the program: the conversion between the interface's
// UTF-16 text and the UTF-8 bytes kept in data files, and standard UTF-8 for text
// that leaves the program (the HTML file, the companion's output).
//
// Utf8Codec encodes every UTF-16 unit on its own, so a character outside the Basic
// Multilingual Plane is stored as two three-byte sequences (the data files' form);
// its decoder reads that form and ordinary four-byte sequences alike. The decoder
// takes the value a sequence's bytes give, without checking its continuation bytes;
// a sequence cut off by the end of the data, or whose value lies beyond U+10FFFF,
// gives one U+FFFD.
// EncodeStandardUtf8 writes a surrogate pair as one four-byte sequence and a lone
// surrogate, which has no valid UTF-8 form, as U+FFFD.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace versetta {

// The two halves of a surrogate pair in UTF-16.
constexpr bool IsHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The characters that turn the direction of what follows them (embeddings, overrides,
// isolates): in a title they could make the rest of a line read backwards.
constexpr bool IsDirectionControl(std::uint32_t code) {
  return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

class Utf8Codec {
 public:
  static std::string Encode(std::u16string_view text);
  static std::u16string Decode(std::string_view bytes);
};

// Appends the UTF-16 form of data-file UTF-8 (as Utf8Codec::Decode gives it) to
// `out` without allocating when `out` has room: the render's per-token conversion.
void AppendUtf16(std::u16string& out, std::string_view bytes);
// Appends the data-file UTF-8 of a UTF-16 text (as Utf8Codec::Encode gives it).
void AppendUtf8(std::string& out, std::u16string_view text);

std::string EncodeStandardUtf8(std::u16string_view text);

}  // namespace versetta
