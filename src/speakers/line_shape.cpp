/*
 * Sorts one line of a play or script into a shape: blank, heading, stage direction, or a speaker's
 * name with speech after it (named) or alone on its line (cue). ShapeOfLine trims the line, lets
 * the stage-mark helpers claim headings and directions, then hands the rest to ReadName. ReadName
 * reads up to four words with ReadWord and judges their writing with CaseOf. It then looks at what
 * follows them: a colon, the line's end, or a full stop and space. All offsets in a LineShape
 * count UTF-16 units into the untrimmed line. NameKey and ShownName clean names through CleanName,
 * folding case only for the key.
 */
#include "speakers/line_shape.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <array>

#include "speakers/stage_marks.h"

namespace versetta {

namespace {

// ReadName reads no more words than this, so a longer run of words is never a name.
constexpr std::size_t kMostNameWords = 4;
constexpr std::size_t kLongestName = 40;       // UTF-16 units, extensions left out
// Counts the units of leading space, which is `begin` in ReadName.
constexpr std::size_t kCueIndent = 4;          // a cue of a script without case is indented
// SkipExtension looks at most this many units past the opening bracket for its closing one.
constexpr std::size_t kLongestExtension = 24;  // "(CONT'D)", "(V.O.)", "(into phone)"

// Small words a title-case name may hold in lower case: "Duke of York".
constexpr std::array<std::u16string_view, 16> kConnectors = {
    u"of",  u"the", u"de",  u"da",  u"di", u"del", u"la",  u"le",
    u"von", u"van", u"der", u"den", u"du", u"y",   u"and", u"al"};

// In scripts without case a name is told from a quotation only by its words: "他说："
// and "ישוע אמר:" ("he said:", "Jesus said:") introduce words, not a speaker.
constexpr std::array<std::u16string_view, 9> kSayingWords = {
    u"אמר", u"אמרה", u"ויאמר", u"ותאמר", u"עונה", u"قال", u"قالت", u"فقال", u"يقول"};
// A name whose last unit is any of these counts as a saying, whatever its other words.
constexpr std::u16string_view kSayingEndings = u"说說曰道问問答";

// Splits on single spaces and compares each word whole, so two spaces in a row only yield an empty
// word that matches nothing.
bool IsSaying(std::u16string_view name) {
  if (!name.empty() && kSayingEndings.find(name.back()) != std::u16string_view::npos) return true;
  std::size_t start = 0;
  while (start < name.size()) {
    std::size_t end = name.find(u' ', start);
    if (end == std::u16string_view::npos) end = name.size();
    const std::u16string_view word = name.substr(start, end - start);
    for (const std::u16string_view saying : kSayingWords) {
      if (word == saying) return true;
    }
    start = end + 1;
  }
  return false;
}

// 0xFF1A, 0xFF08 and 0xFF09 are the fullwidth colon and parentheses, so CJK punctuation ends names
// as ASCII does.
bool IsColon(char16_t unit) { return unit == u':' || unit == 0xFF1A; }
bool IsOpening(char16_t unit) { return unit == u'(' || unit == 0xFF08 || unit == u'['; }
bool IsClosing(char16_t unit) { return unit == u')' || unit == 0xFF09 || unit == u']'; }

// Besides letters, digits and combining marks, keeps apostrophes, hyphens, the katakana and Latin
// middle dots and the Hebrew geresh and gershayim inside a word. Spaces, full stops and colons end
// it.
bool IsNameCode(char32_t code) {
  if (u_isalnum(code)) return true;
  const int type = u_charType(code);
  if (type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK) return true;
  return code == u'\'' || code == 0x2019 || code == u'-' || code == 0x30FB || code == 0x00B7 ||
         code == 0x05F3 || code == 0x05F4;
}

// `letter`: any alphabetic code point. `first_upper`: the first of them is upper or title case.
// `upper` and `lower`: any letter of that case.
struct Word {
  std::size_t begin = 0;
  std::size_t end = 0;  // after the word and its full stop, if any
  bool dot = false;
  bool letter = false;
  bool first_upper = false;
  bool upper = false;
  bool lower = false;
};

// A word of a name starting at `pos`: its letters, then a full stop directly after.
Word ReadWord(std::u16string_view line, std::size_t pos) {
  Word word;
  word.begin = pos;
  bool first = true;
  while (pos < line.size()) {
    char32_t code;
    std::size_t next = pos;
    // Decodes a whole code point, so a surrogate pair is judged and skipped as one.
    U16_NEXT(line.data(), next, line.size(), code);
    if (!IsNameCode(code)) break;
    if (u_isalpha(code)) {
      if (!word.letter) word.first_upper = u_isUUppercase(code) || u_istitle(code);
      word.letter = true;
    }
    word.upper = word.upper || u_isUUppercase(code);
    word.lower = word.lower || u_isULowercase(code);
    first = false;
    pos = next;
  }
  // No name code read: `end` equals `begin`, which ReadName treats as no word, and a lone "." is
  // not taken.
  if (first) {
    word.end = word.begin;
    return word;
  }
  if (pos < line.size() && line[pos] == u'.') {
    word.dot = true;
    ++pos;
  }
  word.end = pos;
  return word;
}

bool IsConnector(std::u16string_view word) {
  for (const std::u16string_view connector : kConnectors) {
    if (word == connector) return true;
  }
  return false;
}

// kCapitals: no lower-case letters. kTitle: every word but later connectors starts upper.
// kUncased: letters without case, as in Han, Hebrew or Arabic.
enum class NameCase { kNone, kCapitals, kTitle, kUncased };

// How the words [0, count) of a name are written; kNone: not as a name is.
NameCase CaseOf(std::u16string_view line, const Word* words, std::size_t count) {
  bool upper = false;
  bool lower = false;
  bool title = true;
  std::size_t letters = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Word& word = words[i];
    if (!word.letter) return NameCase::kNone;  // "1." begins a list, not a speech
    upper = upper || word.upper;
    lower = lower || word.lower;
    // Counts units including a trailing full stop, so "A." gives 2 and is kCapitals while "A"
    // gives 1 and is kNone.
    letters += word.end - word.begin;
    const std::u16string_view text = line.substr(word.begin, word.end - word.begin);
    // "Duke of York" stays title case. "of York" does not, since a connector may not come first.
    // The text includes any full stop, so "de." is no connector.
    if (!word.first_upper && (word.upper || word.lower) && (i == 0 || !IsConnector(text))) {
      title = false;
    }
  }
  if (!upper && !lower) return NameCase::kUncased;
  if (!lower) return letters >= 2 ? NameCase::kCapitals : NameCase::kNone;
  return title ? NameCase::kTitle : NameCase::kNone;
}

// True when every unit is a Roman numeral letter or a full stop, as in "XII.", so such a capital
// run is not taken as a name.
bool IsRomanNumeral(std::u16string_view text) {
  for (const char16_t unit : text) {
    if (std::u16string_view(u"IVXLCDM.").find(unit) == std::u16string_view::npos) return false;
  }
  return true;
}

// Returns the first offset at or after `pos` that is not space, or the line's size.
std::size_t SkipSpaces(std::u16string_view line, std::size_t pos) {
  while (pos < line.size()) {
    char32_t code;
    std::size_t next = pos;
    U16_NEXT(line.data(), next, line.size(), code);
    if (!IsSpaceCode(code)) break;
    pos = next;
  }
  return pos;
}

// After an opening bracket at `pos`: just past its closing one, or npos.
std::size_t SkipExtension(std::u16string_view line, std::size_t pos) {
  // For "JOHN (V.O.)" with the bracket at 5 this returns 11. A nested bracket or a colon before
  // the closing one gives npos.
  for (std::size_t i = pos + 1; i < line.size() && i <= pos + kLongestExtension; ++i) {
    if (IsClosing(line[i])) return i + 1;
    if (IsOpening(line[i]) || IsColon(line[i])) return std::u16string_view::npos;
  }
  return std::u16string_view::npos;
}

// Reads a name at the line's first character (`begin`) and what ends it.
LineShape ReadName(std::u16string_view line, std::size_t begin, std::size_t end) {
  LineShape shape;
  std::size_t pos = begin;
  // The "@" stays inside the name's span; CleanName drops it later.
  const bool forced = line[pos] == u'@';
  if (forced) ++pos;
  Word words[kMostNameWords];
  std::size_t count = 0;
  std::size_t stop_words = 0;  // words up to the last one with a full stop and a space
  std::size_t stop_speech = 0;
  // Each pass adds a word and tests the words so far. A colon or the line's end returns at once,
  // so the shortest name that fits wins there, while a full stop is only remembered.
  while (count < kMostNameWords) {
    const Word word = ReadWord(line, pos);
    if (word.end == word.begin) break;
    words[count++] = word;
    pos = word.end;
    std::size_t after = SkipSpaces(line, pos);
    std::size_t name_end = pos;
    if (after < end && IsOpening(line[after])) {  // "JOHN (V.O.)", "HAMLET (aside):"
      const std::size_t closed = SkipExtension(line, after);
      if (closed == std::u16string_view::npos) break;
      name_end = closed;
      after = SkipSpaces(line, closed);
      // An extension may be followed by "^" and then only by a colon or the line's end.
      if (after < end && line[after] == u'^') after = SkipSpaces(line, after + 1);
      if (after < end && !IsColon(line[after])) break;
    }
    if (after < end && line[after] == u'^') after = SkipSpaces(line, after + 1);
    const NameCase name_case = CaseOf(line, words, count);
    if (name_case == NameCase::kNone) break;
    if (name_end - begin > kLongestName + kLongestExtension) break;
    shape.name_begin = begin;
    shape.name_end = name_end;
    // Records whether the last word read carried a full stop.
    shape.abbreviated = word.dot;
    if (after < end && IsColon(line[after])) {  // "HAMLET: To be", "ANNA:"
      // The text tested runs to `pos`, so an extension is left out of the saying check.
      if (name_case == NameCase::kUncased && IsSaying(line.substr(begin, pos - begin))) break;
      const std::size_t speech = SkipSpaces(line, after + 1);
      // Nothing after the colon: the name is a cue, as with "ANNA:".
      shape.kind = speech >= end ? ShapeKind::kCue : ShapeKind::kNamed;
      shape.speech_begin = speech;
      shape.colon = true;
      return shape;
    }
    if (after >= end && stop_words == 0) {  // alone on its line
      const std::size_t indent = begin;
      // "HAMLET" alone is a strong cue and "Ham." alone a weak one, while "Hamlet" alone is no
      // name.
      if (forced || name_case == NameCase::kCapitals ||
          (name_case == NameCase::kUncased && indent >= kCueIndent) ||
          (name_case == NameCase::kTitle && word.dot)) {
        if (name_case == NameCase::kCapitals &&
            IsRomanNumeral(line.substr(begin, name_end - begin))) {
          break;
        }
        shape.kind = ShapeKind::kCue;
        shape.weak = !forced && name_case != NameCase::kCapitals;
        return shape;
      }
      break;
    }
    if (word.dot && after > pos && name_end == pos) {  // "HAMLET. To be": the longest such
      stop_words = count;
      stop_speech = after;
    }
    // Nothing was skipped after the word, so the next unit is punctuation such as a comma.
    if (after == pos) break;  // a comma, a question mark: not a name
    pos = after;
  }
  // "HAMLET. To be": "To" keeps title case, "be" then ends the loop, and the stored single word is
  // checked again on its own as kCapitals. Speech starts at "To".
  if (stop_words > 0) {
    const NameCase name_case = CaseOf(line, words, stop_words);
    const std::size_t name_end = words[stop_words - 1].end;
    if (name_case == NameCase::kNone) return {};
    if (name_case == NameCase::kCapitals && IsRomanNumeral(line.substr(begin, name_end - begin))) {
      return {};
    }
    shape.kind = ShapeKind::kNamed;
    shape.name_begin = begin;
    shape.name_end = name_end;
    shape.speech_begin = stop_speech;
    shape.abbreviated = true;
    shape.weak = name_case != NameCase::kCapitals;
    return shape;
  }
  return {};
}

void AppendCode(std::u16string& out, char32_t code) {
  char16_t units[2];
  std::size_t length = 0;
  // Writes one or two units without checks, so `code` must be a valid code point.
  U16_APPEND_UNSAFE(units, length, code);
  out.append(units, length);
}

// The name without extensions, "@", "^", a final full stop, with single spaces;
// folded when asked.
std::u16string CleanName(std::u16string_view name, bool fold) {
  // `depth` counts open brackets, so an extension and everything inside it are dropped.
  std::u16string out;
  int depth = 0;
  bool space = false;
  for (std::size_t i = 0; i < name.size();) {
    char32_t code;
    U16_NEXT(name.data(), i, name.size(), code);
    // The bracket and colon tests take one unit, so only code points below 0x10000 are checked.
    if (code < 0x10000 && IsOpening(static_cast<char16_t>(code))) ++depth;
    if (depth > 0) {
      if (code < 0x10000 && IsClosing(static_cast<char16_t>(code))) --depth;
      continue;
    }
    if (code == u'@' || code == u'^' || (code < 0x10000 && IsColon(static_cast<char16_t>(code)))) {
      continue;
    }
    if (IsSpaceCode(code)) {
      // Only spaces after kept text set `space`, so leading spaces vanish and runs become one
      // space. "  JOHN  (V.O.)  " gives "JOHN".
      space = !out.empty();
      continue;
    }
    if (space) out += u' ';
    space = false;
    AppendCode(out, fold ? u_foldCase(code, U_FOLD_CASE_DEFAULT) : code);
  }
  while (!out.empty() && (out.back() == u'.' || out.back() == u' ')) out.pop_back();
  return out;
}

}  // namespace

