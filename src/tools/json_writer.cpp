/*
 * Builds JSON string literals with one template over 8-bit and 16-bit units, so both overloads
 * escape in exactly the same way.
 */
#include "tools/json_writer.h"

#include <cstdio>
#include <type_traits>

namespace versetta {
namespace {

template <typename Unit>
std::string Quote(std::basic_string_view<Unit> text) {
  std::string out = "\"";
  for (Unit unit : text) {
    const auto u = static_cast<unsigned>(static_cast<std::make_unsigned_t<Unit>>(unit));
    if (u == '"' || u == '\\') {
      out += '\\';
      out += static_cast<char>(u);
    } else if (u >= 0x20 && u < 0x7F) {
      out += static_cast<char>(u);
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04X", u);
      out += buffer;
    }
  }
  return out + "\"";
}

}  // namespace

std::string JsonString(std::u16string_view text) { return Quote(text); }
std::string JsonString(std::string_view bytes) { return Quote(bytes); }

}  // namespace versetta
