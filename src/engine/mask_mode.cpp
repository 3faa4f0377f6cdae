/*
 * Converts practice modes to and from their setting numbers and toolbar captions through one
 * caption table, where entry number − 1 holds the caption of mode number.
 */
#include "engine/mask_mode.h"

#include <array>

#include "storage/ascii_case.h"

namespace versetta {
namespace {

// The order must follow the enum's numbering, or captions and modes fall out of step.
constexpr std::array<std::string_view, kModeCount> kCaptions = {
    "Show all",   "First letter", "First letter & blanks", "Blanks",
    "Cover text", "Beginnings",   "Scramble words",        "Scramble inside",
};

}  // namespace

std::optional<MaskMode> ModeFromNumber(int number) {
  if (number < 1 || number > kModeCount) return std::nullopt;
  return static_cast<MaskMode>(number);
}

std::string_view ModeCaption(MaskMode mode) {
  return kCaptions[static_cast<std::size_t>(ModeNumber(mode) - 1)];
}

std::optional<MaskMode> ModeFromCaption(std::string_view caption) {
  // The table holds only the single-ampersand caption, so the doubled form is matched here.
  if (SameIgnoringAsciiCase(caption, "First letter && blanks")) return MaskMode::FirstLetterBlanks;
  for (int number = 1; number <= kModeCount; ++number) {
    if (SameIgnoringAsciiCase(caption, kCaptions[static_cast<std::size_t>(number - 1)])) {
      return ModeFromNumber(number);
    }
  }
  // An unknown or partial caption, such as "Cover", gives no mode.
  return std::nullopt;
}

}  // namespace versetta
