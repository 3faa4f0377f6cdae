// Plain-text bytes to UTF-8: a byte-order mark first, then UTF-8 as it stands, then
// UTF-16 without a mark, then ICU's charset detector for the legacy encodings. The
// caller may force an encoding by its ICU name instead. Bytes that are not text at
// all (a program, a picture) are refused.
#pragma once

#include <string>
#include <string_view>

namespace versetta {

struct DecodedText {
  std::string Utf8;
  // The encoding the bytes were read in: "UTF-8", "UTF-16LE", "windows-1252", ...
  std::string Encoding;
};

class TextDecoder {
 public:
  // Throws ImportRefusal naming `file` when the bytes are not text or `forced` is no
  // encoding ICU knows. An empty `forced` detects.
  static DecodedText Decode(std::string_view bytes, const std::string& file,
                            const std::string& forced = {});
  // Converts from a named encoding; characters it cannot map become U+FFFD.
  // Returns false when ICU does not know the name.
  static bool Convert(std::string_view bytes, const std::string& encoding, std::string& utf8);
};

}  // namespace versetta
