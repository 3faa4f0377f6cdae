#include "view/text_measure.h"

#include <algorithm>
#include <cstdint>

#include "engine/cover_mark.h"
#include "engine/mask_transforms.h"

namespace versetta {

namespace {

constexpr char16_t kTab = u'\t';

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

QFont TextMeasure::HintedFont(QFont font) {
  font.setHintingPreference(QFont::PreferFullHinting);
  // Kerning would pull drawn letters away from the sum of their advances.
  font.setKerning(false);
  return font;
}

TextMeasure::TextMeasure(const QFont& font)
    : font_(HintedFont(font)),
      metrics_(font_),
      line_height_(std::max(1, metrics_.lineSpacing())),
      ascent_(metrics_.ascent()),
      advances_(0x10000, -1) {}

int TextMeasure::MeasureAdvance(char16_t unit) const {
  if (unit < kFirstPrintable) {
    return unit == kTab ? Advance(u' ') : 0;
  }
  std::int16_t& slot = advances_[unit];
  if (slot < 0) {
    slot =
        static_cast<std::int16_t>(std::clamp(metrics_.horizontalAdvance(QChar(unit)), 0, 0x7FFF));
  }
  return slot;
}

int TextMeasure::PairAdvance(char16_t high, char16_t low) const {
  const QChar pair[2] = {QChar(high), QChar(low)};
  return metrics_.horizontalAdvance(QString(pair, 2));
}

int TextMeasure::Width(std::u16string_view text) const {
  int width = 0;
  const size_t size = text.size();
  for (size_t i = 0; i < size; ++i) {
    const char16_t unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < size && IsLowSurrogate(text[i + 1])) {
      width += PairAdvance(unit, text[i + 1]);
      ++i;
    } else {
      width += Advance(unit);
    }
  }
  return width;
}

std::vector<char16_t> UnitsToMeasure(std::u16string_view text) {
  std::vector<std::uint8_t> seen(0x10000, 0);
  std::vector<char16_t> units{kBlank, kCoverMark16};
  for (const char16_t unit : text) {
    if (seen[unit] != 0) continue;
    seen[unit] = 1;
    units.push_back(unit);
  }
  return units;
}

bool SameAdvances(const TextMeasure& before, const TextMeasure& after,
                  const std::vector<char16_t>& units) {
  return std::all_of(units.begin(), units.end(), [&](char16_t unit) {
    return !(unit >= 0xD800 && unit <= 0xDFFF) && before.Advance(unit) == after.Advance(unit);
  });
}

}  // namespace versetta
