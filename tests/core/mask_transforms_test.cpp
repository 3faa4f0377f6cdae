// The first-letter, cover, scramble and Beginnings transforms, and the
// mend that a surrogate pair is one character.
#include "engine/mask_transforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "storage/utf8_codec.h"

namespace versetta {
namespace {

// Encodes the UTF-16 results back to UTF-8 so they compare with the cases as written.
std::string U8(std::u16string_view text) { return Utf8Codec::Encode(text); }

// The transforms work on the text's UTF-16; the cases are written in UTF-8, as the
// data files hold the text.
std::string FirstLetterTransform(std::string_view token, bool flagged, bool blanks,
                                 bool hide_first) {
  // Each wrapper decodes the UTF-8 case to UTF-16, runs the versetta transform of the same name on
  // it, and encodes the result.
  return U8(versetta::FirstLetterTransform(Utf8Codec::Decode(token), flagged, blanks, hide_first));
}
std::string CoverTransform(std::string_view token, bool flagged) {
  return U8(versetta::CoverTransform(Utf8Codec::Decode(token), flagged));
}
std::string ScrambleTransform(std::string_view token, bool flagged, bool whole,
                              RandomSource& random) {
  return U8(versetta::ScrambleTransform(Utf8Codec::Decode(token), flagged, whole, random));
}
std::size_t BeginningsTransform(std::vector<std::string>& tokens, int amount) {
  std::vector<std::u16string> units;
  for (const auto& token : tokens) units.push_back(Utf8Codec::Decode(token));
  const std::size_t masked = versetta::BeginningsTransform(units, amount);
  // Transformed tokens are written back in place, and the count of masked tokens is passed
  // through.
  for (std::size_t i = 0; i < units.size(); ++i) tokens[i] = U8(units[i]);
  return masked;
}

struct FirstLetterCase {
  std::string token;
  bool flagged;
  bool blanks;
  bool hide_first;
  std::string expected;
};

TEST(FirstLetterTransform, Examples) {
  // Cases give token, flagged, blanks, hide_first and the expected result; punctuation and spaces
  // always stay, and digits count as letters.
  const std::vector<FirstLetterCase> cases = {
      // FirstLetter: blanks off, every token cut whatever the flag.
      {" It ", false, false, false, " I "},
      {"was ", false, false, false, "w "},
      {"ago,", true, false, false, "a,"},
      {"A ", false, false, false, "A "},
      // FirstLetterBlanks: flagged tokens keep the first letter, blanks after it.
      {"kingdom ", true, true, false, "k------ "},
      {"kingdom ", false, true, false, "kingdom "},
      {"A ", true, true, false, "A "},
      {"don't ", true, true, false, "d---- "},
      // Blanks: the first letter hidden too.
      {"kingdom ", true, true, true, "------- "},
      {"A ", true, true, true, "- "},
      {"1849 ", true, true, true, "---- "},
      {" Yes!- ", true, true, true, " ---!- "},
      // Non-ASCII letters are one character each (one UTF-16 unit).
      {"\xC3\xA9t\xC3\xA9 ", true, true, false, "\xC3\xA9-- "},
      {"\xC3\xA9t\xC3\xA9 ", true, false, false, "\xC3\xA9 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FirstLetterTransform(c.token, c.flagged, c.blanks, c.hide_first), c.expected)
        << c.token << " " << c.flagged << c.blanks << c.hide_first;
  }
}

TEST(FirstLetterTransform, ASurrogatePairIsOneCharacter) {
  const std::string smile = U8(u"\U0001F600");
  const std::string word = U8(u"\U0001F600ab\U0001F600 ");
  // Blanks off: the first character is the whole pair, never half of it.
  EXPECT_EQ(FirstLetterTransform(word, true, false, false), smile + " ");
  // Blanks: one blank stands for the whole pair.
  EXPECT_EQ(FirstLetterTransform(word, true, true, false), smile + "--- ");
  // With the first character hidden as well, the two pairs and a and b give four blanks.
  EXPECT_EQ(FirstLetterTransform(word, true, true, true), "---- ");
}

TEST(CoverTransform, FramesTheWordOnly) {
  // \x03 frames only the letters; the comma, the "!-" and the spaces stay outside the frame.
  EXPECT_EQ(CoverTransform("sea,", true), "\x03sea\x03,");
  EXPECT_EQ(CoverTransform(" Yes!- ", true), " \x03Yes\x03!- ");
  EXPECT_EQ(CoverTransform("sea,", false), "sea,");
}

TEST(ScrambleTransform, UnflaggedDigitsAndShortWordsStay) {
  RandomSource random(7);
  EXPECT_EQ(ScrambleTransform("ANNABEL ", false, true, random), "ANNABEL ");
  // Digits stay in both modes, and a token that mixes letters and digits is left whole.
  EXPECT_EQ(ScrambleTransform("1849 ", true, true, random), "1849 ");
  EXPECT_EQ(ScrambleTransform("1849 ", true, false, random), "1849 ");
  EXPECT_EQ(ScrambleTransform("a1b2c ", true, true, random), "a1b2c ");
  // Inside mode on three letters has a single inner letter to move, so nothing changes.
  EXPECT_EQ(ScrambleTransform("LEE;", true, false, random), "LEE;");
  EXPECT_EQ(ScrambleTransform("sea,", true, false, random), "sea,");
}

TEST(ScrambleTransform, InsideKeepsTheFirstAndLastLetter) {
  RandomSource random(11);
  std::set<std::string> seen;
  for (int round = 0; round < 200; ++round) {
    // Only the five inner letters move; their sorted form must stay "ABENN".
    const std::string out = ScrambleTransform("ANNABEL ", true, false, random);
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out.front(), 'A');
    EXPECT_EQ(out.substr(6), "L ");
    std::string sorted = out.substr(1, 5);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, "ABENN");
    seen.insert(out);
    const std::string than = ScrambleTransform("Than ", true, false, random);
    EXPECT_TRUE(than == "Than " || than == "Tahn ") << than;
  }
  // More than ten distinct orders in 200 rounds show the inner letters really are permuted.
  EXPECT_GT(seen.size(), 10u);
}

TEST(ScrambleTransform, WholeWordsMixEveryLetterAndKeepSeparators) {
  RandomSource random(3);
  std::set<char> firsts;
  for (int round = 0; round < 200; ++round) {
    // The brackets, comma and spaces stay where they are; only the four letters move.
    const std::string out = ScrambleTransform(" (word), ", true, true, random);
    ASSERT_EQ(out.size(), 9u);
    EXPECT_EQ(out.substr(0, 2), " (");
    EXPECT_EQ(out.substr(6), "), ");
    std::string letters = out.substr(2, 4);
    firsts.insert(letters[0]);
    std::sort(letters.begin(), letters.end());
    EXPECT_EQ(letters, "dorw");
  }
  // Each of the four letters comes first in some round.
  EXPECT_EQ(firsts.size(), 4u);
}

TEST(ScrambleTransform, DrawsThirtyNumbersPerMixedToken) {
  RandomSource random(5);
  RandomSource copy(5);
  ScrambleTransform("kingdom ", true, true, random);
  for (int k = 0; k < 30; ++k) copy.Below(7);
  // A source with the same seed matches after thirty Below(7) draws, so mixing a seven-letter word
  // uses up thirty draws.
  EXPECT_EQ(random.Below(1000000), copy.Below(1000000));
  // Nothing is drawn for a token that is not mixed.
  RandomSource a(9);
  RandomSource b(9);
  ScrambleTransform("sea ", true, false, a);
  ScrambleTransform("sea ", false, true, a);
  // Neither a three-letter word in inside mode nor an unflagged token draws anything, so the two
  // sources stay in step.
  EXPECT_EQ(a.Below(1000000), b.Below(1000000));
}

TEST(ScrambleTransform, NeverSplitsASurrogatePair) {
  RandomSource random(13);
  // Four pairs and an x: nine UTF-16 units.
  const std::u16string word = u"\U0001F600\U0001F601\U0001F602\U0001F603x";
  for (int round = 0; round < 100; ++round) {
    const std::string out = ScrambleTransform(U8(word) + " ", true, true, random);
    const std::u16string back = Utf8Codec::Decode(out);
    ASSERT_EQ(back.size(), word.size() + 1);
    for (std::size_t i = 0; i + 1 < back.size(); ++i) {
      // Every high surrogate must be followed by a low one, and no low surrogate may stand alone.
      if (back[i] >= 0xD800 && back[i] <= 0xDBFF) {
        EXPECT_TRUE(back[i + 1] >= 0xDC00 && back[i + 1] <= 0xDFFF);
        ++i;
      } else {
        EXPECT_FALSE(back[i] >= 0xDC00 && back[i] <= 0xDFFF);
      }
    }
    // Inside mode on five characters keeps the pair in front and the x at the end.
    const std::string inside = ScrambleTransform(U8(word), true, false, random);
    const std::u16string inside_back = Utf8Codec::Decode(inside);
    // In inside mode the first pair and the final x are the ends and stay put.
    EXPECT_EQ(inside_back.substr(0, 2), u"\U0001F600");
    EXPECT_EQ(inside_back.back(), u'x');
  }
}

TEST(BeginningsTransform, BlanksFromTheAmountOn) {
  std::vector<std::string> tokens = {" It ",  "was ", "many ", "and ",
                                     "many ", "a ",   "year ", "ago,"};
  // Amount 3: the tokens from index 3 on are blanked, five of the eight.
  EXPECT_EQ(BeginningsTransform(tokens, 3), 5u);
  std::string line;
  for (const auto& token : tokens) line += token;
  EXPECT_EQ(line, " It was many --- ---- - ---- ---,");

  std::vector<std::string> short_line = {"In ", "a ", "kingdom"};
  // A line of three tokens has none at index 3 or beyond, so nothing is masked.
  EXPECT_EQ(BeginningsTransform(short_line, 3), 0u);
  EXPECT_EQ(short_line[2], "kingdom");

  std::vector<std::string> forty(40, "w ");
  // With 40 tokens an amount of 30 masks none.
  EXPECT_EQ(BeginningsTransform(forty, 30), 0u);
  std::vector<std::string> again(40, "w ");
  // An amount of 31 masks the nine tokens from index 31 to 39 and leaves index 30 as it is.
  EXPECT_EQ(BeginningsTransform(again, 31), 9u);
  EXPECT_EQ(again[30], "w ");
  EXPECT_EQ(again[31], "- ");
}

}  // namespace
}  // namespace versetta
