#include "engine/mask_transforms.h"

#include <utility>

#include "engine/text_model.h"
#include "storage/utf8_codec.h"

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

// The word of a token as UTF-16, in a buffer reused from call to call (the render
// transforms every token; this keeps it free of allocations).
std::u16string_view WordOf(std::string_view token, WordSpan span) {
  thread_local std::u16string word;
  word.clear();
  AppendUtf16(word, token.substr(span.begin, span.end - span.begin));
  return word;
}

// `out` becomes the token with its word replaced by `word`.
void ReplaceWordInto(std::string& out, std::string_view token, WordSpan span,
                     std::u16string_view word) {
  out.assign(token.substr(0, span.begin));
  AppendUtf8(out, word);
  out.append(token.substr(span.end));
}

bool IsAscii(std::string_view bytes) {
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::string FirstLetterTransform(std::string_view token, bool flagged, bool blanks,
                                 bool hide_first) {
  std::string out;
  FirstLetterTransformInto(out, token, flagged, blanks, hide_first);
  return out;
}

std::string CoverTransform(std::string_view token, bool flagged) {
  std::string out;
  CoverTransformInto(out, token, flagged);
  return out;
}

std::string ScrambleTransform(std::string_view token, bool flagged, bool whole,
                              RandomSource& random) {
  std::string out;
  ScrambleTransformInto(out, token, flagged, whole, random);
  return out;
}

void FirstLetterTransformInto(std::string& out, std::string_view token, bool flagged, bool blanks,
                              bool hide_first) {
  if (!blanks) flagged = true;
  if (!flagged) {
    out.assign(token);
    return;
  }
  const WordSpan span = FindWord(token);
  const std::string_view word_bytes = token.substr(span.begin, span.end - span.begin);
  out.assign(token.substr(0, span.begin));
  // A word of ASCII bytes, where a byte is a character, skips the trip through
  // UTF-16; without blanks only the first character counts, so only its byte must be.
  if (blanks ? IsAscii(word_bytes)
             : word_bytes.empty() || static_cast<unsigned char>(word_bytes[0]) < 0x80) {
    const std::size_t characters = word_bytes.size();
    if (!blanks) {
      out.append(word_bytes.substr(0, characters == 0 ? 0 : 1));
    } else if (hide_first || characters == 0) {
      out.append(characters, static_cast<char>(kBlank));
    } else {
      out.push_back(word_bytes[0]);
      out.append(characters - 1, static_cast<char>(kBlank));
    }
    out.append(token.substr(span.end));
    return;
  }
  const std::u16string_view word = WordOf(token, span);
  // The first character: one unit, or two for a surrogate pair.
  const std::size_t first_units =
      word.size() >= 2 && IsHighSurrogate(word[0]) && IsLowSurrogate(word[1]) ? 2
      : word.empty()                                                          ? 0
                                                                              : 1;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < word.size(); ++i, ++characters) {
    if (IsHighSurrogate(word[i]) && i + 1 < word.size() && IsLowSurrogate(word[i + 1])) ++i;
  }
  if (!blanks) {
    AppendUtf8(out, word.substr(0, first_units));
  } else if (hide_first || characters == 0) {
    out.append(characters, static_cast<char>(kBlank));
  } else {
    AppendUtf8(out, word.substr(0, first_units));
    out.append(characters - 1, static_cast<char>(kBlank));
  }
  out.append(token.substr(span.end));
}

void CoverTransformInto(std::string& out, std::string_view token, bool flagged) {
  if (!flagged) {
    out.assign(token);
    return;
  }
  const WordSpan span = FindWord(token);
  out.assign(token.substr(0, span.begin));
  out.push_back(kCoverMark);
  out.append(token.substr(span.begin, span.end - span.begin));
  out.push_back(kCoverMark);
  out.append(token.substr(span.end));
}

void ScrambleTransformInto(std::string& out, std::string_view token, bool flagged, bool whole,
                           RandomSource& random) {
  out.assign(token);
  if (!flagged) return;
  const WordSpan span = FindWord(token);
  for (std::size_t i = span.begin; i < span.end; ++i) {
    if (token[i] >= '0' && token[i] <= '9') return;
  }
  if (IsAscii(token.substr(span.begin, span.end - span.begin))) {
    // A byte is a character: the same draws and swaps, made on the bytes in place.
    const std::size_t n = span.end - span.begin;
    if ((!whole && n < 4) || n == 0) return;
    const std::size_t first = span.begin + (whole ? 0 : 1);
    const std::size_t m = whole ? n : n - 2;
    SwapRandomly(out, first, m, random);
    return;
  }
  const std::u16string_view word = WordOf(token, span);
  thread_local std::vector<std::size_t> starts;
  starts.clear();
  CharacterStarts(word, starts);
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
  thread_local std::u16string result;
  result.clear();
  for (const auto character : characters) result.append(character);
  ReplaceWordInto(out, token, span, result);
}

std::size_t BeginningsLimit(int amount) {
  return amount == kBeginningsNoLimitAmount ? kBeginningsNoLimit
                                            : static_cast<std::size_t>(amount < 0 ? 0 : amount);
}

std::size_t BeginningsTransform(std::vector<std::string>& tokens, int amount) {
  const std::size_t limit = BeginningsLimit(amount);
  std::size_t masked = 0;
  for (std::size_t i = tokens.size(); i-- > limit;) {
    tokens[i] = FirstLetterTransform(tokens[i], true, true, true);
    ++masked;
  }
  return masked;
}

}  // namespace versetta
