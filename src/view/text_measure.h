// Pixel widths of UTF-16 text in one font, from cached advances: the engine
// measures every token of a long text, so a width must cost a table lookup per
// character. Widths are whole pixels and add up exactly along a line, so the
// sum of token widths is where the painted text really lands.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <string_view>
#include <vector>

namespace versetta {

class TextMeasure {
 public:
  explicit TextMeasure(const QFont& font);

  // The font as measured and painted: fully hinted, so every advance is a whole
  // pixel, and without kerning, so a run of text is as wide as its advances.
  static QFont HintedFont(QFont font);

  // Control characters (the cover mark among them) have no width; a tab is as wide as a space.
  int Width(std::u16string_view text) const;
  int Width(QStringView text) const {
    return Width(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                     static_cast<size_t>(text.size())));
  }
  // Inline for the common case, a printable unit measured before: the engine
  // measures every character of a long text on each re-wrap.
  int Advance(char16_t unit) const {
    if (unit >= kFirstPrintable) {
      const std::int16_t slot = advances_[unit];
      if (slot >= 0) return slot;
    }
    return MeasureAdvance(unit);
  }

  // The width of one character as a reader sees it (ClusterEnd): a letter with its
  // marks or an emoji sequence is measured whole, as it is drawn.
  int ClusterWidth(std::u16string_view cluster) const;

  int LineHeight() const { return line_height_; }
  int Ascent() const { return ascent_; }
  const QFont& Font() const { return font_; }

 private:
  static constexpr char16_t kFirstPrintable = 0x20;

  int MeasureAdvance(char16_t unit) const;
  int PairAdvance(char16_t high, char16_t low) const;

  QFont font_;
  QFontMetrics metrics_;
  int line_height_ = 1;
  int ascent_ = 0;
  // One slot per UTF-16 code unit, filled on first use; -1 means not yet measured.
  mutable std::vector<std::int16_t> advances_;
  mutable QHash<QString, int> clusters_;  // widths of characters of several units
};

// Where the character as a reader sees it that starts at `at` ends: a letter with its
// combining marks, an emoji with its modifiers, variation selectors and joined
// pictures, a flag's pair of letters. Units of scripts without marks (CJK, most of
// Latin) end at once.
std::size_t ClusterEnd(std::u16string_view text, std::size_t at);

// The distinct code units of `text` and of what the masks write in its place: what a
// change of font must measure to tell whether any line of the text changes its width.
std::vector<char16_t> UnitsToMeasure(std::u16string_view text);

// Whether every one of `units` is as wide in `after` as in `before`. Widths add up
// along a line, so then every line keeps its width and its wrap. A surrogate pair is
// measured as a pair: a text holding one counts as changed.
bool SameAdvances(const TextMeasure& before, const TextMeasure& after,
                  const std::vector<char16_t>& units);

}  // namespace versetta
