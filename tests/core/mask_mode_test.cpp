// MaskMode: numbers and captions.
#include "engine/mask_mode.h"

#include <gtest/gtest.h>

namespace versetta {
namespace {

TEST(MaskMode, NumbersAndCaptions) {
  // Listed in mode-number order, so captions[number - 1] belongs to mode number.
  const char* captions[] = {"Show all",       "First letter",   "First letter & blanks",
                            "Blanks",         "Cover text",     "Beginnings",
                            "Scramble words", "Scramble inside"};
  for (int number = 1; number <= kModeCount; ++number) {
    const auto mode = ModeFromNumber(number);
    ASSERT_TRUE(mode);
    EXPECT_EQ(static_cast<int>(*mode), number);
    EXPECT_EQ(ModeCaption(*mode), captions[number - 1]);
    // Each caption maps back to the mode that produced it.
    EXPECT_EQ(ModeFromCaption(captions[number - 1]), mode);
  }
  EXPECT_FALSE(ModeFromNumber(0));
  // Numbers outside 1 to kModeCount give no mode.
  EXPECT_FALSE(ModeFromNumber(9));
  // Caption matching ignores case and accepts "&&" for "&", but a caption's first word alone
  // matches nothing.
  EXPECT_EQ(ModeFromCaption("cover TEXT"), MaskMode::CoverText);
  EXPECT_EQ(ModeFromCaption("First letter && blanks"), MaskMode::FirstLetterBlanks);
  EXPECT_FALSE(ModeFromCaption("Cover"));
  // Blanks counts as a first-letter mode; Beginnings does not.
  EXPECT_TRUE(IsFirstLetterMode(MaskMode::Blanks));
  EXPECT_FALSE(IsFirstLetterMode(MaskMode::Beginnings));
}

}  // namespace
}  // namespace versetta
