// Colour codes, as settings.dat and the colour schemes keep them, and the fixed
// colours of the practice text (covered words and digits).
//
//   0x00BBGGRR   an RGB colour, red in the lowest byte
//   0xFF0000nn   system colour nn (the window, the window text, ...), which only
//                the interface can resolve, through its palette
//
//   DecodedColor colour = DecodeColorCode(code);
//   if (colour.system_index) ...resolve system colour *colour.system_index...
//   else ...use colour.rgb...
#pragma once

#include <cstdint>
#include <optional>

namespace versetta {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The RGB value of a colour code (0x00BBGGRR); the top byte is ignored.
constexpr Rgb RgbFromColorCode(std::uint32_t code) {
  return {static_cast<std::uint8_t>(code & 0xFF), static_cast<std::uint8_t>((code >> 8) & 0xFF),
          static_cast<std::uint8_t>((code >> 16) & 0xFF)};
}

// The system colours the program names.
inline constexpr int kSystemColorWindow = 5;      // behind text areas
inline constexpr int kSystemColorWindowText = 8;  // text on it

// The code of system colour `index` as the settings record holds it (a negative
// 32-bit integer: 0xFF000005 is -16777211).
constexpr std::int32_t SystemColorCode(int index) {
  return static_cast<std::int32_t>(0xFF000000u | (static_cast<std::uint32_t>(index) & 0xFF));
}

struct DecodedColor {
  std::optional<int> system_index;  // set for a system colour: its index
  Rgb rgb;                          // otherwise: the colour
  friend bool operator==(const DecodedColor&, const DecodedColor&) = default;
};

constexpr DecodedColor DecodeColorCode(std::int32_t code) {
  const auto value = static_cast<std::uint32_t>(code);
  if ((value >> 24) == 0xFF) return {static_cast<int>(value & 0xFF), {}};
  return {std::nullopt, RgbFromColorCode(value)};
}

// The practice text's own colours: a covered word is a grey bar (its letters a
// shade lighter than the bar), and a digit always shows in blue.
inline constexpr std::int32_t kCoverBackColor = 0x808080;  // #808080
inline constexpr std::int32_t kCoverTextColor = 0x8B8B8B;  // #8B8B8B
inline constexpr std::int32_t kDigitColor = 0xFF8000;      // #0080FF

}  // namespace versetta
