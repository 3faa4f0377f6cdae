/*
 * Decides whether a trimmed line is a scene heading or a stage direction, using ICU character
 * properties and fixed word lists. IsHeadingLine tries Fountain marks, screenplay prefixes and a
 * Han ordinal first. It then needs a heading word, followed by the line's end, a colon or stop
 * mark, a numeral, an all-capitals line, or, in a text without case, at most four words.
 * DirectionOfLine tells brackets, an unclosed bracket and parentheses from other forms: emphasis
 * marks, forced and capitalised transitions, and printed entrances and exits.
 */
#include "speakers/stage_marks.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <array>
#include <cstddef>
#include <string>

namespace versetta {

namespace {

// The words that open a heading, case folded, in the languages plays are often
// written in. Words a character could be named ("Chorus") stay out.
constexpr std::array<std::u16string_view, 29> kHeadingWords = {
    u"act",      u"scene",  u"prologue", u"epilogue", u"induction", u"interlude",
    u"akt",      u"szene",  u"aufzug",   u"auftritt", u"acte",      u"scène",
    u"acto",     u"escena", u"jornada",  u"atto",     u"scena",     u"akte",
    u"действие", u"сцена",  u"явление",  u"картина",  u"пролог",    u"эпилог",
    u"מערכה",    u"תמונה",  u"הפרק",     u"الفصل",    u"المشهد"};

// Spelled numbers, ordinals and small roman numerals, all case folded, matched by IsNumeral
// against the folded word.
constexpr std::array<std::u16string_view, 24> kNumberWords = {
    u"one",     u"two",  u"three", u"four",   u"five",  u"six",    u"seven", u"eight",
    u"nine",    u"ten",  u"first", u"second", u"third", u"fourth", u"fifth", u"sixth",
    u"seventh", u"last", u"final", u"i",      u"ii",    u"iii",    u"iv",    u"v"};

// The first word of a line (up to a space or a punctuation mark) and where it ends.
std::u16string_view FirstWord(std::u16string_view text) {
  std::size_t end = 0;
  while (end < text.size()) {
    char32_t code;
    std::size_t next = end;
    U16_NEXT(text.data(), next, text.size(), code);
    // A non-spacing mark stays in the word, so a letter written with a combining accent does not
    // end it.
    if (!u_isalnum(code) && u_charType(code) != U_NON_SPACING_MARK) break;
    end = next;
  }
  return text.substr(0, end);
}

std::u16string Folded(std::u16string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    char32_t code;
    U16_NEXT(text.data(), i, text.size(), code);
    const char32_t folded = u_foldCase(code, U_FOLD_CASE_DEFAULT);
    char16_t units[2];
    std::size_t length = 0;
    // The conversion writes one or two units, and `units` holds two, the most a code point needs.
    U16_APPEND_UNSAFE(units, length, folded);
    out.append(units, length);
  }
  return out;
}

bool IsNumeral(std::u16string_view word) {
  if (word.empty()) return false;
  bool digits = true;
  bool roman = true;
  for (const char16_t unit : word) {
    digits = digits && unit >= u'0' && unit <= u'9';
    // Both tests run over every unit: "12" is digits, "XIV" roman, and "x1" is neither and falls
    // through to the word list.
    roman = roman && std::u16string_view(u"ivxlcdmIVXLCDM").find(unit) != std::u16string_view::npos;
  }
  if (digits || roman) return true;
  const std::u16string folded = Folded(word);
  for (const std::u16string_view number : kNumberWords) {
    if (folded == number) return true;
  }
  return false;
}

bool HasLowercase(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t code;
    U16_NEXT(text.data(), i, text.size(), code);
    if (u_isULowercase(code)) return true;
  }
  return false;
}

bool HasCase(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t code;
    U16_NEXT(text.data(), i, text.size(), code);
    // A text with no cased letter at all cannot mark a heading by capitals, so the last test
    // counts words instead.
    if (u_isULowercase(code) || u_isUUppercase(code)) return true;
  }
  return false;
}

std::size_t CountWords(std::u16string_view text) {
  std::size_t words = 0;
  bool in_word = false;
  for (const char16_t unit : text) {
    // Words are runs of non-space units: "ACT  ONE" counts 2.
    const bool space = unit == u' ' || unit == u'\t' || unit == 0x3000;
    if (!space && !in_word) ++words;
    in_word = !space;
  }
  return words;
}

bool StartsWithAscii(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char16_t unit = text[i];
    // Only the text is raised to capitals, so prefixes must be written in capitals: "int." matches
    // "INT".
    if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - u'a' + u'A');
    if (unit != prefix[i]) return false;
  }
  return true;
}

