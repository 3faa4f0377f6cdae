// Words in scripts written without spaces, characters as a reader sees them, and
// cursive letters shown alone; a text without any of these is cut as it always was.
#include "engine/word_breaker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mask_transforms.h"
#include "engine/practice_engine.h"
#include "engine/text_model.h"

namespace versetta {
namespace {

// Each token of a line as "token|word".
std::vector<std::u16string> Cut(std::u16string_view line) {
  std::vector<std::u16string_view> tokens;
  CutLine(line, tokens);
  EXPECT_EQ(CountTokens(line), tokens.size()) << std::string(line.begin(), line.end());
  std::vector<std::u16string> out;
  for (const auto token : tokens) {
    const WordSpan word = FindWord(token);
    out.push_back(std::u16string(token) + u"|" +
                  std::u16string(token.substr(word.begin, word.end - word.begin)));
  }
  return out;
}

struct SpacelessCase {
  const char* script;
  std::u16string line;
  std::vector<std::u16string> tokens;  // "token|word"
};

TEST(WordBreaker, CutsSpacelessLinesIntoWords) {
  const std::vector<SpacelessCase> cases = {
      {"Chinese, with its punctuation as separators",
       u"床前明月光，疑是地上霜。",
       {u"床|床", u"前|前", u"明|明", u"月光，|月光", u"疑|疑", u"是|是", u"地上|地上",
        u"霜。|霜"}},
      {"Chinese in quotes: the quotes stay with their words",
       u"“床前明月光”",
       {u"“床|“床", u"前|前", u"明|明", u"月光”|月光”"}},
      {"Japanese", u"私は学生です。", {u"私|私", u"は|は", u"学生|学生", u"です。|です"}},
      {"Japanese, kanji and katakana",
       u"東京タワーに行きました",
       {u"東京タワー|東京タワー", u"に|に", u"行き|行き", u"ま|ま", u"した|した"}},
      {"Thai, spaces between phrases",
       u"สวัสดีครับ ผมชื่อสมชาย",
       {u"สวัสดี|สวัสดี", u"ครับ |ครับ", u"ผม|ผม", u"ชื่อ|ชื่อ", u"สมชาย|สมชาย"}},
      {"Thai without a space", u"ภาษาไทยง่าย", {u"ภาษา|ภาษา", u"ไทย|ไทย", u"ง่าย|ง่าย"}},
      {"Latin inside a Chinese line keeps its words",
       u" Hello世界 don't well-known",
       {u" Hello|Hello", u"世界 |世界", u"don't |don't", u"well-|well", u"known|known"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Cut(c.line), c.tokens) << c.script;
}

TEST(WordBreaker, LeavesEveryOtherLineAsItWas) {
  // Lines of scripts that separate words with spaces: never handed to the breaker.
  for (const std::u16string line : {u" It was many and many a year ago,", u"été — “quoted” 3:16",
                                    u"בְּרֵאשִׁית בָּרָא", u"بسم الله", u"Привет, мир", u"👍🏽 ok"}) {
    EXPECT_FALSE(NeedsWordBreaker(line));
  }
  EXPECT_TRUE(NeedsWordBreaker(u"a。"));
  EXPECT_TRUE(NeedsWordBreaker(u"𠀋"));  // an ideograph of plane 2
}

TEST(WordBreaker, WrapsBetweenWordsOfASpacelessLine) {
  // One column per unit, 5 columns: the breaks fall between words, never inside one.
  const auto lines = WrapText(u"床前明月光疑是地上霜", CodeUnitWidth, 5);
  ASSERT_GE(lines.size(), 3u);
  std::u16string joined;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 5u);
    std::vector<std::u16string_view> tokens;
    CutLine(lines[i], tokens);
    for (const auto token : tokens) joined += std::u16string(token) + u"/";
  }
  EXPECT_EQ(joined, u"床/前/明/月光/疑/是/地上/霜/");
}

TEST(WordBreaker, TheEngineCountsAndCoversSpacelessWords) {
  RandomSource random(7);
  PracticeEngine engine(random);
  engine.SetText(u"床前明月光，疑是地上霜。");
  engine.Rewrap({}, kNoWrap);
  engine.SetMode(MaskMode::FirstLetter);
  const RenderResult first = engine.Render(true);
  // The leading empty line's break, then eight words.
  EXPECT_EQ(first.word_count_label, u"9/9 ");
  EXPECT_EQ(first.lines[1], u"床前明月，疑是地霜。");
  engine.SetMode(MaskMode::CoverText);
  engine.SetAmount(10);
  const RenderResult covered = engine.Render(true);
  EXPECT_EQ(
      covered.lines[1],
      u"\x03床\x03\x03前\x03\x03明\x03\x03月光\x03，\x03疑\x03\x03是\x03\x03地上\x03\x03霜\x03。");
  const WordHit hit = engine.WordAt(1, 3, false);  // the third column: 明
  EXPECT_TRUE(hit.found);
  EXPECT_EQ(hit.text, u"明");
  EXPECT_EQ(hit.left, 2);
}

// A line of `size` units or more: `unit` repeated, closed by one ideograph so that
// the word breaker cuts it.
std::u16string LongLine(std::u16string_view unit, std::size_t size) {
  std::u16string line;
  while (line.size() < size) line += unit;
  return line + u"明";
}

TEST(WordBreaker, WorkGrowsInStepWithTheLine) {
  // Lines that once made the breaker look at a run again from its start at every
  // boundary: words joined by signs that are neither separators nor words.
  constexpr std::size_t kSize = 20000;
  for (const std::u16string_view unit :
       {u"abc—def—", u"abc«def»", u"abc明月def故乡", u"明", u"x.y,"}) {
    const std::u16string line = LongLine(unit, kSize);
    std::vector<TokenPlace> places;
    const std::size_t before = BreakerWork();
    BreakLine(line, places);
    EXPECT_LE(BreakerWork() - before, 3 * line.size()) << std::string(unit.begin(), unit.end());

    // The whole road of a text through the engine: scan, wrap, render.
    RandomSource random(1);
    PracticeEngine engine(random);
    const std::size_t engine_before = BreakerWork();
    engine.SetText(line);
    engine.Rewrap({}, 60);
    engine.SetMode(MaskMode::FirstLetter);
    engine.Render(true);
    EXPECT_LE(BreakerWork() - engine_before, 16 * line.size())
        << std::string(unit.begin(), unit.end());
  }
}

TEST(WordBreaker, ScrambledSpacelessWordsAlwaysChange) {
  // A two-character word swapped any number of times comes back half the time: in a
  // spaceless line every word counted as scrambled shows in a new order.
  const std::u16string poem = u"床前明月光，疑是地上霜。\r\n举头望明月，低头思故乡。\r\n明明3月";
  for (const MaskMode mode : {MaskMode::ScrambleWords, MaskMode::ScrambleInside}) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      RandomSource random(seed);
      PracticeEngine engine(random);
      engine.SetText(poem);
      engine.Rewrap({}, kNoWrap);
      engine.SetMode(mode);
      engine.SetAmount(10);
      const RenderResult shown = engine.Render(true);
      std::size_t changed = 0;
      std::size_t can_change = 0;
      std::size_t start = 0;
      for (std::size_t row = 1; row < shown.lines.size(); ++row) {
        const std::size_t end = std::min(poem.find(u"\r\n", start), poem.size());
        const std::u16string_view line = std::u16string_view(poem).substr(start, end - start);
        start = end + 2;
        std::vector<std::u16string_view> tokens;
        CutLine(line, tokens);
        for (const auto token : tokens) {
          const auto at = static_cast<std::size_t>(token.data() - line.data());
          const WordSpan word = FindWord(token);
          const std::u16string_view before = token.substr(word.begin, word.end - word.begin);
          const std::u16string_view after = shown.lines[row].substr(at + word.begin, before.size());
          changed += before != after;
          can_change += before.size() >= 2 && before != u"明明" && before != u"3月";
        }
      }
      EXPECT_EQ(changed, can_change) << seed;
      // The count: the words changed, and the line breaks, which every amount-10
      // selection takes as any text's.
      const std::string count = std::to_string(changed + shown.lines.size() - 1);
      EXPECT_EQ(shown.word_count_label.substr(shown.word_count_label.find(u'/') + 1),
                std::u16string(count.begin(), count.end()) + u" ")
          << seed;
    }
  }
}

