#include "engine/word_breaker.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>

#include "engine/text_model.h"

namespace versetta {
namespace {

struct IteratorCloser {
  void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};
using Iterator = std::unique_ptr<UBreakIterator, IteratorCloser>;

// One iterator of each kind per thread, opened on first use (opening one loads its
// rules and dictionaries) and given each text in turn.
UBreakIterator* IteratorOver(UBreakIteratorType type, std::u16string_view text) {
  thread_local Iterator words;
  thread_local Iterator characters;
  Iterator& iterator = type == UBRK_WORD ? words : characters;
  UErrorCode status = U_ZERO_ERROR;
  if (!iterator) {
    // The root locale: its dictionaries serve every script, whatever the person's locale.
    iterator.reset(ubrk_open(type, "", nullptr, 0, &status));
    if (U_FAILURE(status)) {
      iterator.reset();
      return nullptr;
    }
  }
  ubrk_setText(iterator.get(), text.data(), static_cast<int32_t>(text.size()), &status);
  return U_SUCCESS(status) ? iterator.get() : nullptr;
}

bool IsTokenSeparator(char16_t unit) { return IsSeparatorUnit(unit) || IsWidePunctuation(unit); }

// The units the word breaker has looked at on this thread.
thread_local std::size_t breaker_work = 0;

bool HoldsSpaceless(std::u16string_view text) {
  breaker_work += text.size();
  for (const char16_t unit : text) {
    if (IsSpacelessUnit(unit)) return true;
  }
  return false;
}

// Whether a unit is a character of its own beside any other such unit: below the
// combining marks, or an ideograph or kana letter (none of them joins a neighbour,
// takes a mark or is half of a pair).
constexpr bool StandsAlone(char16_t unit) {
  return unit < 0x300 || (unit >= 0x4E00 && unit <= 0x9FFF) || (unit >= 0x3400 && unit <= 0x4DBF) ||
         (unit >= 0x3041 && unit <= 0x3096) || (unit >= 0x30A1 && unit <= 0x30FA);
}

// Whether every unit of `text` is a character of its own. Most words of most texts
// are, Chinese and Japanese ones too; they skip ICU.
bool SimpleUnits(std::u16string_view text) {
  for (const char16_t unit : text) {
    if (!StandsAlone(unit)) return false;
  }
  return true;
}

char32_t CodePointAt(std::u16string_view text, std::size_t at) {
  const char16_t unit = text[at];
  if (U16_IS_LEAD(unit) && at + 1 < text.size() && U16_IS_TRAIL(text[at + 1])) {
    return U16_GET_SUPPLEMENTARY(unit, text[at + 1]);
  }
  return unit;
}

}  // namespace

bool NeedsWordBreaker(std::u16string_view line) {
  for (const char16_t unit : line) {
    if (unit >= 0x0E00 && (IsSpacelessUnit(unit) || IsWidePunctuation(unit))) return true;
  }
  return false;
}

void BreakLine(std::u16string_view line, std::vector<TokenPlace>& out) {
  // ICU's boundaries over the whole line, each with whether the piece it ends is a
  // word (letters, digits, kana, ideographs) rather than punctuation or space.
  struct Boundary {
    std::size_t at;
    bool ends_word;
  };
  thread_local std::vector<Boundary> bounds;
  bounds.clear();
  if (UBreakIterator* iterator = IteratorOver(UBRK_WORD, line)) {
    for (int32_t at = ubrk_next(iterator); at != UBRK_DONE; at = ubrk_next(iterator)) {
      bounds.push_back(
          {static_cast<std::size_t>(at), ubrk_getRuleStatus(iterator) >= UBRK_WORD_NONE_LIMIT});
    }
  }
  breaker_work += line.size();
  const std::size_t size = line.size();
  std::size_t pos = 0;
  while (pos < size && IsTokenSeparator(line[pos])) ++pos;
  std::size_t token_begin = 0;
  std::size_t k = 0;  // the first boundary after `pos`
  while (pos < size) {
    std::size_t run_end = pos;
    while (run_end < size && !IsTokenSeparator(line[run_end])) ++run_end;
    // The run of word units [pos, run_end), cut where one word ends and the next
    // starts. Whether the piece so far holds a spaceless unit is kept as it grows, so
    // each unit is looked at a bounded number of times however long the run.
    std::size_t piece_begin = pos;
    std::size_t scanned = pos;  // the piece's units before this are in piece_spaceless
    bool piece_has_word = false;
    bool piece_spaceless = false;
    while (k < bounds.size() && bounds[k].at <= pos) ++k;
    for (; k < bounds.size() && bounds[k].at < run_end; ++k) {
      const std::size_t at = bounds[k].at;
      const std::size_t next =
          k + 1 < bounds.size() ? std::min(bounds[k + 1].at, run_end) : run_end;
      piece_has_word = piece_has_word || bounds[k].ends_word;
      piece_spaceless = piece_spaceless || HoldsSpaceless(line.substr(scanned, at - scanned));
      scanned = at;
      const bool starts_word = k + 1 < bounds.size() && bounds[k + 1].ends_word;
      if (piece_has_word && starts_word &&
          (piece_spaceless || HoldsSpaceless(line.substr(at, next - at)))) {
        out.push_back({token_begin, piece_begin, at, at});
        token_begin = piece_begin = at;
        piece_has_word = false;
        piece_spaceless = false;
      }
    }
    std::size_t separators_end = run_end;
    while (separators_end < size && IsTokenSeparator(line[separators_end])) ++separators_end;
    out.push_back({token_begin, piece_begin, run_end, separators_end});
    token_begin = pos = separators_end;
  }
}

std::size_t BreakerWork() { return breaker_work; }

void ClusterStarts(std::u16string_view text, std::vector<std::size_t>& starts) {
  UBreakIterator* iterator = SimpleUnits(text) ? nullptr : IteratorOver(UBRK_CHARACTER, text);
  if (iterator == nullptr) {
    CharacterStarts(text, starts);
    return;
  }
  for (int32_t at = ubrk_first(iterator);
       at != UBRK_DONE && static_cast<std::size_t>(at) < text.size(); at = ubrk_next(iterator)) {
    starts.push_back(static_cast<std::size_t>(at));
  }
}

std::size_t FirstClusterLength(std::u16string_view text) {
  if (text.size() <= 1 || (text[1] < 0x300 && !U16_IS_LEAD(text[0]) && text[0] != u'\r') ||
      (StandsAlone(text[0]) && StandsAlone(text[1]) && text[0] != u'\r')) {
    return text.size() <= 1 ? text.size() : 1;
  }
  UBreakIterator* iterator = IteratorOver(UBRK_CHARACTER, text);
  const int32_t end = iterator != nullptr ? ubrk_following(iterator, 0) : UBRK_DONE;
  if (end == UBRK_DONE) return U16_IS_LEAD(text[0]) && U16_IS_TRAIL(text[1]) ? 2 : 1;
  return static_cast<std::size_t>(end);
}

std::size_t ClusterCount(std::u16string_view text) {
  if (SimpleUnits(text)) return text.size();
  std::vector<std::size_t> starts;
  ClusterStarts(text, starts);
  return starts.size();
}

bool StartsRightToLeft(std::u16string_view line) {
  for (std::size_t at = 0; at < line.size(); ++at) {
    const char16_t unit = line[at];
    if (unit < 0x80) {
      if ((unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z')) return false;
      continue;  // digits, spaces and signs are not strong
    }
    switch (u_charDirection(static_cast<UChar32>(CodePointAt(line, at)))) {
      case U_LEFT_TO_RIGHT:
        return false;
      case U_RIGHT_TO_LEFT:
      case U_RIGHT_TO_LEFT_ARABIC:
        return true;
      default:
        break;
    }
    if (U16_IS_LEAD(unit)) ++at;
  }
  return false;
}

bool JoinsNext(std::u16string_view word, std::size_t first_units) {
  if (word.empty()) return false;
  const auto joining = [](char32_t c) {
    return static_cast<UJoiningType>(
        u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_JOINING_TYPE));
  };
  const UJoiningType first = joining(CodePointAt(word, 0));
  if (first != U_JT_DUAL_JOINING && first != U_JT_JOIN_CAUSING) return false;
  for (std::size_t at = first_units; at < word.size(); at += U16_IS_LEAD(word[at]) ? 2 : 1) {
    const UJoiningType next = joining(CodePointAt(word, at));
    if (next == U_JT_TRANSPARENT) continue;  // a mark on the letter: look past it
    return next == U_JT_DUAL_JOINING || next == U_JT_RIGHT_JOINING || next == U_JT_JOIN_CAUSING;
  }
  return false;
}

}  // namespace versetta
