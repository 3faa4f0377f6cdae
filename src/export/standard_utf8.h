// Standard UTF-8 for text that leaves the program as UTF-8 (the HTML file, the
// sheet command's output): a surrogate pair becomes one four-byte sequence, unlike
// Utf8Codec, which encodes each UTF-16 unit on its own (the data files' form). A
// lone surrogate, which has no valid UTF-8 form, becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace versetta {

std::string EncodeStandardUtf8(std::u16string_view text);

}  // namespace versetta
