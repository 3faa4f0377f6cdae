#include "collection/title_order.h"

#include <algorithm>

#include "storage/ascii_case.h"

namespace versetta {
namespace {

// The primary key of one code unit: its class first, then its case-free value.
struct Weight {
  int Class;
  char16_t Value;
  auto operator<=>(const Weight&) const = default;
};

bool IsUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool IsLower(char16_t c) { return c >= u'a' && c <= u'z'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

Weight WeightOf(char16_t c) {
  if (IsUpper(c) || IsLower(c)) return {2, FoldAsciiCase(c)};
  if (IsDigit(c)) return {1, c};
  if (c < 0x80) return {0, c};
  return {3, c};
}

}  // namespace

int CompareTitlesPlain(std::u16string_view a, std::u16string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto order = WeightOf(a[i]) <=> WeightOf(b[i]);
    if (order != 0) return order < 0 ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // Equal but for case: the first difference decides, lower case first.
  for (std::size_t i = 0; i < common; ++i) {
    if (a[i] != b[i]) return IsLower(a[i]) ? -1 : 1;
  }
  return 0;
}

}  // namespace versetta
