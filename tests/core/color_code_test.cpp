// Colour codes: RGB values and system colours told apart, and the practice text's
// fixed colours in the order the codes keep them.
#include "engine/color_code.h"

#include <gtest/gtest.h>

#include <ostream>

#include "html_document/html_export.h"
#include "test_support.h"

namespace versetta {
namespace {

using test::PrintTo;

struct DecodeCase {
  const char* name;
  std::int32_t code;
  DecodedColor expected;
};

class ColorCodeDecode : public testing::TestWithParam<DecodeCase> {};

TEST_P(ColorCodeDecode, TellsSystemColoursFromRgb) {
  const DecodedColor decoded = DecodeColorCode(GetParam().code);
  EXPECT_EQ(decoded.system_index, GetParam().expected.system_index);
  if (!decoded.system_index) {
    EXPECT_EQ(HtmlColor(decoded.rgb), HtmlColor(GetParam().expected.rgb));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColorCodeDecode,
    testing::Values(
        // Red is the lowest byte.
        DecodeCase{"Red", 0x0000FF, {std::nullopt, {255, 0, 0}}},
        DecodeCase{"BlueGreenRed", 0x563412, {std::nullopt, {0x12, 0x34, 0x56}}},
        DecodeCase{"Black", 0, {std::nullopt, {0, 0, 0}}},
        // As settings.dat stores them: signed integers.
        DecodeCase{"SystemWindow", -16777211, {kSystemColorWindow, {}}},
        DecodeCase{"SystemWindowText", -16777208, {kSystemColorWindowText, {}}},
        // Only a top byte of 0xFF names a system colour; any other top byte is ignored.
        DecodeCase{"TopByteFE", static_cast<std::int32_t>(0xFE000005u), {std::nullopt, {5, 0, 0}}},
        DecodeCase{"TopByte01", 0x01FFFFFF, {std::nullopt, {255, 255, 255}}}),
    [](const auto& info) { return info.param.name; });

TEST(ColorCode, SystemCodesAreTheStoredNegativeNumbers) {
  EXPECT_EQ(SystemColorCode(kSystemColorWindow), -16777211);
  EXPECT_EQ(SystemColorCode(kSystemColorWindowText), -16777208);
  EXPECT_EQ(DecodeColorCode(SystemColorCode(15)).system_index, 15);
}

TEST(ColorCode, ThePracticeTextColours) {
  EXPECT_EQ(HtmlColor(RgbFromColorCode(kCoverBackColor)), "#808080");
  EXPECT_EQ(HtmlColor(RgbFromColorCode(kCoverTextColor)), "#8B8B8B");
  EXPECT_EQ(HtmlColor(RgbFromColorCode(kDigitColor)), "#0080FF");
}

}  // namespace
}  // namespace versetta
