// The control codes in the practice text. The view treats codes 1, 2, 3 and 21 as
// formatting codes and draws none of them; of these the engine writes only the
// cover mark, which frames a covered word ("\x03sea\x03,").
#pragma once

#include <array>

namespace versetta {

inline constexpr char kCoverMark = '\x03';
inline constexpr char16_t kCoverMark16 = u'\x03';

// The four formatting codes, the cover mark among them; text read from a file may
// hold the others.
inline constexpr std::array<char, 4> kFormatCodes = {'\x01', '\x02', kCoverMark, '\x15'};

// True for a formatting code, in UTF-8 bytes or UTF-16 units alike.
template <class Char>
constexpr bool IsFormatCode(Char c) {
  for (const char code : kFormatCodes) {
    if (c == static_cast<Char>(code)) return true;
  }
  return false;
}

}  // namespace versetta
