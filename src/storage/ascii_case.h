// ASCII case folding: only 'A' to 'Z' change; every other byte or UTF-16 unit,
// non-ASCII letters included, stays as it is. Used wherever a name or a filter is
// compared without regard to case (file names, mode captions, the title filter).
#pragma once

#include <string>
#include <string_view>

namespace versetta {

// 'A' to 'Z' become 'a' to 'z'; anything else is returned unchanged.
template <class Char>
constexpr Char FoldAsciiCase(Char c) {
  return c >= Char('A') && c <= Char('Z') ? static_cast<Char>(c - Char('A') + Char('a')) : c;
}

inline std::string FoldAsciiCase(std::string text) {
  for (char& c : text) c = FoldAsciiCase(c);
  return text;
}

constexpr bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAsciiCase(a[i]) != FoldAsciiCase(b[i])) return false;
  }
  return true;
}

}  // namespace versetta
