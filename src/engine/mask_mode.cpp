#include "engine/mask_mode.h"

#include <array>
#include <cctype>

namespace versetta {
namespace {

constexpr std::array<std::string_view, kModeCount> kCaptions = {
    "Show all",   "First letter", "First letter & blanks", "Blanks",
    "Cover text", "Beginnings",   "Scramble words",        "Scramble inside",
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<MaskMode> ModeFromNumber(int number) {
  if (number < 1 || number > kModeCount) return std::nullopt;
  return static_cast<MaskMode>(number);
}

std::string_view ModeCaption(MaskMode mode) {
  return kCaptions[static_cast<std::size_t>(static_cast<int>(mode) - 1)];
}

std::optional<MaskMode> ModeFromCaption(std::string_view caption) {
  if (SameIgnoringCase(caption, "First letter && blanks")) return MaskMode::FirstLetterBlanks;
  for (int number = 1; number <= kModeCount; ++number) {
    if (SameIgnoringCase(caption, kCaptions[static_cast<std::size_t>(number - 1)])) {
      return static_cast<MaskMode>(number);
    }
  }
  return std::nullopt;
}

}  // namespace versetta
