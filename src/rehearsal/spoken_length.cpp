/*
 * Estimates how many words a line stands for and how long it takes to say. It tokenizes the line,
 * counts each token's word core, and divides by a speed of two to the power of the rate.
 */
#include "rehearsal/spoken_length.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cmath>

#include "engine/text_model.h"
#include "engine/word_breaker.h"

namespace versetta {
namespace {

bool IsHanOrKana(char16_t unit) {
  return (unit >= 0x3005 && unit <= 0x3007) || (unit >= 0x3021 && unit <= 0x30FF) ||
         (unit >= 0x31F0 && unit <= 0x9FFF) || (unit >= 0xF900 && unit <= 0xFAFF) ||
         (unit >= 0xFF66 && unit <= 0xFF9F) || (unit >= 0xD840 && unit <= 0xD87F);
}

bool HoldsAlphanumeric(std::u16string_view text) {
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    // Steps by whole code points, so a surrogate pair is tested as one character.
    U16_NEXT(text.data(), i, length, c);
    if (u_isalnum(c)) return true;
  }
  return false;
}

double WordsOf(std::u16string_view word) {
  if (word.empty() || !HoldsAlphanumeric(word)) return 0.0;
  // A word of ASCII digits counts one word per digit: "316" counts as 3.
  if (std::all_of(word.begin(), word.end(), [](char16_t u) { return u >= u'0' && u <= u'9'; })) {
    return static_cast<double>(word.size());
  }
  const auto spaceless = std::find_if(word.begin(), word.end(), IsSpacelessUnit);
  if (spaceless == word.end()) return 1.0;
  const auto characters = static_cast<double>(ClusterCount(word));
  // Scripts without spaces are counted by clusters: 6 Han characters make 3 words, while 6 Thai
  // clusters make 2.
  return IsHanOrKana(*spaceless) ? characters / 2.0 : characters / 3.0;
}

}  // namespace

bool IsSpeakable(std::u16string_view line) { return HoldsAlphanumeric(line); }

double SpokenWords(std::u16string_view line) {
  double words = 0.0;
  ForEachToken(line, [&](std::u16string_view token) {
    const WordSpan span = FindWord(token);
    words += WordsOf(token.substr(span.begin, span.end - span.begin));
  });
  // A speakable line whose tokens add up to less than one word, such as a single Thai cluster at a
  // third of a word, still counts as one.
  if (words < 1.0 && IsSpeakable(line)) words = 1.0;
  return words;
}

std::int64_t EstimateSpokenMs(std::u16string_view line, double rate) {
  // Rate 1 gives speed 2, so 4 words take 4 × 400 / 2 = 800 ms; rate -1 gives 3200 ms.
  const double speed = std::exp2(std::clamp(std::isnan(rate) ? 0.0 : rate, -1.0, 1.0));
  return std::llround(SpokenWords(line) * kSpokenWordMs / speed);
}

}  // namespace versetta
