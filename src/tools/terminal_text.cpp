#include "tools/terminal_text.h"

#include <cstdint>
#include <cstdio>

#include "storage/utf8_codec.h"

namespace versetta {
namespace {

void AppendEscape(std::string& out, const char* format, unsigned value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, format, value);
  out += buffer;
}

// The length of the well-formed UTF-8 sequence at the start of `text` and its code
// point, or 0 when it is not one.
std::size_t SequenceAt(std::string_view text, char32_t& code) {
  const auto lead = static_cast<std::uint8_t>(text[0]);
  std::size_t length = 0;
  char32_t least = 0;
  // Leads C0 and C1 could only start overlong forms, and F5 and above would go past U+10FFFF, so
  // these leads are rejected at once.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is not one.
  if (text.size() < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<std::uint8_t>(text[k]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  // Overlong forms, values past U+10FFFF and surrogates are all rejected; for example, E0 80 80
  // decodes to 0, below the least value 0x800.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string TerminalText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    if (byte < 0x20 || byte == 0x7F) {
      AppendEscape(out, "\\x%02X", byte);
      ++i;
    } else if (byte < 0x80) {
      out += text[i++];
    } else if (char32_t code = 0; const std::size_t length = SequenceAt(text.substr(i), code)) {
      if (code <= 0x9F || IsDirectionControl(code)) {
        AppendEscape(out, "\\u%04X", static_cast<unsigned>(code));
      } else {
        out.append(text.substr(i, length));
      }
      i += length;
    } else {
      // Only this byte is escaped; any continuation bytes after it are escaped one at a time,
      // since none of them can lead a sequence.
      AppendEscape(out, "\\x%02X", byte);
      ++i;
    }
  }
  return out;
}

}  // namespace versetta
