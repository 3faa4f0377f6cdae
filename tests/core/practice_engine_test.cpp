// The render pipeline on the engine, the amount's range rules as a render
// applies them, and WordAt.
#include "engine/practice_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mask_transforms.h"
#include "test_support.h"

namespace versetta {
namespace {

using test::PrintTo;

// The first stanza of "Annabel Lee" with its leading spaces; tokens per line
// 8, 6, 9, 6, 9, 8: 46 tokens and, with the view's empty first line, 6 line
// breaks: 52 entries (the "52/" of the labels below).
const std::u16string kStanza =
    u" It was many and many a year ago,\r\n"
    u" In a kingdom by the sea,\r\n"
    u" That a maiden there lived whom you may know\r\n"
    u" By the name of Annabel Lee;\r\n"
    u" And this maiden she lived with no other thought\r\n"
    u" Than to love and be loved by me.\r\n";

struct Fixture {
  explicit Fixture(std::u16string text, std::uint32_t seed = 1) : random(seed), engine(random) {
    engine.SetText(std::move(text));
    engine.Rewrap(CodeUnitWidth, kNoWrap);
    first = engine.Render(true);
  }
  RenderResult Select(MaskMode mode) {
    engine.SetMode(mode);
    return engine.Render(true);
  }
  RandomSource random;
  PracticeEngine engine;
  RenderResult first;
};

TEST(PracticeEngine, ShowAllShowsTheSourceLinesWithWordlessLinesEmptied) {
  Fixture f(u"  Title\r\n* * *\r\nword, word\r\n   \r\n");
  EXPECT_EQ(f.first.lines, (std::vector<std::u16string>{u"", u"  Title", u"", u"word, word", u""}));
  EXPECT_EQ(f.engine.UnmaskedLines(),
            (std::vector<std::u16string>{u"", u"  Title", u"* * *", u"word, word", u"   "}));
  // Entries: line breaks 4, tokens 3.
  EXPECT_EQ(f.first.word_count_label, u"7/0 ");
  EXPECT_TRUE(f.engine.IsLineBreak(0));
}

// Every mode on the same two lines, each with the same first draw (seed 5, amount 4: six of
// the sixteen entries, the flags falling on "many", "a", "year", "In", "a" and "by").
struct ModeCase {
  const char* name;
  MaskMode mode;
  std::u16string label;
  std::u16string line1;
  std::u16string line2;
};

class EngineModes : public testing::TestWithParam<ModeCase> {};

TEST_P(EngineModes, ShowTheirLinesAndCount) {
  const ModeCase& c = GetParam();
  RandomSource random(5);
  PracticeEngine engine(random);
  engine.SetText(u" It was many and many a year ago,\r\n In a kingdom by the sea,\r\n");
  engine.Rewrap(CodeUnitWidth, kNoWrap);
  engine.SetAmount(4);
  engine.SetMode(c.mode);
  const RenderResult shown = engine.Render(true);
  EXPECT_EQ(shown.lines, (std::vector<std::u16string>{u"", c.line1, c.line2}));
  EXPECT_EQ(shown.word_count_label, c.label);
  // Beginnings draws no selection; every other mode draws six flags.
  EXPECT_EQ(engine.FlaggedCount(), c.mode == MaskMode::Beginnings ? 0u : 6u);
  // Each row's widths add up to the shown line's width: the view's rows and the
  // reveal's hit test agree in every mode.
  const LineTable& table = engine.Lines();
  ASSERT_EQ(table.size(), shown.lines.size());
  for (std::size_t row = 0; row < table.size(); ++row) {
    int sum = 0;
    ASSERT_EQ(engine.Widths(row).size(), table[row].TokenCount());
    for (const int width : engine.Widths(row)) sum += width;
    EXPECT_EQ(sum, CodeUnitWidth(shown.lines[row])) << "row " << row;
    // The record's tokens are the word list's, from its first one on: together
    // they make the row's display line.
    std::u16string tokens;
    for (std::size_t k = 0; k < table[row].TokenCount(); ++k) {
      tokens += engine.Token(table[row].first_word + k);
    }
    EXPECT_EQ(tokens, engine.SourceLine(row)) << "row " << row;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, EngineModes,
    testing::Values(ModeCase{"ShowAll", MaskMode::ShowAll, u"16/0 ",
                             u" It was many and many a year ago,", u" In a kingdom by the sea,"},
                    ModeCase{"FirstLetter", MaskMode::FirstLetter, u"16/16 ", u" I w m a m a y a,",
                             u" I a k b t s,"},
                    ModeCase{"FirstLetterBlanks", MaskMode::FirstLetterBlanks, u"16/6 ",
                             u" It was m--- and many a y--- ago,", u" I- a kingdom b- the sea,"},
                    ModeCase{"Blanks", MaskMode::Blanks, u"16/6 ",
                             u" It was ---- and many - ---- ago,", u" -- - kingdom -- the sea,"},
                    ModeCase{"CoverText", MaskMode::CoverText, u"16/6 ",
                             u" It was \x03many\x03 and many \x03"
                             u"a\x03 \x03year\x03 ago,",
                             u" \x03In\x03 \x03"
                             u"a\x03 kingdom \x03"
                             u"by\x03 the sea,"},
                    // The amount counts tokens from the start of every line: 4 + 2 blanked.
                    ModeCase{"Beginnings", MaskMode::Beginnings, u"16/6 ",
                             u" It was many and ---- - ---- ---,", u" In a kingdom by --- ---,"},
                    ModeCase{"ScrambleWords", MaskMode::ScrambleWords, u"16/6 ",
                             u" It was yamn and many a arey ago,", u" In a kingdom by the sea,"},
                    // The first and the last letter stay.
                    ModeCase{"ScrambleInside", MaskMode::ScrambleInside, u"16/6 ",
                             u" It was mnay and many a yaer ago,", u" In a kingdom by the sea,"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PracticeEngine, ModesShowWhatTheyShould) {
  Fixture f(u" It was many and many a year ago,\r\n");
  f.engine.SetAmount(10);  // every entry flagged
  EXPECT_EQ(f.engine.Render(true).lines[1], u" It was many and many a year ago,");
  EXPECT_EQ(f.Select(MaskMode::FirstLetter).lines[1], u" I w m a m a y a,");
  EXPECT_EQ(f.Select(MaskMode::FirstLetterBlanks).lines[1], u" I- w-- m--- a-- m--- a y--- a--,");
  EXPECT_EQ(f.Select(MaskMode::Blanks).lines[1], u" -- --- ---- --- ---- - ---- ---,");
  EXPECT_EQ(f.Select(MaskMode::CoverText).lines[1],
            u" \x03It\x03 \x03was\x03 \x03many\x03 \x03"
            u"and\x03 \x03many\x03 \x03"
            u"a\x03 \x03year\x03 \x03"
            u"ago\x03,");
  const RenderResult beginnings = f.Select(MaskMode::Beginnings);
  // The range is now 1..8 and the amount moved from 10 to 8: every token shows.
  EXPECT_EQ(f.engine.GetAmount().Maximum(), 8);
  EXPECT_EQ(f.engine.GetAmount().Position(), 8);
  EXPECT_TRUE(beginnings.amount_changed);
  EXPECT_TRUE(beginnings.amount_range_changed);
  EXPECT_EQ(beginnings.lines[1], u" It was many and many a year ago,");
  EXPECT_EQ(beginnings.word_count_label, u"9/0 ");
  ASSERT_TRUE(f.engine.SetAmount(3));
  EXPECT_EQ(f.engine.Render(true).lines[1], u" It was many --- ---- - ---- ---,");
  const RenderResult inside = f.Select(MaskMode::ScrambleInside);
  EXPECT_EQ(inside.lines[1].substr(0, 8), u" It was ");  // under 4 letters: unchanged
  EXPECT_EQ(inside.word_count_label, u"9/3 ");           // 9 x 0.3 = 2.7
}

TEST(PracticeEngine, BeginningsRangeAndTheWayBack) {
  // Longest line 14 tokens.
  Fixture f(u"a b c d e f g h i j k l m n\r\nshort line\r\n");
  f.Select(MaskMode::Beginnings);
  EXPECT_EQ(f.engine.GetAmount().Maximum(), 14);
  ASSERT_TRUE(f.engine.SetAmount(14));
  EXPECT_EQ(f.engine.Render(true).word_count_label, u"18/0 ");
  // Switching from Beginnings at 14 to FirstLetterBlanks moves the amount to 10
  // and draws a selection for 10: every entry.
  const RenderResult shown = f.Select(MaskMode::FirstLetterBlanks);
  EXPECT_EQ(f.engine.GetAmount().Position(), 10);
  EXPECT_EQ(f.engine.GetAmount().Maximum(), 10);
  EXPECT_TRUE(shown.amount_changed);
  EXPECT_EQ(shown.word_count_label, u"18/18 ");
}

TEST(PracticeEngine, BeginningsRangeIsAtLeastOne) {
  Fixture f(u"* * *\r\n");
  const RenderResult shown = f.Select(MaskMode::Beginnings);
  EXPECT_EQ(f.engine.GetAmount().Minimum(), 1);
  EXPECT_EQ(f.engine.GetAmount().Maximum(), 1);
  EXPECT_EQ(shown.word_count_label, u"1/0 ");
}

TEST(PracticeEngine, AmountKeysAtTheEndsChangeNothing) {
  Fixture f(kStanza);
  EXPECT_FALSE(f.engine.SetAmount(0));
  EXPECT_TRUE(f.engine.SetAmount(10));
  EXPECT_FALSE(f.engine.SetAmount(11));
}

TEST(PracticeEngine, ARenderWithoutReselectionKeepsTheFlags) {
  Fixture f(kStanza, 7);
  f.engine.SetAmount(4);
  const RenderResult covered = f.Select(MaskMode::CoverText);
  const MaskFlags flags = f.engine.Flags();
  // A resize that moves no line break.
  f.engine.Rewrap(CodeUnitWidth, 200);
  const RenderResult again = f.engine.Render(false);
  EXPECT_EQ(f.engine.Flags(), flags);
  EXPECT_EQ(again.lines, covered.lines);
  EXPECT_EQ(again.word_count_label, covered.word_count_label);
  // A narrower view adds line breaks: the flags stay with their indexes.
  f.engine.Rewrap(CodeUnitWidth, 20);
  const RenderResult narrow = f.engine.Render(false);
  EXPECT_GT(narrow.total, covered.total);
  const MaskFlags& now = f.engine.Flags();
  ASSERT_EQ(now.size(), narrow.total);
  for (std::size_t i = 0; i < flags.size(); ++i) EXPECT_EQ(now[i], flags[i]) << i;
  for (std::size_t i = flags.size(); i < now.size(); ++i) EXPECT_FALSE(now[i]) << i;
  for (const auto& line : narrow.lines) EXPECT_LE(CodeUnitWidth(line), 20 + 1);
}

TEST(PracticeEngine, TheSameModeAgainDrawsANewSelection) {
  Fixture f(kStanza, 3);
  f.engine.SetAmount(5);
  f.Select(MaskMode::CoverText);
  const MaskFlags before = f.engine.Flags();
  int different = 0;
  for (int round = 0; round < 5; ++round) {
    f.Select(MaskMode::CoverText);
    different += f.engine.Flags() != before ? 1 : 0;
    EXPECT_EQ(f.engine.FlaggedCount(), 26u);
  }
  EXPECT_GT(different, 0);
}

TEST(PracticeEngine, SpreadEvenlyCountsLineBreaks) {
  Fixture f(kStanza, 5);
  f.engine.SetSpreadEvenly(true);
  f.engine.SetAmount(5);
  const RenderResult shown = f.Select(MaskMode::CoverText);
  const MaskFlags& flags = f.engine.Flags();
  const std::size_t first = flags[1] ? 1 : 2;
  for (std::size_t i = 0; i < flags.size(); ++i) {
    EXPECT_EQ(flags[i], i >= first && (i - first) % 2 == 0) << i;
  }
  EXPECT_EQ(shown.word_count_label, first == 1 ? u"52/26 " : u"52/25 ");
}

TEST(PracticeEngine, NoTextAndEmptyText) {
  RandomSource random(1);
  PracticeEngine engine(random);
  const RenderResult nothing = engine.Render(true);
  EXPECT_TRUE(nothing.lines.empty());
  EXPECT_EQ(nothing.word_count_label, u"0/0 ");
  engine.SetText(u"");
  engine.Rewrap(nullptr, kNoWrap);
  engine.SetMode(MaskMode::CoverText);
  const RenderResult empty = engine.Render(true);
  EXPECT_EQ(empty.lines, std::vector<std::u16string>{u""});
  EXPECT_EQ(empty.word_count_label, u"0/0 ");
}

TEST(PracticeEngine, AReturnLineIsAWord) {
  Fixture f(u"#return#\r\nend\r\n");
  f.engine.SetAmount(10);
  const RenderResult shown = f.Select(MaskMode::Blanks);
  EXPECT_EQ(shown.lines, (std::vector<std::u16string>{u"", u"#------#", u"---"}));
  EXPECT_EQ(shown.word_count_label, u"4/4 ");
}

TEST(PracticeEngine, QuickRevealHelpers) {
  Fixture f(kStanza);
  f.engine.SetAmount(5);
  f.Select(MaskMode::Blanks);
  EXPECT_EQ(f.engine.QuickRevealLabel(), u"52/0 ");
  const auto lines = f.engine.UnmaskedLines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1], u" It was many and many a year ago,");
  EXPECT_EQ(f.engine.TokenCount(3), 9u);
  EXPECT_EQ(f.engine.TokenCount(99), 0u);
}

struct HitCase {
  MaskMode mode;
  std::size_t row;
  int x;
  bool whole_line;
  bool found;
  std::u16string text;
  int left;
  int width;
};

TEST(WordAt, FromTheWidthsOfTheLineTable) {
  // Row 1: " It "=4, "was "=4, "many "=5, "and "=4, "many "=5, "a "=2, "year "=5,
  // "ago,"=4: 33 columns. In FirstLetter: " I "=3, then 2 each: 17.
  const std::u16string line = u" It was many and many a year ago,";
  const std::vector<HitCase> cases = {
      {MaskMode::CoverText, 0, 0, false, false, u"", 0, 0},     // a row without tokens
      {MaskMode::CoverText, 1, -1, false, false, u"", 0, 0},    // the left margin
      {MaskMode::CoverText, 1, 0, false, true, u" It ", 0, 4},  // the first token keeps
      {MaskMode::CoverText, 1, 4, false, true, u" It ", 0, 4},  // its separators
      {MaskMode::CoverText, 1, 5, false, true, u"was", 4, 4},
      {MaskMode::CoverText, 1, 9, false, true, u"many", 8, 5},
      {MaskMode::CoverText, 1, 32, false, true, u"ago", 29, 4},
      {MaskMode::CoverText, 1, 33, false, false, u"", 0, 0},  // right of the last token
      {MaskMode::CoverText, 2, 0, false, true, u" In ", 0, 4},
      {MaskMode::CoverText, 7, 0, false, false, u"", 0, 0},    // past the last row
      {MaskMode::CoverText, 1, 100, true, true, line, 0, 33},  // whole line, anywhere
      {MaskMode::CoverText, 1, -5, true, true, line, 0, 33},
      {MaskMode::CoverText, 0, 0, true, false, u"", 0, 0},
      {MaskMode::ScrambleWords, 1, 5, false, true, u"was", 4, 4},
      {MaskMode::Beginnings, 1, 13, false, true, u"many", 8, 5},
      {MaskMode::Beginnings, 1, 14, false, true, u"and", 13, 4},
      {MaskMode::FirstLetter, 1, 4, false, true, u"was ", 3, 2},  // separators kept
      {MaskMode::FirstLetter, 1, 16, false, true, u"ago,", 15, 2},
      {MaskMode::FirstLetter, 1, 17, false, false, u"", 0, 0},
      {MaskMode::Blanks, 1, 5, false, true, u"was ", 4, 4},
  };
  for (const auto& c : cases) {
    Fixture f(kStanza);
    f.engine.SetAmount(10);
    f.Select(c.mode);
    const WordHit hit = f.engine.WordAt(c.row, c.x, c.whole_line);
    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " row " << c.row
                                    << " x " << c.x << " whole " << c.whole_line);
    EXPECT_EQ(hit.found, c.found);
    EXPECT_EQ(hit.text, c.text);
    EXPECT_EQ(hit.left, c.left);
    EXPECT_EQ(hit.width, c.width);
  }
}

}  // namespace
}  // namespace versetta