bool IsSpaceCode(char32_t code) { return code == u' ' || code == u'\t' || u_isUWhiteSpace(code); }

LineShape ShapeOfLine(std::u16string_view line) {
  std::size_t begin = SkipSpaces(line, 0);
  std::size_t end = line.size();
  while (end > begin && IsSpaceCode(line[end - 1])) --end;
  if (begin == end) return {ShapeKind::kBlank};
  const std::u16string_view trimmed = line.substr(begin, end - begin);
  // Headings and directions are tested on the trimmed text, but ReadName gets the whole line and
  // bounds so its offsets match the untrimmed line.
  if (IsHeadingLine(trimmed)) return {ShapeKind::kHeading};
  switch (DirectionOfLine(trimmed)) {
    case DirectionForm::kBracketOpen:
      return {ShapeKind::kDirectionOpen};
    case DirectionForm::kParentheses: {
      LineShape shape{ShapeKind::kDirection};
      shape.parenthetical = true;
      return shape;
    }
    case DirectionForm::kBrackets:
    case DirectionForm::kOther:
      return {ShapeKind::kDirection};
    case DirectionForm::kNone:
      break;
  }
  return ReadName(line, begin, end);
}

bool ClosesDirection(std::u16string_view line) {
  // Any "]" anywhere in the line closes the direction.
  return line.find(u']') != std::u16string_view::npos;
}

std::u16string NameKey(std::u16string_view name) { return CleanName(name, true); }

std::u16string ShownName(std::u16string_view name) { return CleanName(name, false); }

// Compares units exactly, so both names should be cleaned the same way first. "j smith"
// abbreviates "john smith" and "ham" abbreviates "hamlet", but "ham" does not abbreviate "hamlet
// prince".
bool Abbreviates(std::u16string_view shorter, std::u16string_view longer) {
  if (shorter.size() >= longer.size()) return false;
  std::size_t s = 0;
  std::size_t l = 0;
  while (s < shorter.size()) {
    // Each word of the shorter name is the start of the longer name's word.
    if (l >= longer.size() || shorter[s] != longer[l]) return false;
    ++s;
    ++l;
    if (s == shorter.size() || shorter[s] == u' ') {
      while (l < longer.size() && longer[l] != u' ') ++l;
      // Both names must run out of words together, so the word counts match.
      if ((s == shorter.size()) != (l == longer.size())) return false;
      if (s < shorter.size()) ++s, ++l;
    }
  }
  return true;
}

}  // namespace versetta
