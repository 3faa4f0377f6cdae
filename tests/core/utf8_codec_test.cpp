#include "storage/utf8_codec.h"

#include <gtest/gtest.h>

namespace versetta {
namespace {

struct CodecCase {
  const char* name;
  std::u16string text;
  std::string bytes;
};

class Utf8CodecRoundTrip : public testing::TestWithParam<CodecCase> {};

TEST_P(Utf8CodecRoundTrip, EncodesUnitByUnitAndDecodesBack) {
  const auto& c = GetParam();
  EXPECT_EQ(Utf8Codec::Encode(c.text), c.bytes);
  EXPECT_EQ(Utf8Codec::Decode(c.bytes), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8CodecRoundTrip,
    testing::Values(CodecCase{"Empty", u"", ""},
                    CodecCase{"Ascii", u"Annabel Lee\r\n", "Annabel Lee\r\n"},
                    CodecCase{"TwoByteLimits", u"\u0080\u07FF", "\xC2\x80\xDF\xBF"},
                    CodecCase{"ThreeByte", u"\u20AC\uFFFF", "\xE2\x82\xAC\xEF\xBF\xBF"},
                    // A character outside the BMP: each surrogate becomes its own three bytes.
                    CodecCase{"SurrogatePairAsSixBytes", u"\U0001F600", "\xED\xA0\xBD\xED\xB8\x80"},
                    CodecCase{"NulIsKept", std::u16string(1, u'\0') + u"x", std::string("\0x", 2)}),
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
                             DecodeCase{"SixByteTooLarge", "\xFE\xBF\xBF\xBF\xBF\xBF", u"\uFFFD"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace versetta
