#include "storage/utf8_codec.h"

#include <gtest/gtest.h>

#include "engine/random_source.h"
#include "test_support.h"

namespace versetta {
namespace {

using test::PrintTo;

// A text in both of its UTF-8 forms: the data files' (each UTF-16 unit on its
// own) and the standard one (for text that leaves the program).
struct CodecCase {
  const char* name;
  std::u16string text;
  std::string bytes;
  std::string standard;
};

class Utf8Forms : public testing::TestWithParam<CodecCase> {};

TEST_P(Utf8Forms, EncodesUnitByUnitAndDecodesBack) {
  const auto& c = GetParam();
  EXPECT_EQ(Utf8Codec::Encode(c.text), c.bytes);
  EXPECT_EQ(Utf8Codec::Decode(c.bytes), c.text);
}

TEST_P(Utf8Forms, EncodesStandardUtf8) {
  EXPECT_EQ(EncodeStandardUtf8(GetParam().text), GetParam().standard);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Forms,
    testing::Values(
        CodecCase{"Empty", u"", "", ""},
        CodecCase{"Ascii", u"Annabel Lee\r\n~\x7F", "Annabel Lee\r\n~\x7F", "Annabel Lee\r\n~\x7F"},
        CodecCase{"TwoByteLimits", u"\u0080\u07FF", "\xC2\x80\xDF\xBF", "\xC2\x80\xDF\xBF"},
        CodecCase{"ThreeByte", u"\u20AC\uFFFF", "\xE2\x82\xAC\xEF\xBF\xBF",
                  "\xE2\x82\xAC\xEF\xBF\xBF"},
        // A character outside the BMP: each surrogate becomes its own three bytes in
        // the data files, one four-byte sequence in standard UTF-8.
        CodecCase{"Emoji", u"\U0001F600", "\xED\xA0\xBD\xED\xB8\x80", "\xF0\x9F\x98\x80"},
        CodecCase{"FirstOutsideBmp", u"\U00010000", "\xED\xA0\x80\xED\xB0\x80", "\xF0\x90\x80\x80"},
        CodecCase{"LastCodePoint", u"\U0010FFFF", "\xED\xAF\xBF\xED\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        // A lone surrogate is kept in the data files; standard UTF-8 has no form for it.
        CodecCase{"LoneHigh", u"\xD83D", "\xED\xA0\xBD", "\xEF\xBF\xBD"},
        CodecCase{"LoneLowThenLetter",
                  u"\xDE00"
                  u"a",
                  "\xED\xB8\x80"
                  "a",
                  "\xEF\xBF\xBD"
                  "a"},
        CodecCase{"LoneHighThenPair", u"\xD83D\xD83D\xDE00", "\xED\xA0\xBD\xED\xA0\xBD\xED\xB8\x80",
                  "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        CodecCase{"NulIsKept", std::u16string(1, u'\0') + u"x", std::string("\0x", 2),
                  std::string("\0x", 2)}),
    [](const auto& info) { return info.param.name; });

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u16string text;
};

class Utf8CodecDecode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8CodecDecode, DecodesAsTheLeadByteSays) {
  EXPECT_EQ(Utf8Codec::Decode(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8CodecDecode,
                         testing::Values(
                             // Four-byte sequences read as the same pair as the six-byte form.
                             DecodeCase{"FourByteSequence", "\xF0\x9F\x98\x80", u"\U0001F600"},
                             // A stray continuation byte is a one-byte sequence of its own value.
                             DecodeCase{"StrayContinuation",
                                        "\x80"
                                        "a",
                                        u"\u0080a"},
                             // Continuation bytes are not checked: the offsets make the value.
                             DecodeCase{"UncheckedContinuation", "\xC3\x41", u"\u0081"},
                             // A sequence cut off by the end never reads past it.
                             DecodeCase{"CutOffAtEnd", "a\xE2\x82", u"a\uFFFD"},
                             // Six-byte forms beyond 0x7FFFFFFF become the replacement character.
                             DecodeCase{"SixByteTooLarge", "\xFE\xBF\xBF\xBF\xBF\xBF", u"\uFFFD"},
                             // Values beyond U+10FFFF have no UTF-16 form: one replacement
                             // character for the whole sequence, never a lone surrogate.
                             DecodeCase{"BeyondLastCodePoint", "\xF4\x90\x80\x80x", u"\uFFFDx"},
                             DecodeCase{"FourByteLargest", "\xF7\xBF\xBF\xBF", u"\uFFFD"},
                             DecodeCase{"FiveByte", "\xF8\x88\x80\x80\x80!", u"\uFFFD!"},
                             DecodeCase{"SixByteLargest", "\xFD\xBF\xBF\xBF\xBF\xBF", u"\uFFFD"},
                             // The offsets give a short form's value, as the files have it.
                             DecodeCase{"ShortFormByItsOffsets", "\xC0\xAF", u"/"}),
                         [](const auto& info) { return info.param.name; });

// The render's allocation-free decoder must read everything as Utf8Codec::Decode
// does: the codec's own output (lone and paired surrogates included) and bytes the
// codec never makes.
TEST(AppendUtf16, ReadsAsTheCodecDoes) {
  RandomSource random(17);
  for (int round = 0; round < 2000; ++round) {
    std::u16string text;
    // Every other round is mostly ASCII and longer, so runs of ASCII meet other units
    // at every place in and around the decoder's eight-byte steps.
    const bool mostly_ascii = round % 2 == 1;
    const auto length = random.Below(mostly_ascii ? 40 : 12);
    for (std::uint64_t k = 0; k < length; ++k) {
      const std::uint64_t pick = mostly_ascii && random.Below(8) != 0 ? 0 : random.Below(5);
      const std::uint64_t unit = pick == 0   ? random.Below(0x80)
                                 : pick == 1 ? 0x80 + random.Below(0x780)
                                 : pick == 2 ? 0xD800 + random.Below(0x800)
                                             : random.Below(0x10000);
      text.push_back(static_cast<char16_t>(unit));
    }
    std::u16string back = u"x";
    AppendUtf16(back, Utf8Codec::Encode(text));
    ASSERT_EQ(back, u"x" + text);
  }
  for (const std::string bytes : {"\xF0\x9F\x98\x80", "a\xC3", "\xC3\x41", "\xE2\x82", "\xFF!"}) {
    std::u16string back;
    AppendUtf16(back, bytes);
    EXPECT_EQ(back, Utf8Codec::Decode(bytes));
  }
}

TEST(AppendUtf8, AppendsTheCodecsBytes) {
  std::string out = "x";
  AppendUtf8(out, u"\u00E9\U0001F600");
  EXPECT_EQ(out, "x\xC3\xA9\xED\xA0\xBD\xED\xB8\x80");
}

TEST(StandardUtf8, TheCodecReadsItBack) {
  const std::u16string text = u"Lee \U0001F600 \u00E9\u20AC";
  EXPECT_EQ(Utf8Codec::Decode(EncodeStandardUtf8(text)), text);
}

}  // namespace
}  // namespace versetta