// "第三幕", "第二場": an ordinal of Han numerals or digits and a word for act or scene.
bool IsHanHeading(std::u16string_view text) {
  if (text.empty() || text[0] != u'第') return false;
  constexpr std::u16string_view kNumerals =
      u"一二三四五六七八九十百零〇两0123456789０１２３４５６７８９";
  std::size_t i = 1;
  while (i < text.size() && i <= 5 && kNumerals.find(text[i]) != std::u16string_view::npos) ++i;
  // No numeral, or a line that ends right after the numerals, is no heading.
  if (i == 1 || i >= text.size()) return false;
  return std::u16string_view(u"幕场場景出折回").find(text[i]) != std::u16string_view::npos;
}

}  // namespace

bool IsHeadingLine(std::u16string_view trimmed) {
  if (trimmed.empty()) return false;
  if (trimmed[0] == u'#') return true;  // a section of a Fountain file
  // A forced scene heading: ".THE BRIDGE" (not an ellipsis).
  if (trimmed[0] == u'.' && trimmed.size() > 1 && trimmed[1] != u'.' && trimmed[1] != u' ') {
    return true;
  }
  // A prefix counts only when a full stop or space follows it, so "INTERIOR" and "Esther" do not
  // match.
  for (const std::u16string_view prefix :
       {u"INT./EXT", u"INT/EXT", u"I/E", u"INT", u"EXT", u"EST"}) {
    if (StartsWithAscii(trimmed, prefix) && trimmed.size() > prefix.size() &&
        (trimmed[prefix.size()] == u'.' || trimmed[prefix.size()] == u' ')) {
      // "Int. kitchen" is a heading; "Ext" begins no sentence, but "est" does in Spanish.
      if (prefix != u"EST" || !HasLowercase(trimmed)) return true;
    }
  }
  if (IsHanHeading(trimmed)) return true;
  const std::u16string_view word = FirstWord(trimmed);
  if (word.empty()) return false;
  const std::u16string folded = Folded(word);
  bool heading_word = false;
  // There is no early exit: heading_word ends true if any listed word matches.
  for (const std::u16string_view candidate : kHeadingWords) heading_word |= folded == candidate;
  if (!heading_word) return false;
  std::u16string_view rest = trimmed.substr(word.size());
  while (!rest.empty() && (rest[0] == u' ' || rest[0] == u'\t')) rest.remove_prefix(1);
  // The heading word alone, or followed at once by a colon or stop mark: "SCENE." or "Prologue:".
  if (rest.empty() || rest[0] == u':' || rest[0] == u'.' || rest[0] == 0xFF1A) return true;
  // For example "Act 3", "Scene iv" or "ACT ONE".
  if (IsNumeral(FirstWord(rest))) return true;
  // "ACT THE FIRST", or a short line in a script without case.
  if (HasCase(trimmed)) return !HasLowercase(trimmed);
  // Without case, a heading word opening a line of up to four words is a heading.
  return CountWords(trimmed) <= 4;
}

DirectionForm DirectionOfLine(std::u16string_view trimmed) {
  if (trimmed.empty()) return DirectionForm::kNone;
  const char16_t first = trimmed.front();
  const char16_t last = trimmed.back();
  // A "]" anywhere on the line makes it a closed bracket direction; none means the direction goes
  // on to later lines.
  if (first == u'[') {
    return trimmed.find(u']') == std::u16string_view::npos ? DirectionForm::kBracketOpen
                                                           : DirectionForm::kBrackets;
  }
  // Parentheses must both open and close the line.
  if ((first == u'(' && last == u')') || (first == 0xFF08 && last == 0xFF09)) {
    return DirectionForm::kParentheses;
  }
  // The length test keeps "**" and "__" alone out, while "_He sits._" counts.
  if (trimmed.size() > 2 && (first == u'_' || first == u'*') && last == first) {
    return DirectionForm::kOther;
  }
  // A line that also ends in "<" is centred text as Fountain writes it, not a transition.
  if (first == u'>' && last != u'<') return DirectionForm::kOther;  // a forced transition
  // Transitions: "CUT TO:", "FADE IN:", "FADE OUT."
  if (HasCase(trimmed) && !HasLowercase(trimmed)) {
    if (trimmed.ends_with(u"TO:") || trimmed.starts_with(u"FADE ") || trimmed == u"THE END" ||
        trimmed == u"THE END.") {
      return DirectionForm::kOther;
    }
  }
  // Entrances and exits as printed plays write them without brackets.
  for (const std::u16string_view opening :
       {u"Enter ", u"Exit", u"Exeunt", u"Re-enter ", u"Manet ", u"Flourish", u"Alarum"}) {
    if (trimmed.starts_with(opening)) {
      const std::u16string_view after = trimmed.substr(opening.size());
      // Openings ending in a space need nothing more. The others must end the line or be followed
      // by a stop, space or comma, so "Exit." matches and "Exiting" does not.
      if (opening.back() == u' ' || after.empty() || after[0] == u'.' || after[0] == u' ' ||
          after[0] == u',') {
        return DirectionForm::kOther;
      }
    }
  }
  return DirectionForm::kNone;
}

}  // namespace versetta
