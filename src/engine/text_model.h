// The text model: separators, tokens, the display lines, and the re-wrap step's
// line breaking.
//
//   IsSeparator(byte)           SeparatorSet: 1-38, 40-47, 58-64, 91-95, 123-126
//   IsSeparatorUnit(unit)       the same class for a UTF-16 unit
//   ForEachToken(line, emit)    hands each token of a line to `emit`
//   CutLine(line, out)          appends the line's tokens to `out`
//   FindWord(token)             where the token's word (its run of word units) lies
//   WrapText(text, measure, w)  the display lines of a text: the view's leading empty
//                               line, then every line broken greedily at spaces
//
// The model works on the UTF-16 text as it was handed over. Each unit is classed as
// its own UTF-8 form would be: a unit below 0x80 is the byte it encodes to, and
// every other unit encodes to bytes of 0x80 and above only, so it is a word
// character. Tokens, words and lines are therefore the same as on the UTF-8 bytes,
// without converting the text.
//
// The WordList is kept as positions: a line record says where its display line lies
// in the text and which WordList entries its tokens are; the tokens are cut from the
// line again whenever they are wanted. A line-break entry stands between every two
// lines, so entry indexes follow from the records alone, and a token reading
// "#return#" is a word like any other.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/word_breaker.h"

namespace versetta {

// Measures a UTF-16 text in pixels in the view's current font. Widths add up
// character by character (the view's font is measured without kerning), so a text
// is as wide as its characters together.
using WidthFunction = std::function<int(std::u16string_view)>;

// A width function with the widths of the ASCII characters looked up in a table:
// most tokens of most texts are ASCII, and a long text has tens of thousands. Each
// ASCII character is measured when first met (measuring one can mean running the
// font's hinting), so a text measures only the characters it holds.
class CachedWidths {
 public:
  explicit CachedWidths(const WidthFunction& measure);
  int operator()(std::u16string_view text) const;
  // The width of an ASCII unit (below 0x80) from the table. A text of ASCII units is
  // as wide as their widths together; a loop that walks a text anyway adds them as it
  // goes and measures only texts with other units.
  int Ascii(char16_t unit) const {
    const int width = ascii_[unit];
    return width >= 0 ? width : MeasureAscii(unit);
  }

 private:
  int MeasureAscii(char16_t unit) const;

  const WidthFunction& measure_;
  mutable int ascii_[128];  // -1 until measured
};

// An available width meaning "do not wrap".
inline constexpr int kNoWrap = 0x7FFFFFFF;

constexpr bool IsSeparator(unsigned char byte) {
  return (byte >= 1 && byte <= 38) || (byte >= 40 && byte <= 47) || (byte >= 58 && byte <= 64) ||
         (byte >= 91 && byte <= 95) || (byte >= 123 && byte <= 126);
}

// IsSeparator of every ASCII unit, made at compile time: one load instead of five
// range tests in the loops that cut every token of a text.
inline constexpr auto kSeparatorUnits = [] {
  std::array<bool, 128> table{};
  for (unsigned char unit = 0; unit < 128; ++unit) table[unit] = IsSeparator(unit);
  return table;
}();

// A UTF-16 unit is a separator when its single-byte UTF-8 form is one; every unit
// of 0x80 and above encodes to word bytes only. Written without a branch: the loops
// that cut a whole text ask it for every unit.
constexpr bool IsSeparatorUnit(char16_t unit) {
  return (static_cast<unsigned>(kSeparatorUnits[unit & 0x7F]) &
          static_cast<unsigned>(unit < 0x80)) != 0;
}

// Hands each token of one line (no line-break characters in it) to `emit`, in
// order, as a view into `line`: a run of word units with the run of separators after
// it, the first also carrying the separators the line begins with. A line without
// a word unit gives nothing. A line in a script written without spaces is cut by the
// word breaker (BreakLine) into words with no separator between them.
template <class Emit>
void ForEachToken(std::u16string_view line, Emit&& emit) {
  if (NeedsWordBreaker(line)) {
    std::vector<TokenPlace> places;
    BreakLine(line, places);
    for (const TokenPlace& place : places) emit(line.substr(place.begin, place.end - place.begin));
    return;
  }
  const std::size_t size = line.size();
  std::size_t pos = 0;
  while (pos < size && IsSeparatorUnit(line[pos])) ++pos;  // leading separators
  std::size_t start = 0;
  while (pos < size) {
    while (pos < size && !IsSeparatorUnit(line[pos])) ++pos;
    while (pos < size && IsSeparatorUnit(line[pos])) ++pos;
    emit(line.substr(start, pos - start));
    start = pos;
  }
}

// Appends the tokens of one line to `out` (views into `line`).
void CutLine(std::u16string_view line, std::vector<std::u16string_view>& out);
// The number of tokens of one line.
std::size_t CountTokens(std::u16string_view line);

// The word of a token: [begin, end) of its one run of word units (East Asian
// punctuation, which only a line cut by the word breaker holds, counts as a separator).
struct WordSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
};
WordSpan FindWord(std::u16string_view token);

