/*
 * Measures text with one font that has full hinting and no kerning. Advances of single UTF-16
 * units are measured once and kept in a 65,536-slot table. Surrogate pairs are measured on every
 * call, and longer clusters are cached by their text. ClusterEnd splits text into reader-visible
 * characters: combining marks, joiners, variation selectors, skin tones, tags and flag pairs.
 * Width adds up the cluster widths. UnitsToMeasure and SameAdvances let a caller check whether a
 * font change moves the advance of any unit a text uses.
 */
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
    // Units below kFirstPrintable draw nothing, except a tab, which takes the width of a space.
    return unit == kTab ? Advance(u' ') : 0;
  }
  // -1 marks a slot not yet measured. Advances are clamped to 0..32767 so they fit in int16_t and
  // never look unmeasured.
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
  for (size_t i = 0; i < size;) {
    const char16_t unit = text[i];
    // By ClusterEnd's rules, nothing below U+0300 extends a cluster, so such a unit followed by
    // another is measured alone; "ab" takes two table lookups. The last unit always goes through
    // ClusterEnd.
    if (unit < 0x300 && i + 1 < size && text[i + 1] < 0x300) {  // most units: no marks
      width += Advance(unit);
      ++i;
      continue;
    }
    const size_t end = ClusterEnd(text, i);
    width += ClusterWidth(text.substr(i, end - i));
    i = end;
  }
  return width;
}

int TextMeasure::ClusterWidth(std::u16string_view cluster) const {
  if (cluster.size() == 1) return Advance(cluster[0]);
  // A lone surrogate pair is measured on every call rather than cached.
  if (cluster.size() == 2 && IsHighSurrogate(cluster[0]) && IsLowSurrogate(cluster[1])) {
    return PairAdvance(cluster[0], cluster[1]);
  }
  const QString key(reinterpret_cast<const QChar*>(cluster.data()),
                    static_cast<qsizetype>(cluster.size()));
  const auto found = clusters_.constFind(key);
  if (found != clusters_.cend()) return *found;
  const int width = metrics_.horizontalAdvance(key);
  clusters_.insert(key, width);
  return width;
}

namespace {

char32_t CodePointAt(std::u16string_view text, std::size_t at) {
  if (IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
    return QChar::surrogateToUcs4(text[at], text[at + 1]);
  }
  return text[at];
}

std::size_t UnitsOf(std::u16string_view text, std::size_t at) {
  return IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]) ? 2 : 1;
}

// Whether a character continues the one before it.
bool Extends(char32_t c) {
  const bool mark_block = (c >= 0x300 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
                          (c >= 0xFE20 && c <= 0xFE2F) || c >= 0x10000;
  if (mark_block) {
    switch (QChar::category(c)) {
      case QChar::Mark_NonSpacing:
      case QChar::Mark_SpacingCombining:
      case QChar::Mark_Enclosing:
        return true;
      default:
        break;
    }
  }
  return c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
         (c >= 0xE0020 && c <= 0xE007F);  // skin tones, tags
}

bool IsRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

}  // namespace

std::size_t ClusterEnd(std::u16string_view text, std::size_t at) {
  const char32_t first = CodePointAt(text, at);
  std::size_t end = at + UnitsOf(text, at);
  if (IsRegionalIndicator(first) && end < text.size() &&
      IsRegionalIndicator(CodePointAt(text, end))) {
    // Only two indicators pair up; a third one starts a new cluster.
    return end + UnitsOf(text, end);  // a flag
  }
  while (end < text.size()) {
    const char32_t next = CodePointAt(text, end);
    if (!Extends(next)) break;
    end += UnitsOf(text, end);
    // A joiner takes the picture after it into the sequence, a virama the consonant
    // after it into a conjunct.
    if ((next == 0x200D || QChar::combiningClass(next) == 9) && end < text.size()) {
      end += UnitsOf(text, end);
    }
  }
  return end;
}

std::vector<char16_t> UnitsToMeasure(std::u16string_view text) {
  std::vector<std::uint8_t> seen(0x10000, 0);
  // Each distinct unit of the text is appended once, in order of first appearance. The blank and
  // the cover mark can be listed twice if the text holds them.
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
    // A surrogate unit never counts as equal, so any text with a character outside the BMP makes
    // the result false.
    return !(unit >= 0xD800 && unit <= 0xDFFF) && before.Advance(unit) == after.Advance(unit);
  });
}

}  // namespace versetta
