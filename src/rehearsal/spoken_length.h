// What a speech engine can say of a line, and how long saying it takes before the
// engine has said it once: from the line's words and the speaking rate. Words are
// counted in every script; in scripts written without spaces, by characters.
//
//   IsSpeakable(u"— * —")            -> false (nothing to say: the line is skipped)
//   IsSpeakable(u"3:16")             -> true  (read as digits)
//   EstimateSpokenMs(u"To be, or not", 0.0) -> 4 words at the normal rate
#pragma once

#include <cstdint>
#include <string_view>

namespace versetta {

// The length of one spoken word of a space-separated script at the voice's own rate.
inline constexpr double kSpokenWordMs = 400.0;

// Whether the line holds a letter or a digit of any script.
bool IsSpeakable(std::u16string_view line);

// The words a reader says for the line: one per word, one per digit of a number, half
// a word per Chinese or Japanese character (about a syllable each) and a third of a
// word per character of Thai, Lao, Khmer or Myanmar. At least one for a speakable
// line, none for any other.
double SpokenWords(std::u16string_view line);

// The line's spoken length at `rate` (-1 half as fast as the voice's own, 1 twice as fast).
std::int64_t EstimateSpokenMs(std::u16string_view line, double rate);

}  // namespace versetta
