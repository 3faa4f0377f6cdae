// The six colour schemes of the display options: four plain ones and two that lay
// a picture under the text. A scheme's text and background colours are colour
// codes (shell/colour_code.h), so "White" and "Text1" follow the system's text
// colour. The picture index is what settings.dat keeps as "backgroundimageindex".
#pragma once

#include <array>
#include <cstdint>

namespace versetta {

inline constexpr std::int32_t kClWindowText = static_cast<std::int32_t>(0xFF000008);
inline constexpr std::int32_t kClWhite = 0xFFFFFF;
inline constexpr std::int32_t kClSilver = 0xC0C0C0;
inline constexpr std::int32_t kClBlack = 0x000000;

// Entries of the scheme pictures.
inline constexpr int kNoPicture = -1;
inline constexpr int kDottedPicture = 0;  // "Text2"
inline constexpr int kLinedPicture = 1;   // "Text1"

struct ColourScheme {
  const char* Name;  // the swatch's objectName
  const char* Caption;
  int X;  // the swatch's left edge in the options panel
  std::int32_t FontColor;
  std::int32_t BackgroundColor;
  int PictureIndex;
};

// In the order the swatches stand, left to right.
inline constexpr std::array<ColourScheme, 6> kColourSchemes{{
    {"whiteScheme", "White", 10, kClWindowText, kClWhite, kNoPicture},
    {"sepiaScheme", "Sepia", 54, 2960685, 7509684, kNoPicture},
    {"grayScheme", "Gray", 99, 15066597, 4605510, kNoPicture},
    {"text1Scheme", "Text1", 144, kClWindowText, kClSilver, kLinedPicture},
    {"text2Scheme", "Text2", 189, 15921906, 5719357, kDottedPicture},
    {"blackScheme", "Black", 234, kClWhite, kClBlack, kNoPicture},
}};

}  // namespace versetta
