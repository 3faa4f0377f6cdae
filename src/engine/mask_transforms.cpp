#include "engine/mask_transforms.h"

#include <algorithm>
#include <utility>

#include "engine/text_model.h"
#include "engine/word_breaker.h"

namespace versetta {
namespace {

// The scramble's mixing: this many swaps of two random positions.
constexpr int kScrambleSwaps = 15;

// Beginnings at this amount blanks nothing on lines of up to kBeginningsNoLimit tokens.
constexpr int kBeginningsNoLimitAmount = 30;
constexpr std::size_t kBeginningsNoLimit = 1000;

// Mixes items [first, first + m) of `items` by kScrambleSwaps random swaps.
template <class Items>
void SwapRandomly(Items& items, std::size_t first, std::size_t m, RandomSource& random) {
  for (int swap = 0; swap < kScrambleSwaps; ++swap) {
    const std::size_t i = static_cast<std::size_t>(random.Below(m));
    const std::size_t j = static_cast<std::size_t>(random.Below(m));
    std::swap(items[first + i], items[first + j]);
  }
}

// Whether every unit of `word` is a character of its own (no combining mark, no
// surrogate, no joiner): then a unit is a character and nothing asks ICU.
bool SimpleWord(std::u16string_view word) {
  for (const char16_t unit : word) {
    if (unit >= 0x300) return false;
  }
  return true;
}

}  // namespace

std::u16string FirstLetterTransform(std::u16string_view token, bool flagged, bool blanks,
                                    bool hide_first) {
  std::u16string out;
  AppendFirstLetterForm(out, token, FindWord(token), flagged, blanks, hide_first);
  return out;
}

std::u16string CoverTransform(std::u16string_view token, bool flagged) {
  std::u16string out;
  AppendCoverForm(out, token, FindWord(token), flagged);
  return out;
}

std::u16string ScrambleTransform(std::u16string_view token, bool flagged, bool whole,
                                 RandomSource& random) {
  std::u16string out;
  AppendScrambledForm(out, token, FindWord(token), flagged, whole, random);
  return out;
}

void AppendFirstLetterForm(std::u16string& out, std::u16string_view token, WordSpan span,
                           bool flagged, bool blanks, bool hide_first) {
  if (!blanks) flagged = true;
  if (!flagged) {
    out.append(token);
    return;
  }
  const std::u16string_view word = token.substr(span.begin, span.end - span.begin);
  out.append(token.substr(0, span.begin));
  // The first character as a reader sees it: a letter with its marks, an emoji with
  // its modifiers. A cursive letter shown alone keeps the form it has in the word.
  const std::size_t first_units = FirstClusterLength(word);
  const auto append_first = [&] {
    out.append(word.substr(0, first_units));
    if (first_units < word.size() && word[0] >= 0x600 && JoinsNext(word, first_units)) {
      out.push_back(kZeroWidthJoiner);
    }
  };
  if (!blanks) {
    append_first();
  } else {
    const std::size_t characters = ClusterCount(word);
    if (hide_first || characters == 0) {
      out.append(characters, kBlank);
    } else {
      append_first();
      out.append(characters - 1, kBlank);
    }
  }
  out.append(token.substr(span.end));
}

void AppendCoverForm(std::u16string& out, std::u16string_view token, WordSpan span, bool flagged) {
  if (!flagged) {
    out.append(token);
    return;
  }
  out.append(token.substr(0, span.begin));
  out.push_back(kCoverMark16);
  out.append(token.substr(span.begin, span.end - span.begin));
  out.push_back(kCoverMark16);
  out.append(token.substr(span.end));
}

void AppendScrambledForm(std::u16string& out, std::u16string_view token, WordSpan span,
                         bool flagged, bool whole, RandomSource& random) {
  const std::size_t at = out.size();
  out.append(token);
  if (!flagged) return;
  const std::u16string_view word = token.substr(span.begin, span.end - span.begin);
  for (const char16_t unit : word) {
    if (unit >= u'0' && unit <= u'9') return;
  }
  if (SimpleWord(word)) {
    // A unit is a character: the draws and swaps are made on the units in place.
    const std::size_t n = word.size();
    if ((!whole && n < 4) || n == 0) return;
    const std::size_t first = at + span.begin + (whole ? 0 : 1);
    const std::size_t m = whole ? n : n - 2;
    SwapRandomly(out, first, m, random);
    return;
  }
  thread_local std::vector<std::size_t> starts;
  starts.clear();
  ClusterStarts(word, starts);
  const std::size_t n = starts.size();
  if (!whole && n < 4) return;
  // The characters as views into `word`; the part to mix is [first, first + m).
  thread_local std::vector<std::u16string_view> characters;
  characters.clear();
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t end = k + 1 < n ? starts[k + 1] : word.size();
    characters.push_back(word.substr(starts[k], end - starts[k]));
  }
  const std::size_t first = whole ? 0 : 1;
  const std::size_t m = whole ? n : n - 2;
  SwapRandomly(characters, first, m, random);
  // The mixed word has the same units, so it takes the word's place exactly.
  std::size_t to = at + span.begin;
  for (const auto character : characters) {
    out.replace(to, character.size(), character);
    to += character.size();
  }
}

