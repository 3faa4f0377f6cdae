// Standard UTF-8 for text leaving the program: four-byte sequences outside the BMP.
#include "export/standard_utf8.h"

#include <gtest/gtest.h>

#include "storage/utf8_codec.h"

namespace versetta {
namespace {

// The edge code points of each UTF-8 length: 1 byte up to U+007F, 2 up to U+07FF, 3 up to U+FFFF,
// and 4 from U+10000 to U+10FFFF. The last three arrive as surrogate pairs in the u"" literal, and
// the encoder must join them.
TEST(StandardUtf8, Encodes) {
  EXPECT_EQ(EncodeStandardUtf8(u"aZ~\x7F"), "aZ~\x7F");
  EXPECT_EQ(EncodeStandardUtf8(u"\u00E9\u07FF"), "\xC3\xA9\xDF\xBF");
  EXPECT_EQ(EncodeStandardUtf8(u"\u20AC\uFFFF"), "\xE2\x82\xAC\xEF\xBF\xBF");
  EXPECT_EQ(EncodeStandardUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(EncodeStandardUtf8(u"\U0010FFFF"), "\xF4\x8F\xBF\xBF");
  EXPECT_EQ(EncodeStandardUtf8(u"\U00010000"), "\xF0\x90\x80\x80");
}

TEST(StandardUtf8, LoneSurrogatesBecomeReplacementCharacters) {
  // A high surrogate with nothing after it becomes U+FFFD.
  EXPECT_EQ(EncodeStandardUtf8(u"\xD83D"), "\xEF\xBF\xBD");
  EXPECT_EQ(EncodeStandardUtf8(u"\xDE00"
                               u"a"),
            "\xEF\xBF\xBD"
            "a");
  // The first high surrogate is followed by another high, so it alone becomes U+FFFD, and the next
  // pair joins into one four-byte character.
  EXPECT_EQ(EncodeStandardUtf8(u"\xD83D\xD83D\xDE00"), "\xEF\xBF\xBD\xF0\x9F\x98\x80");
}

// The program's own decoder must read the four-byte form back to the same UTF-16.
TEST(StandardUtf8, TheCodecReadsItBack) {
  const std::u16string text = u"Lee \U0001F600 \u00E9\u20AC";
  EXPECT_EQ(Utf8Codec::Decode(EncodeStandardUtf8(text)), text);
}

}  // namespace
}  // namespace versetta
