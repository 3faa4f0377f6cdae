/*
 * Converts UTF-16 to UTF-8 one code point at a time. A high surrogate directly followed by a low
 * one is combined into a single code point, and any other surrogate becomes U+FFFD. Each code
 * point is then written in one to four bytes, chosen by its range.
 */
#include "export/standard_utf8.h"

#include <cstdint>

namespace versetta {

std::string EncodeStandardUtf8(std::u16string_view text) {
  std::string out;
  // This is only a first guess: ASCII text fills it exactly, and any other text grows past it.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t code = text[i];
    if (code >= 0xD800 && code <= 0xDFFF) {
      if (code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        // Example: U+D83D then U+DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is
        // written as four bytes.
        code =
            0x10000 + ((code - 0xD800) << 10) + (static_cast<std::uint32_t>(text[i + 1]) - 0xDC00);
        ++i;
      } else {
        code = 0xFFFD;
      }
    }
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (code >> 18)));
      out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return out;
}

}  // namespace versetta