// The text a line-break entry stands for ("#return#"); for display only,
// never compared.
inline constexpr std::u16string_view kLineBreakText = u"#return#";

using MaskFlags = std::vector<bool>;

// One display line (a line of SourceLines and its LineTable record): where it lies
// in SourceText, and its tokens' WordList entries, first_word onwards. The widths
// of its tokens, as the last render's mode shows them, are the engine's.
struct LineRecord {
  std::size_t start = 0;        // in SourceText, UTF-16 units
  std::size_t length = 0;       // UTF-16 units, no line break
  std::size_t first_word = 0;   // WordList index of the line's first token
  std::size_t token_count = 0;  // tokens on the line
  // A line cut by the word breaker: where its tokens' places start in the engine's
  // list of them; kNoPlaces for a line cut at separators alone.
  std::size_t first_place = static_cast<std::size_t>(-1);
  bool right_to_left = false;  // its first strong character is right-to-left

  std::size_t TokenCount() const { return token_count; }
};
using LineTable = std::vector<LineRecord>;
inline constexpr std::size_t kNoPlaces = static_cast<std::size_t>(-1);

// The re-wrap step's lines: the view's text is CR LF followed by `text`, so the
// first line is always empty. CR LF, a lone CR and a lone LF each end a line; a
// final line break makes no further empty line. Each line wider than
// `available_width` (kNoWrap: never) is broken greedily at spaces, and in a line of
// a script written without spaces also between two words with nothing between them:
// spaces at a break stay at the end of the line and do not count against the width;
// a word wider than the line is broken between characters as a reader sees them
// (ClusterStarts), at least one character per line. Leading spaces count with the first word.
// Widths are summed from measures of single words, runs of spaces and characters,
// so the cost is linear in the text's length.
std::vector<std::u16string> WrapText(std::u16string_view text, const WidthFunction& measure,
                                     int available_width);
// The same lines as views into `text` (the first, empty one included), each handed
// to `emit` as soon as it is found.
void WrapTextInto(std::u16string_view text, const WidthFunction& measure, int available_width,
                  const std::function<void(std::u16string_view)>& emit);
// The same, each line handed over with its number of tokens (CountTokens).
void WrapTextCounted(std::u16string_view text, const WidthFunction& measure, int available_width,
                     const std::function<void(std::u16string_view, std::size_t)>& emit);

// What the wrap needs to know of a text's lines that no font changes: where each line
// lies, its tokens, whether it is all ASCII, and which ASCII units the text holds.
// Made once per text in one pass (and it may be made on another thread, ahead of the
// window that measures), a wrap then looks at each line's units only when the line
// may be too wide.
struct TextLine {
  std::size_t start = 0;   // in the text, UTF-16 units
  std::size_t length = 0;  // UTF-16 units, no line break
  std::size_t tokens = 0;  // CountTokens of the line
  bool ascii = true;       // every unit below 0x80
};
struct TextScan {
  std::vector<TextLine> lines;         // the text's lines, as WrapText breaks them apart
  std::array<bool, 128> ascii_used{};  // the ASCII units the text holds
};
TextScan ScanText(std::u16string_view text);
// WrapTextCounted from a scan of `text` (ScanText(text)).
void WrapScanned(std::u16string_view text, const TextScan& scan, const WidthFunction& measure,
                 int available_width,
                 const std::function<void(std::u16string_view, std::size_t)>& emit);

// The characters of a UTF-16 text: a high surrogate followed by a low one is one
// character, every other unit (a lone surrogate included) is one. Appends the
// offset of each character's first unit to `starts`.
void CharacterStarts(std::u16string_view text, std::vector<std::size_t>& starts);

}  // namespace versetta