struct ClusterCase {
  const char* what;
  std::u16string word;
  std::u16string first;    // "First letter"
  std::size_t characters;  // blanks stand for this many
};

TEST(Clusters, FirstLetterAndBlanksTakeWholeCharacters) {
  const std::vector<ClusterCase> cases = {
      {"Latin with combining accents", u"e\u0301te\u0301", u"e\u0301", 3},
      {"Latin with two marks on one letter", u"a\u0323\u0302b", u"a\u0323\u0302", 2},
      {"Devanagari: a conjunct with its vowel sign is one", u"नमस्ते", u"न", 3},
      {"Devanagari: a first letter with a vowel sign", u"किताब", u"कि", 3},
      {"an emoji with a skin tone", u"👍🏽ok", u"👍🏽", 3},
      {"an emoji sequence with a joiner", u"🐈\u200D⬛cat", u"🐈\u200D⬛", 4},
      {"a flag", u"🇩🇪x", u"🇩🇪", 2},
      {"plain ASCII", u"kingdom", u"k", 7},
      {"ideographs", u"明月光", u"明", 3},
      {"kana with a combining voiced mark", u"か\u3099らす", u"か\u3099", 3},
      {"an ideograph with a variation selector", u"葛\U000E0100城", u"葛\U000E0100", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FirstLetterTransform(c.word, true, false, false), c.first) << c.what;
    EXPECT_EQ(FirstLetterTransform(c.word, true, true, false),
              c.first + std::u16string(c.characters - 1, kBlank))
        << c.what;
    EXPECT_EQ(FirstLetterTransform(c.word, true, true, true), std::u16string(c.characters, kBlank))
        << c.what;
  }
}

TEST(Clusters, ScrambleMovesWholeCharacters) {
  RandomSource random(3);
  const std::u16string word = u"e\u0301a\u0300o\u0302u\u0308i";
  for (int round = 0; round < 20; ++round) {
    const std::u16string mixed = ScrambleTransform(word, true, true, random);
    ASSERT_EQ(mixed.size(), word.size());
    // Every mark still follows a vowel.
    for (std::size_t i = 0; i < mixed.size(); ++i) {
      if (mixed[i] >= 0x300 && mixed[i] < 0x370) {
        ASSERT_GT(i, 0u);
        EXPECT_LT(mixed[i - 1], 0x80);
      }
    }
  }
}

TEST(Joining, AFirstArabicLetterKeepsItsFormInTheWord) {
  const std::vector<ClusterCase> cases = {
      {"a dual-joining letter before a letter", u"كتاب", u"ك\u200D", 4},
      {"a letter with a vowel mark", u"بِسْمِ", u"بِ\u200D", 3},
      {"a right-joining letter joins nothing after it", u"دار", u"د", 3},
      {"a one-letter word", u"و", u"و", 1},
      {"a Syriac letter", u"ܫܠܡܐ", u"ܫ\u200D", 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FirstLetterTransform(c.word, true, false, false), c.first) << c.what;
  }
}

}  // namespace
}  // namespace versetta
