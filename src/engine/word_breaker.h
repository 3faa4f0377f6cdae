// Words and characters beyond what spaces and single code units tell: the word
// breaker for scripts written without spaces (Han, Hiragana, Katakana, Thai, Lao,
// Khmer, Myanmar), the characters as a reader sees them (extended grapheme
// clusters) and the joining of Arabic-like letters. ICU's C library does the work.
//
//   NeedsWordBreaker(u"床前明月光")   -> true; lines without such units are cut at
//                                     separators alone, exactly as ever
//   BreakLine(u"床前明月光，", places) -> "床前" | "明月光，"  (a token per word)
//   FirstClusterLength(u"👍🏽ok")      -> 4 (the thumb and its skin tone)
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace versetta {

// A unit of a script written without spaces between words. A high surrogate of the
// planes of the rarer ideographs counts; its low surrogate is a word unit anyway.
constexpr bool IsSpacelessUnit(char16_t unit) {
  return (unit >= 0x0E00 && unit <= 0x0EFF) ||  // Thai, Lao
         (unit >= 0x1000 && unit <= 0x109F) ||  // Myanmar
         (unit >= 0x1780 && unit <= 0x17FF) ||  // Khmer
         (unit >= 0x19E0 && unit <= 0x19FF) ||  // Khmer symbols
         (unit >= 0x3005 && unit <= 0x3007) ||  // iteration mark, closing mark, ideographic zero
         (unit >= 0x3021 && unit <= 0x3029) ||  // Hangzhou numerals
         (unit >= 0x3031 && unit <= 0x3035) ||  // kana repeat marks
         (unit >= 0x3040 && unit <= 0x30FA) ||  // Hiragana, Katakana
         (unit >= 0x30FC && unit <= 0x30FF) ||  // prolonged sound mark, digraphs
         (unit >= 0x31F0 && unit <= 0x31FF) ||  // Katakana extension
         (unit >= 0x3400 && unit <= 0x4DBF) ||  // CJK extension A
         (unit >= 0x4E00 && unit <= 0x9FFF) ||  // CJK unified ideographs
         (unit >= 0xA9E0 && unit <= 0xA9FF) ||  // Myanmar extension B
         (unit >= 0xAA60 && unit <= 0xAA7F) ||  // Myanmar extension A
         (unit >= 0xF900 && unit <= 0xFAFF) ||  // CJK compatibility ideographs
         (unit >= 0xFF66 && unit <= 0xFF9F) ||  // halfwidth Katakana
         (unit >= 0xD840 && unit <= 0xD87F);    // planes 2 and 3: CJK extensions B to H
}

// The punctuation of East Asian texts (ideographic space, comma and full stop,
// corner brackets, fullwidth signs): a separator like ASCII punctuation. Only a line
// that needs the word breaker holds any, so every other line keeps its old tokens.
constexpr bool IsWidePunctuation(char16_t unit) {
  return (unit >= 0x3000 && unit <= 0x3004) || (unit >= 0x3008 && unit <= 0x3020) ||
         unit == 0x3030 || (unit >= 0x3036 && unit <= 0x303F) || unit == 0x30FB ||
         (unit >= 0xFF01 && unit <= 0xFF0F) || (unit >= 0xFF1A && unit <= 0xFF20) ||
         (unit >= 0xFF3B && unit <= 0xFF40) || (unit >= 0xFF5B && unit <= 0xFF65);
}

// Whether a line holds a unit of a spaceless script or East Asian punctuation, so
// that BreakLine, not the separators alone, cuts it into tokens.
bool NeedsWordBreaker(std::u16string_view line);

// One token of a line: [begin, end), its word [word_begin, word_end).
struct TokenPlace {
  std::size_t begin = 0;
  std::size_t word_begin = 0;
  std::size_t word_end = 0;
  std::size_t end = 0;
};

// Appends the tokens of a line that needs the word breaker. The line is cut at
// separators (East Asian punctuation among them) as any line is; a run of word units
// is cut further wherever ICU's word break iterator ends one word and starts the next
// and one of the two touching characters is of a spaceless script. Each such word is a
// token whose separators are empty; punctuation ICU does not call a word stays with
// the word beside it.
void BreakLine(std::u16string_view line, std::vector<TokenPlace>& out);

// The units BreakLine has handed to ICU or looked at itself on this thread so far: a
// count of its work, which grows in step with the length of the lines it breaks.
std::size_t BreakerWork();

// The characters of a text as a reader sees them (extended grapheme clusters: a
// letter with its combining marks, an emoji with its modifiers and joiners): appends
// the offset of each one's first unit to `starts`.
void ClusterStarts(std::u16string_view text, std::vector<std::size_t>& starts);
// The units of the first such character (0 for an empty text).
std::size_t FirstClusterLength(std::u16string_view text);
// The number of such characters.
std::size_t ClusterCount(std::u16string_view text);

// Whether the first character of `word` (its first `first_units` units) joins the
// letter after it in cursive writing (Arabic, Syriac, N'Ko, ...): shown alone it must
// be followed by a zero-width joiner to keep the form it has in the word.
bool JoinsNext(std::u16string_view word, std::size_t first_units);

// Whether a line's first strong character is right-to-left (Hebrew, Arabic, Syriac,
// Thaana, ...): such a line is laid out right to left and set against the right edge.
bool StartsRightToLeft(std::u16string_view line);

// The zero-width joiner.
inline constexpr char16_t kZeroWidthJoiner = 0x200D;

}  // namespace versetta