bool AppendSpacelessScrambledForm(std::u16string& out, std::u16string_view token, WordSpan span,
                                  bool whole, RandomSource& random) {
  const std::u16string_view word = token.substr(span.begin, span.end - span.begin);
  out.append(token.substr(0, span.begin));
  const std::size_t at = out.size();
  out.append(token.substr(span.begin));
  for (const char16_t unit : word) {
    if (unit >= u'0' && unit <= u'9') return false;
  }
  thread_local std::vector<std::size_t> starts;
  starts.clear();
  ClusterStarts(word, starts);
  thread_local std::vector<std::u16string_view> characters;
  characters.clear();
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : word.size();
    characters.push_back(word.substr(starts[k], end - starts[k]));
  }
  const auto all_alike = [&](std::size_t first, std::size_t m) {
    return std::all_of(characters.begin() + static_cast<std::ptrdiff_t>(first),
                       characters.begin() + static_cast<std::ptrdiff_t>(first + m),
                       [&](std::u16string_view c) { return c == characters[first]; });
  };
  const std::size_t n = characters.size();
  std::size_t first = 0;
  std::size_t m = n;
  if (!whole && n >= 4 && !all_alike(1, n - 2)) {
    first = 1;
    m = n - 2;
  }
  if (m < 2 || all_alike(first, m)) return false;
  const std::vector<std::u16string_view> before = characters;
  SwapRandomly(characters, first, m, random);
  // The swaps may have put every character back: a turn by one never does, as the
  // characters are not all alike.
  if (characters == before) {
    std::rotate(characters.begin() + static_cast<std::ptrdiff_t>(first),
                characters.begin() + static_cast<std::ptrdiff_t>(first + 1),
                characters.begin() + static_cast<std::ptrdiff_t>(first + m));
  }
  std::size_t to = at;
  for (const auto character : characters) {
    out.replace(to, character.size(), character);
    to += character.size();
  }
  return true;
}

std::size_t BeginningsLimit(int amount) {
  return amount == kBeginningsNoLimitAmount ? kBeginningsNoLimit
                                            : static_cast<std::size_t>(amount < 0 ? 0 : amount);
}

std::size_t BeginningsTransform(std::vector<std::u16string>& tokens, int amount) {
  const std::size_t limit = BeginningsLimit(amount);
  std::size_t masked = 0;
  for (std::size_t i = tokens.size(); i-- > limit;) {
    tokens[i] = FirstLetterTransform(tokens[i], true, true, true);
    ++masked;
  }
  return masked;
}

}  // namespace versetta
