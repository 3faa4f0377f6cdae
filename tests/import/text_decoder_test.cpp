/*
 * Checks that TextDecoder::Decode turns a file's bytes into UTF-8 and reports which encoding it
 * read them in. Poems are written into several encodings with iconv and must decode back to the
 * same UTF-8. Leading marks must be recognised and removed. An encoding passed by the caller must
 * win over detection, and an unknown one must be refused. Bytes of binary files must be refused
 * with kNotText and a message that names the file.
 */
#include "import/text_decoder.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "import/import_refusal.h"

namespace versetta {
namespace {

// The poem's bytes in `encoding`, written by the C library's converter.
std::string Encoded(const std::string& utf8, const char* encoding) {
  // iconv_open returns (iconv_t)-1 for a pair it cannot convert, and the failure is reported with
  // the encoding's name.
  iconv_t converter = iconv_open(encoding, "UTF-8");
  EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1)) << encoding;
  // The output gets four times the input plus eight bytes, so one iconv call can convert the whole
  // poem; a 100-byte poem gets 408 bytes of room.
  std::string out(utf8.size() * 4 + 8, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  char* target = out.data();
  std::size_t out_left = out.size();
  // iconv moves `in` and `target` forward and counts down `in_left` and `out_left` as it converts,
  // and returns -1 on failure.
  EXPECT_NE(iconv(converter, &in, &in_left, &target, &out_left), static_cast<std::size_t>(-1));
  iconv_close(converter);
  // `out_left` is the room left unused, so trimming it leaves just the converted bytes: with 408
  // bytes of room and 200 left, 208 remain.
  out.resize(out.size() - out_left);
  return out;
}

// `name` labels the case in failure traces through SCOPED_TRACE.
struct EncodingCase {
  const char* name;
  const char* encoding;  // as iconv writes it
  const char* poem;      // UTF-8
};

// Each poem is kept in UTF-8 here and converted into its encoding when the test runs, so the
// expected text is the same string that was converted.
const EncodingCase kEncodings[] = {
    {"French", "WINDOWS-1252",
     "Demain, dès l'aube, à l'heure où blanchit la campagne,\nJe partirai. Vois-tu, je sais "
     "que tu m'attends.\nJ'irai par la forêt, j'irai par la montagne.\nJe ne puis demeurer loin "
     "de toi plus longtemps.\nJe marcherai les yeux fixés sur mes pensées,\nSans rien voir au "
     "dehors, sans entendre aucun bruit,\nSeul, inconnu, le dos courbé, les mains croisées,\n"
     "Triste, et le jour pour moi sera comme la nuit."},
    {"Russian", "KOI8-R",
     "Я помню чудное мгновенье:\nПередо мной явилась ты,\nКак мимолетное виденье,\nКак гений "
     "чистой красоты.\nВ томленьях грусти безнадежной,\nВ тревогах шумной суеты,\nЗвучал мне "
     "долго голос нежный\nИ снились милые черты."},
    {"Japanese", "SHIFT_JIS",
     "古池や蛙飛び込む水の音。閑さや岩にしみ入る蝉の声。五月雨をあつめて早し最上川。"
     "夏草や兵どもが夢の跡。旅に病んで夢は枯野をかけ廻る。荒海や佐渡によこたふ天河。"},
    {"Chinese", "GB18030",
     "床前明月光，疑是地上霜。举头望明月，低头思故乡。春眠不觉晓，处处闻啼鸟。"
     "夜来风雨声，花落知多少。白日依山尽，黄河入海流。欲穷千里目，更上一层楼。"},
    {"UTF-16LE without a mark", "UTF-16LE",
     "Shall I compare thee to a summer's day?\nThou "
     "art more lovely and more temperate."},
    {"UTF-16BE without a mark", "UTF-16BE",
     "Rough winds do shake the darling buds of May,\n"
     "And summer's lease hath all too short a date."},
};

TEST(TextDecoderTest, TheSamePoemReadsBackFromEachEncoding) {
  for (const EncodingCase& c : kEncodings) {
    SCOPED_TRACE(c.name);
    // No encoding is passed, so Decode must detect it from the bytes alone.
    const DecodedText decoded = TextDecoder::Decode(Encoded(c.poem, c.encoding), "poem.txt");
    EXPECT_EQ(decoded.Utf8, c.poem);
    // The detected encoding is only required to be named, not to match the iconv spelling.
    EXPECT_FALSE(decoded.Encoding.empty());
  }
}

TEST(TextDecoderTest, MarksAreReadAndDropped) {
  const struct {
    std::string bytes;
    const char* encoding;
  } cases[] = {
      {"\xEF\xBB\xBFh\xC3\xA9", "UTF-8"},
      {std::string("\xFF\xFEh\0\xE9\0", 6), "UTF-16LE"},
      {std::string("\xFE\xFF\0h\0\xE9", 6), "UTF-16BE"},
      {"h\xC3\xA9", "UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoding);
    // Every case holds the same three characters, so each must decode to the same UTF-8 with no
    // mark left, and report the encoding listed for it.
    const DecodedText decoded = TextDecoder::Decode(c.bytes, "a.txt");
    EXPECT_EQ(decoded.Utf8, "h\xC3\xA9");
    EXPECT_EQ(decoded.Encoding, c.encoding);
  }
}

TEST(TextDecoderTest, AForcedEncodingOverridesDetection) {
  // Valid UTF-8 read as Latin-1 shows each byte as a character of its own.
  const DecodedText decoded = TextDecoder::Decode("h\xC3\xA9", "a.txt", "ISO-8859-1");
  // Read as ISO-8859-1, each of the two bytes after "h" becomes a character of its own, and each
  // of those takes two bytes in UTF-8, so three input bytes give five.
  EXPECT_EQ(decoded.Utf8, "h\xC3\x83\xC2\xA9");
  EXPECT_EQ(decoded.Encoding, "ISO-8859-1");
  try {
    // A forced encoding that is unknown is refused with kUnknownEncoding, and the message names
    // the file.
    TextDecoder::Decode("abc", "a.txt", "no-such-encoding");
    FAIL() << "an unknown encoding was taken";
  } catch (const ImportRefusal& refusal) {
    EXPECT_EQ(refusal.Reason(), RefusalReason::kUnknownEncoding);
    EXPECT_NE(std::string(refusal.what()).find("a.txt"), std::string::npos);
  }
}

TEST(TextDecoderTest, BinaryBytesAreRefused) {
  std::string elf(
      "\x7F"
      "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0\x3E\0\x01\0\0\0",
      24);
  std::string png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0", 29);
  // These 200 bytes are all valid ASCII yet must be refused, so the text check looks at more than
  // whether the bytes decode.
  std::string controls(200, '\x01');
  for (const std::string& bytes : {elf, png, controls}) {
    try {
      TextDecoder::Decode(bytes, "song.txt");
      FAIL() << "binary bytes were read as text";
    } catch (const ImportRefusal& refusal) {
      EXPECT_EQ(refusal.Reason(), RefusalReason::kNotText);
      // The message quotes the file name exactly as it was passed.
      EXPECT_STREQ(refusal.what(), "Cannot import \"song.txt\": it is not a text file");
    }
  }
}

}  // namespace
}  // namespace versetta
