/*
 * Helpers the readers share on UTF-8 text: splitting into lines, trimming blanks, encoding one
 * code point and decoding entities, each in a single pass. SplitLines and TrimBlanks return views
 * into their argument, so the caller's text must outlive what they return.
 */
#include "import/line_split.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

namespace versetta {

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    // A "\r\n" pair counts as one break: "a\r\nb" gives "a" and "b", with no empty line between
    // them.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A final break adds no empty last line: "a\n" gives just "a", and empty text gives no lines at
  // all.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string_view TrimBlanks(std::string_view text) {
  for (;;) {
    if (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
      text.remove_prefix(1);
    } else if (text.starts_with("\xC2\xA0")) {
      text.remove_prefix(2);
    } else {
      break;
    }
  }
  for (;;) {
    if (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
      text.remove_suffix(1);
    } else if (text.ends_with("\xC2\xA0")) {
      text.remove_suffix(2);
    } else {
      break;
    }
  }
  return text;
}

void AppendCodePoint(std::string& out, char32_t code) {
  // NUL, surrogates and values past U+10FFFF become U+FFFD, so a reference such as "&#0;" cannot
  // put them in the text.
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code == 0) code = 0xFFFD;
  // Example: U+00E9 is below 0x800, so it takes two bytes, 0xC0|0x03 and 0x80|0x29, which is C3
  // A9.
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string DecodeEntities(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, char32_t>, 8> kNamed = {{
      {"amp", U'&'},
      {"lt", U'<'},
      {"gt", U'>'},
      {"quot", U'"'},
      {"apos", U'\''},
      {"nbsp", 0xA0},
      {"lrm", 0x200E},
      {"rlm", 0x200F},
  }};
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // Only an ampersand looks ahead for a semicolon; every other byte is copied as it is.
    const std::size_t semicolon = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
    // Entities are short; a far semicolon belongs to something else.
    if (semicolon == std::string_view::npos || semicolon - i > 10) {
      out += text[i++];
      continue;
    }
    const std::string_view name = text.substr(i + 1, semicolon - i - 1);
    bool known = false;
    // "&#233;" is decimal and "&#xE9;" is hexadecimal; no digits, or anything after them, leaves
    // the reference as written.
    if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      const std::string_view digits = name.substr(hex ? 2 : 1);
      std::uint32_t code = 0;
      const auto [end, error] =
          std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
      if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty()) {
        AppendCodePoint(out, code);
        known = true;
      }
    } else {
      for (const auto& [entity, code] : kNamed) {
        if (name == entity) {
          AppendCodePoint(out, code);
          known = true;
        }
      }
    }
    if (known) {
      i = semicolon + 1;
    } else {
      // An unknown entity keeps its ampersand and the scan moves on one byte, so its name is
      // copied byte by byte.
      out += text[i++];
    }
  }
  return out;
}

}  // namespace versetta
