// The conversion between the interface's UTF-16 text and the UTF-8 bytes kept in
// data files. Every UTF-16 unit is encoded on its own, so a character outside the
// Basic Multilingual Plane is stored as two three-byte sequences; the decoder reads
// that form and ordinary four-byte sequences alike.
#pragma once

#include <string>
#include <string_view>

namespace versetta {

class Utf8Codec {
 public:
  static std::string Encode(std::u16string_view text);
  static std::u16string Decode(std::string_view bytes);
};

}  // namespace versetta
