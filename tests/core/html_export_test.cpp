// The HTML document and the file's exact bytes.
#include "html_document/html_export.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace versetta {
namespace {

// The fixed prologue of every export; every line ends in CRLF.
const std::string kHead =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\r\n"
    "<HTML>\r\n"
    "<HEAD>\r\n"
    "<meta charset=\"utf-8\"/>\r\n"
    "<TITLE>PlusToHtml view</TITLe>\r\n"
    "</HEAD>\r\n";
const std::string kWhiteBody =
    "<BODY BGCOLOR=#FFFFFF TEXT=#000000>\r\n"
    "<BASEFONT   FACE=\"Courier New\" STYLE=\"color: #000000; font-size: 10pt\">\r\n"
    "<DIV ALIGN=LEFT>\r\n";
const std::string kTail = "</DIV>\r\n</BODY>\r\n</HTML>\r\n";
// Opening tag of a cover span, grey text on a grey background.
const std::string kCover = "<FONT STYLE=\"color: #8B8B8B; background-color: #808080\">";
const std::string kDigit = "<FONT STYLE=\"color: #0080FF\">";
// Digits inside a cover keep the digit colour on the cover background.
const std::string kCoveredDigit = "<FONT STYLE=\"color: #0080FF; background-color: #808080\">";

std::string White(const std::vector<std::u16string>& lines) {
  return ExportHtml(lines, HtmlViewStyle{});
}

// Counts CRLF pairs; each search resumes two bytes past the last one, so "\r\n\r\n" counts as two.
std::size_t LineCount(const std::string& bytes) {
  std::size_t count = 0;
  for (std::size_t at = bytes.find("\r\n"); at != std::string::npos;
       at = bytes.find("\r\n", at + 2)) {
    ++count;
  }
  return count;
}

TEST(HtmlExport, GoldenShowAll) {
  const std::vector<std::u16string> lines = {u"", u" It was many and many a year ago,",
                                             u" In a kingdom by the sea,"};
  const std::string expected = kHead + kWhiteBody +
                               "<BR>\r\n"
                               " It was many and many a year ago,<BR>\r\n"
                               " In a kingdom by the sea,<BR>\r\n"
                               "\r\n" +
                               kTail;
  EXPECT_EQ(White(lines), expected);
  // Prologue 6, body start 3 and tail 3 make 12, plus the empty line after the content: 13 beyond
  // one line per view line.
  EXPECT_EQ(LineCount(expected), lines.size() + 13);
}

TEST(HtmlExport, GoldenCoverText) {
  const std::vector<std::u16string> lines = {
      u"",
      u"In a \x03kingdom\x03 by the \x03sea\x03,",
      u" \x03"
      u"a1\x03 in 1849 \x03"
      u"12\x03",
      u"page 12",
      u"next",
  };
  // \x03 opens and closes a cover; a digit inside one closes the cover span and opens a
  // covered-digit span, as in "a1".
  const std::string expected = kHead + kWhiteBody +
                               "<BR>\r\n"
                               "In a " +
                               kCover + "kingdom</FONT> by the " + kCover +
                               "sea</FONT>,<BR>\r\n"
                               " " +
                               kCover + "a</FONT>" + kCoveredDigit + "1</FONT> in " + kDigit +
                               "1849</FONT> " + kCoveredDigit +
                               "12</FONT><BR>\r\n"
                               // A cover ends at its mark; a digit run at the end
                               // of a line stays open until the next change.
                               "page " +
                               kDigit +
                               "12<BR>\r\n"
                               "</FONT>next<BR>\r\n"
                               "\r\n" +
                               kTail;
  EXPECT_EQ(White(lines), expected);
}

TEST(HtmlExport, GoldenBlackSchemeWithAnOpenTagAtTheEnd) {
  HtmlViewStyle style;
  // Colour codes keep red in the low byte, so 0x00FFFF turns out as #FFFF00.
  style.background = RgbFromColorCode(0x000000);
  style.font_color = RgbFromColorCode(0x00FFFF);  // yellow: red and green
  style.font_face = u"Arial";
  style.point_size = 12;
  const std::string expected =
      kHead +
      "<BODY BGCOLOR=#000000 TEXT=#FFFF00>\r\n"
      "<BASEFONT   FACE=\"Arial\" STYLE=\"color: #FFFF00; font-size: 12pt\">\r\n"
      "<DIV ALIGN=LEFT>\r\n"
      "<BR>\r\n"
      "Psalm " +
      kDigit +
      "23<BR>\r\n"
      "</FONT>\r\n" +
      kTail;
  // The digit span left open on the last line is closed on a line of its own, which takes the
  // place of the usual empty line.
  EXPECT_EQ(ExportHtml({u"", u"Psalm 23"}, style), expected);
}

TEST(HtmlExport, BaseFontVariants) {
  HtmlViewStyle style;
  style.font_face = u"";
  // An empty face leaves out FACE, and a point size of 0 leaves out font-size.
  style.point_size = 0;
  EXPECT_NE(ExportHtml({}, style).find("\r\n<BASEFONT   STYLE=\"color: #000000\">\r\n"),
            std::string::npos);
  // A negative size becomes pixels of its magnitude: -13 gives 13px.
  style.point_size = -13;
  EXPECT_NE(ExportHtml({}, style).find("<BASEFONT   STYLE=\"color: #000000; font-size: 13px\">"),
            std::string::npos);
}

TEST(HtmlExport, AnEmptyViewGivesOneBodyLine) {
  const std::string expected = kHead + kWhiteBody + "<BR>\r\n\r\n" + kTail;
  EXPECT_EQ(White({}), expected);
  // No lines and a single empty line both give one "<BR>" line.
  EXPECT_EQ(White({u""}), expected);
}

struct TextCase {
  std::u16string line;
  std::string body;
};

TEST(HtmlExport, TextConversion) {
  // In a run of spaces every space but the last becomes &nbsp;, so "a  b" gives "a&nbsp; b"; a tab
  // gives eight &nbsp; and U+FFFD, bytes EF BF BD, replaces a lone surrogate.
  const std::vector<TextCase> cases = {
      {u"a  b", "a&nbsp; b<BR>"},
      {u"    ", "&nbsp;&nbsp;&nbsp; <BR>"},
      {u"a\tb", "a&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;b<BR>"},
      {u"Tom & Jerry <b>", "Tom &amp; Jerry &lt;b&gt;<BR>"},
      {u"\"quoted\" it's", "\"quoted\" it's<BR>"},
      {u"\u00E9 \u20AC", "\xC3\xA9 \xE2\x82\xAC<BR>"},
      // Outside the BMP: one standard four-byte sequence (the mend).
      {u"\U0001F600!", "\xF0\x9F\x98\x80!<BR>"},
      // A lone surrogate has no UTF-8 form.
      {u"\xD800x", "\xEF\xBF\xBDx<BR>"},
      {u"</HTML> stays", "&lt;/HTML&gt; stays<BR>"},
      // Spaces around cover marks: the marks are not characters.
      {u"  \x03"
       u"ab\x03  ",
       "&nbsp; " + kCover + "ab</FONT>&nbsp; <BR>"},
  };
  for (const auto& c : cases) {
    const std::string bytes = White({c.line});
    const std::string expected = kHead + kWhiteBody + c.body + "\r\n\r\n" + kTail;
    EXPECT_EQ(bytes, expected) << c.body;
  }
}

TEST(HtmlExport, FileBytesCutAtTheFirstClosingTagAndSplitLines) {
  const std::u16string document = u"one\r\ntwo\nthree\rfour\r\n</HTML>\r\nafter the end</HTML>\r\n";
  // All three kinds of line end become CRLF, everything after the first "</HTML>" line is dropped,
  // and here the charset line comes fourth, as in kHead.
  EXPECT_EQ(HtmlFileBytes(document),
            "one\r\ntwo\r\nthree\r\n<meta charset=\"utf-8\"/>\r\nfour\r\n</HTML>\r\n");
}

TEST(HtmlExport, ColourCodes) {
  // The low byte is red: 16744448 is 0xFF8000 and prints as #0080FF, 26574 is 0x0067CE and prints
  // as #CE6700.
  EXPECT_EQ(HtmlColor(RgbFromColorCode(9145227)), "#8B8B8B");
  EXPECT_EQ(HtmlColor(RgbFromColorCode(8421504)), "#808080");
  EXPECT_EQ(HtmlColor(RgbFromColorCode(16744448)), "#0080FF");
  EXPECT_EQ(HtmlColor(RgbFromColorCode(26574)), "#CE6700");
}

}  // namespace
}  // namespace versetta

