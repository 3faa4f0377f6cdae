#include "storage/utf8_codec.h"

#include <cstdint>

namespace versetta {

std::string Utf8Codec::Encode(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t unit : text) {
    const auto u = static_cast<std::uint32_t>(unit);
    if (u < 0x80) {
      out.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (u >> 6)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (u >> 12)));
      out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
  }
  return out;
}

std::u16string Utf8Codec::Decode(std::string_view bytes) {
  // Subtracting these removes the lead-byte tags and continuation markers that
  // the shifts carried along, for 0 to 5 continuation bytes.
  static constexpr std::uint32_t kOffsets[6] = {0,         0x3080,     0xE2080,
                                                0x3C82080, 0xFA082080, 0x82082080};
  std::u16string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<std::uint8_t>(bytes[i]);
    std::size_t extra = 0;
    if (lead >= 0xFC)
      extra = 5;
    else if (lead >= 0xF8)
      extra = 4;
    else if (lead >= 0xF0)
      extra = 3;
    else if (lead >= 0xE0)
      extra = 2;
    else if (lead >= 0xC0)
      extra = 1;
    if (bytes.size() - i - 1 < extra) {
      // A sequence cut off by the end of the data: never read past it.
      out.push_back(u'\uFFFD');
      break;
    }
    std::uint32_t value = lead;
    for (std::size_t k = 1; k <= extra; ++k) {
      value = (value << 6) + static_cast<std::uint8_t>(bytes[i + k]);
    }
    value -= kOffsets[extra];
    i += extra + 1;
    if (value <= 0xFFFF) {
      out.push_back(static_cast<char16_t>(value));
    } else if (value <= 0x7FFFFFFF) {
      out.push_back(static_cast<char16_t>(((value - 0x10000) >> 10) + 0xD800));
      out.push_back(static_cast<char16_t>(((value - 0x10000) & 0x3FF) + 0xDC00));
    } else {
      out.push_back(u'\uFFFD');
    }
  }
  return out;
}

}  // namespace versetta
