#include "storage/utf8_codec.h"

#include <cstdint>
#include <cstring>

namespace versetta {
namespace {

// One code point (at most U+10FFFF) as one to four bytes.
void AppendCodePoint(std::string& out, std::uint32_t code) {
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

// The general decoder: every lead byte, cut-off sequences and code points beyond
// the Basic Multilingual Plane; appends to `out`.
void AppendDecoded(std::u16string& out, std::string_view bytes) {
  // Subtracting these removes the lead-byte tags and continuation markers that
  // the shifts carried along, for 0 to 5 continuation bytes.
  static constexpr std::uint32_t kOffsets[6] = {0,         0x3080,     0xE2080,
                                                0x3C82080, 0xFA082080, 0x82082080};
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
    } else if (value <= 0x10FFFF) {
      // Above U+10FFFF there is no surrogate pair: the sequence is replaced whole,
      // rather than turned into units that are not a pair (or not surrogates at all).
      out.push_back(static_cast<char16_t>(((value - 0x10000) >> 10) + 0xD800));
      out.push_back(static_cast<char16_t>(((value - 0x10000) & 0x3FF) + 0xDC00));
    } else {
      out.push_back(u'\uFFFD');
    }
  }
}

}  // namespace

std::string Utf8Codec::Encode(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendUtf8(out, text);
  return out;
}

std::u16string Utf8Codec::Decode(std::string_view bytes) {
  std::u16string out;
  AppendUtf16(out, bytes);
  return out;
}

void AppendUtf16(std::u16string& out, std::string_view bytes) {
  // Every sequence gives one unit for one to three bytes, so the units fit in
  // bytes.size(); the string is grown once and cut back to what was written.
  const std::size_t start = out.size();
  out.resize(start + bytes.size());
  char16_t* const first = out.data() + start;
  char16_t* to = first;
  const auto continuation = [&bytes](std::size_t at) {
    return at < bytes.size() && (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80;
  };
  const std::size_t size = bytes.size();
  for (std::size_t i = 0; i < size;) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      // Most texts are runs of ASCII: widened eight bytes at a time while none of the
      // eight has its high bit set.
      while (i + 8 <= size) {
        std::uint64_t chunk = 0;
        std::memcpy(&chunk, bytes.data() + i, sizeof chunk);
        if ((chunk & 0x8080808080808080ULL) != 0) break;
        for (std::size_t k = 0; k < 8; ++k) {
          to[k] = static_cast<unsigned char>(bytes[i + k]);
        }
        to += 8;
        i += 8;
      }
      if (i < size && static_cast<unsigned char>(bytes[i]) < 0x80) {
        *to++ = static_cast<unsigned char>(bytes[i]);
        i += 1;
      }
    } else if (lead >= 0xC0 && lead < 0xE0 && continuation(i + 1)) {
      *to++ = static_cast<char16_t>(((lead & 0x1F) << 6) | (bytes[i + 1] & 0x3F));
      i += 2;
    } else if (lead >= 0xE0 && lead < 0xF0 && continuation(i + 1) && continuation(i + 2)) {
      *to++ = static_cast<char16_t>(((lead & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) |
                                    (bytes[i + 2] & 0x3F));
      i += 3;
    } else {
      // Anything Utf8Codec::Encode does not make: the general decoder decides.
      out.resize(start + static_cast<std::size_t>(to - first));
      AppendDecoded(out, bytes.substr(i));
      return;
    }
  }
  out.resize(start + static_cast<std::size_t>(to - first));
}

void AppendUtf8(std::string& out, std::u16string_view text) {
  for (const char16_t unit : text) AppendCodePoint(out, unit);
}

std::string EncodeStandardUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t code = text[i];
    if (IsHighSurrogate(code) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<std::uint32_t>(text[i + 1]) - 0xDC00);
      ++i;
    } else if (IsHighSurrogate(code) || IsLowSurrogate(code)) {
      code = 0xFFFD;
    }
    AppendCodePoint(out, code);
  }
  return out;
}

}  // namespace versetta