namespace versetta {
namespace {

TEST(HtmlExport, RightToLeftLinesAreBlocksOfTheirOwn) {
  // A right-to-left line is a block read from the right, its colours closed inside
  // it; the lines around it are written as ever.
  ViewRows rows{u"", u"one \x03two\x03", u"\x03שלום\x03 עולם 7", u"x 9"};
  // Row 2 is the Hebrew line; only it is marked right-to-left.
  rows.SetRightToLeft(2);
  const std::string bytes = ExportHtml(rows, HtmlViewStyle{});
  const std::string cover = "<FONT STYLE=\"color: #8B8B8B; background-color: #808080\">";
  const std::string digit = "<FONT STYLE=\"color: #0080FF\">";
  // The right-to-left row has no <BR>, and its trailing digit span closes before </DIV>, unlike
  // the plain last line, which leaves it open.
  const std::string expected = "<BR>\r\none " + cover + "two</FONT><BR>\r\n" +
                               "<DIV DIR=\"rtl\" ALIGN=RIGHT>" + cover +
                               "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D</FONT> "
                               "\xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D " +
                               digit + "7</FONT></DIV>\r\nx " + digit + "9<BR>\r\n";
  EXPECT_NE(bytes.find(expected), std::string::npos) << bytes;
}

}  // namespace
}  // namespace versetta
