// MaskMode: the eight practice modes, numbered as the setting
// "currentlabel" stores them, with their captions.
//
//   ModeFromNumber(5)          -> MaskMode::CoverText (nullopt outside 1..8)
//   ModeNumber(MaskMode::CoverText) -> 5
//   ModeCaption(mode)          -> "Cover text" (UTF-8, as shown on the toolbar:
//                                 "First letter & blanks" with one ampersand)
//   ModeFromCaption("cover text") -> MaskMode::CoverText (case-insensitive;
//                                 "First letter && blanks" is accepted too)
#pragma once

#include <optional>
#include <string_view>

namespace versetta {

enum class MaskMode : int {
  ShowAll = 1,
  FirstLetter = 2,
  FirstLetterBlanks = 3,
  Blanks = 4,
  CoverText = 5,
  Beginnings = 6,
  ScrambleWords = 7,
  ScrambleInside = 8,
};

inline constexpr int kModeCount = 8;

std::optional<MaskMode> ModeFromNumber(int number);
constexpr int ModeNumber(MaskMode mode) { return static_cast<int>(mode); }
std::string_view ModeCaption(MaskMode mode);
std::optional<MaskMode> ModeFromCaption(std::string_view caption);

// The three modes that show first-letter tokens.
constexpr bool IsFirstLetterMode(MaskMode mode) {
  return mode == MaskMode::FirstLetter || mode == MaskMode::FirstLetterBlanks ||
         mode == MaskMode::Blanks;
}

}  // namespace versetta
