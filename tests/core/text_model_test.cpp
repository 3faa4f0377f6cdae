// SeparatorSet, cutting lines into tokens, the word list, the re-wrap.
#include "engine/text_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/practice_engine.h"
#include "engine/random_source.h"
#include "storage/utf8_codec.h"

namespace versetta {
namespace {

// The cases are written in UTF-8; the model cuts the text's UTF-16.
std::vector<std::string> Cut(std::string_view line) {
  const std::u16string text = Utf8Codec::Decode(line);
  std::vector<std::u16string_view> tokens;
  CutLine(text, tokens);
  EXPECT_EQ(CountTokens(text), tokens.size());
  std::vector<std::string> out;
  for (const auto token : tokens) out.push_back(Utf8Codec::Encode(token));
  return out;
}

std::string WordOf(std::string_view token) {
  const std::u16string text = Utf8Codec::Decode(token);
  const WordSpan span = FindWord(text);
  return Utf8Codec::Encode(std::u16string_view(text).substr(span.begin, span.end - span.begin));
}

TEST(SeparatorSet, HoldsExactlyTheSeparatorBytes) {
  for (int byte = 0; byte < 256; ++byte) {
    // Word characters: NUL, digits, letters, apostrophe, grave accent, 127 and up.
    const bool word = byte == 0 || (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                      (byte >= 'a' && byte <= 'z') || byte == '\'' || byte == '`' || byte >= 127;
    const bool expected = !word;
    EXPECT_EQ(IsSeparator(static_cast<unsigned char>(byte)), expected) << byte;
  }
  EXPECT_FALSE(IsSeparator('\''));
  EXPECT_FALSE(IsSeparator('`'));
  EXPECT_FALSE(IsSeparator(0));
  EXPECT_FALSE(IsSeparator(127));
  EXPECT_TRUE(IsSeparator('\t'));
  EXPECT_TRUE(IsSeparator('\r'));
  EXPECT_TRUE(IsSeparator('\n'));
}

struct CutCase {
  std::string line;
  std::vector<std::string> tokens;
  std::vector<std::string> words;
};

TEST(CutLine, Examples) {
  const std::vector<CutCase> cases = {
      {" It was many and many a year ago,",
       {" It ", "was ", "many ", "and ", "many ", "a ", "year ", "ago,"},
       {"It", "was", "many", "and", "many", "a", "year", "ago"}},
      {" But we loved with a love that was more than love-",
       {" But ", "we ", "loved ", "with ", "a ", "love ", "that ", "was ", "more ", "than ",
        "love-"},
       {"But", "we", "loved", "with", "a", "love", "that", "was", "more", "than", "love"}},
      {" Yes!- that was the reason (as all men know,",
       {" Yes!- ", "that ", "was ", "the ", "reason (", "as ", "all ", "men ", "know,"},
       {"Yes", "that", "was", "the", "reason", "as", "all", "men", "know"}},
      {"don't", {"don't"}, {"don't"}},
      {"well-known", {"well-", "known"}, {"well", "known"}},
      {"John 3:16", {"John ", "3:", "16"}, {"John", "3", "16"}},
      {"the 2nd day", {"the ", "2nd ", "day"}, {"the", "2nd", "day"}},
      {"\xC3\xA9t\xC3\xA9 \xD0\xBC\xD0\xB8\xD1\x80",
       {"\xC3\xA9t\xC3\xA9 ", "\xD0\xBC\xD0\xB8\xD1\x80"},
       {"\xC3\xA9t\xC3\xA9", "\xD0\xBC\xD0\xB8\xD1\x80"}},
      {"one`two three", {"one`two ", "three"}, {"one`two", "three"}},
      {"\t\"(Quoted)\" end", {"\t\"(Quoted)\" ", "end"}, {"Quoted", "end"}},
      {"* * *", {}, {}},
      {"    ", {}, {}},
      {"", {}, {}},
      {"#return#", {"#return#"}, {"return"}},
  };
  for (const auto& c : cases) {
    const auto tokens = Cut(c.line);
    EXPECT_EQ(tokens, c.tokens) << c.line;
    std::vector<std::string> words;
    std::string joined;
    for (const auto& token : tokens) {
      words.push_back(WordOf(token));
      joined += token;
    }
    EXPECT_EQ(words, c.words) << c.line;
    if (!tokens.empty()) {
      EXPECT_EQ(joined, c.line);
    }
  }
}

// The WordList of a text as the engine keeps it, each entry shown as its token or
// as "#return#".
std::vector<std::string> Entries(const std::u16string& text, bool load = true) {
  RandomSource random(1);
  PracticeEngine engine(random);
  if (load) {
    engine.SetText(text);
    engine.Rewrap(CodeUnitWidth, kNoWrap);
  }
  std::vector<std::string> shown;
  for (std::size_t i = 0; i < engine.WordCount(); ++i) {
    EXPECT_EQ(engine.IsLineBreak(i), engine.Token(i).empty()) << i;
    shown.push_back(engine.IsLineBreak(i) ? Utf8Codec::Encode(kLineBreakText)
                                          : Utf8Codec::Encode(engine.Token(i)));
  }
  return shown;
}

TEST(WordList, LineBreaksAfterEveryLineButTheLast) {
  // The view's lines: "", "In a kingdom", "* * *", "by the sea,".
  EXPECT_EQ(Entries(u"In a kingdom\r\n* * *\r\nby the sea,"),
            (std::vector<std::string>{"#return#", "In ", "a ", "kingdom", "#return#", "#return#",
                                      "by ", "the ", "sea,"}));
}

TEST(WordList, AWordReadingReturnIsNotALineBreak) {
  // The mend: entries are told apart by kind, not by their text.
  RandomSource random(1);
  PracticeEngine engine(random);
  engine.SetText(u"#return#\r\nx");
  engine.Rewrap(CodeUnitWidth, kNoWrap);
  ASSERT_EQ(engine.WordCount(), 4u);
  EXPECT_TRUE(engine.IsLineBreak(0));
  EXPECT_FALSE(engine.IsLineBreak(1));
  EXPECT_EQ(engine.Token(1), u"#return#");
  EXPECT_TRUE(engine.IsLineBreak(2));
  EXPECT_FALSE(engine.IsLineBreak(3));
  EXPECT_FALSE(engine.IsLineBreak(4));  // past the end
  EXPECT_EQ(engine.Token(4), u"");
}

TEST(WordList, EmptyLinesGiveOnlyLineBreaks) {
  EXPECT_EQ(Entries(u"\r\n  "), (std::vector<std::string>{"#return#", "#return#"}));
  EXPECT_TRUE(Entries(u"", false).empty());  // no text handed over
  EXPECT_TRUE(Entries(u"").empty());         // only the view's empty line
}

std::vector<std::u16string> Wrap(std::u16string_view text, int width) {
  return WrapText(text, CodeUnitWidth, width);
}

TEST(WrapText, LinesAndTheLeadingEmptyLine) {
  using Lines = std::vector<std::u16string>;
  EXPECT_EQ(Wrap(u"a\r\nb\r\n", kNoWrap), (Lines{u"", u"a", u"b"}));
  EXPECT_EQ(Wrap(u"a\r\nb", kNoWrap), (Lines{u"", u"a", u"b"}));
  EXPECT_EQ(Wrap(u"a\r\n\r\nb\r\n\r\n", kNoWrap), (Lines{u"", u"a", u"", u"b", u""}));
  EXPECT_EQ(Wrap(u"a\nb\rc", kNoWrap), (Lines{u"", u"a", u"b", u"c"}));
  EXPECT_EQ(Wrap(u"", kNoWrap), (Lines{u""}));
  EXPECT_EQ(Wrap(u"\r\n", kNoWrap), (Lines{u"", u""}));
}

TEST(WrapText, GreedyAtSpaces) {
  using Lines = std::vector<std::u16string>;
  struct Case {
    std::u16string text;
    int width;
    Lines lines;
  };
  const std::vector<Case> cases = {
      // Spaces at a break stay at the end of the line and do not count.
      {u"It was many and many a year ago,", 20, {u"", u"It was many and many ", u"a year ago,"}},
      {u"It was many and many a year ago,", 19, {u"", u"It was many and ", u"many a year ago,"}},
      {u"aaa   bbb", 3, {u"", u"aaa   ", u"bbb"}},
      {u"aaa bbb", 7, {u"", u"aaa bbb"}},
      {u"aaa bbb", 6, {u"", u"aaa ", u"bbb"}},
      // A word wider than the line is broken between characters.
      {u"abcdefghij", 4, {u"", u"abcd", u"efgh", u"ij"}},
      {u"ab abcdefghij cd", 4, {u"", u"ab ", u"abcd", u"efgh", u"ij ", u"cd"}},
      // Leading spaces count with the first word; a line of spaces stays whole.
      {u"  ab cd", 5, {u"", u"  ab ", u"cd"}},
      {u"        ", 3, {u"", u"        "}},
      // A width below one character still takes one character per line.
      {u"abc", 0, {u"", u"a", u"b", u"c"}},
      // A surrogate pair is one character.
      {u"a\U0001F600b", 2, {u"", u"a\U0001F600", u"b"}},
      {u"line one\r\nline two", 5, {u"", u"line ", u"one", u"line ", u"two"}},
  };
  const auto measure = [](std::u16string_view text) {
    // One column per character: a surrogate pair counts once.
    std::vector<std::size_t> starts;
    CharacterStarts(text, starts);
    return static_cast<int>(starts.size());
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WrapText(c.text, measure, c.width), c.lines)
        << Utf8Codec::Encode(c.text) << " @" << c.width;
  }
}

// In a proportional font an ASCII line may be far shorter than its length times its
// widest letter: whether it fits is its real width's to say, and a wide letter on
// another line must not break it.
TEST(WrapText, AsciiLinesFitByTheirRealWidth) {
  using Lines = std::vector<std::u16string>;
  const auto measure = [](std::u16string_view text) {
    int width = 0;
    for (const char16_t unit : text) width += unit == u'W' ? 5 : 1;
    return width;
  };
  struct Case {
    std::u16string text;
    int width;
    Lines lines;
  };
  const std::vector<Case> cases = {
      {u"iiiiiiii W", 14, {u"", u"iiiiiiii W"}},
      {u"iiiiiiii W", 13, {u"", u"iiiiiiii ", u"W"}},
      {u"iiiiiiiiii\r\nW", 10, {u"", u"iiiiiiiiii", u"W"}},
      {u"iiiiiiiiiii\r\nW", 10, {u"", u"iiiiiiiiii", u"i", u"W"}},
      {u"ii\u00E9 W\r\nii W", 9, {u"", u"ii\u00E9 W", u"ii W"}},
      {u"ii\u00E9 W\r\nii W", 8, {u"", u"ii\u00E9 ", u"W", u"ii W"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WrapText(c.text, measure, c.width), c.lines)
        << Utf8Codec::Encode(c.text) << " @" << c.width;
  }
}

// A scan made ahead (as the start makes it on another thread) gives the lines the
// engine's own would, and serves only the first wrap.
TEST(PracticeEngine, AScanHandedOverWrapsAsItsOwn) {
  const std::u16string text =
      u"It was many and many a year ago,\r\nIn a kingdom by the sea,\r\n\r\n"
      u"That a maiden there lived whom you may know\nBy the name \u00C9l\u00E9e;\r";
  RandomSource random_a(5);
  RandomSource random_b(5);
  PracticeEngine own(random_a);
  PracticeEngine handed(random_b);
  own.SetText(text);
  handed.SetText(text, ScanText(text));
  for (const int width : {12, 30, kNoWrap}) {
    own.Rewrap(CodeUnitWidth, width);
    handed.Rewrap(CodeUnitWidth, width);
    ASSERT_EQ(handed.SourceLineCount(), own.SourceLineCount()) << width;
    for (std::size_t row = 0; row < own.SourceLineCount(); ++row) {
      EXPECT_EQ(handed.SourceLine(row), own.SourceLine(row)) << width << " row " << row;
      EXPECT_EQ(handed.TokenCount(row), own.TokenCount(row)) << width << " row " << row;
    }
    EXPECT_EQ(handed.WordCount(), own.WordCount()) << width;
  }
  // A new text drops a scan not yet used.
  handed.SetText(u"x", ScanText(text));
  handed.SetText(u"one two");
  handed.Rewrap(CodeUnitWidth, kNoWrap);
  EXPECT_EQ(handed.WordCount(), 3u);  // the view's empty line, its break, two words
}

TEST(CachedWidths, AgreeWithTheWidthFunction) {
  // A measure with a different width for every unit, so a wrong table entry shows.
  int calls = 0;
  const WidthFunction measure = [&calls](std::u16string_view text) {
    ++calls;
    int width = 0;
    for (const char16_t unit : text) width += unit == 3 ? 0 : 1 + unit % 7;
    return width;
  };
  const CachedWidths widths(measure);
  // Nothing is measured before it is asked for.
  EXPECT_EQ(calls, 0);
  const std::vector<std::u16string> texts = {u"",           u"It was ",       u"\u0003cover\u0003 ",
                                             u"na\u00EFve", u"\U0001F600 ok", u"\u0444\u0430"};
  for (const std::u16string& text : texts) {
    EXPECT_EQ(widths(std::u16string_view(text)), measure(text)) << Utf8Codec::Encode(text);
  }
  // Asked again, ASCII comes from the table, each character having been measured
  // once; only the texts with other characters are measured.
  calls = 0;
  for (const std::u16string& text : texts) widths(std::u16string_view(text));
  EXPECT_EQ(calls, 3);
  for (const char16_t unit : {u'I', u' ', u'\u0003', u'k'}) {
    EXPECT_EQ(widths.Ascii(unit), measure(std::u16string_view(&unit, 1)));
  }
}

TEST(CharacterStarts, PairsAreOneCharacter) {
  std::vector<std::size_t> starts;
  CharacterStarts(
      u"a\U0001F600b\xD800"
      u"c\xDC00",
      starts);
  EXPECT_EQ(starts, (std::vector<std::size_t>{0, 1, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace versetta
