// A role's lines and words, over the engine's word list however the text is
// wrapped; speakers merged and split by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/practice_engine.h"
#include "speakers/role_words.h"
#include "speakers/script_finder.h"
#include "speakers/speaker_edits.h"
#include "storage/utf8_codec.h"

namespace versetta {
namespace {

// Five source lines. The fourth is a direction in brackets; the fifth is a King speech with
// "[coughs]" inside it. By the expected words, "(aside)" and "[coughs]" are no part of either
// role.
const char* const kScene =
    "HAMLET: (aside) A little more than kin, and less than kind.\n"
    "KING: How is it that the clouds still hang on you?\n"
    "HAMLET: Not so, my lord; I am too much i' the sun.\n"
    "[Exit KING]\n"
    "KING: Hm [coughs] hm.\n";

// Indices into script.speakers, checked below by each speaker's word count.
constexpr std::size_t kHamlet = 0;
constexpr std::size_t kKing = 1;

// The words of the in-play entries of the engine's word list, wrapped at `columns`.
std::vector<std::string> WordsInPlay(const std::u16string& text, const RoleWords& role,
                                     int columns) {
  // A fresh engine per call, wrapped at `columns` with CodeUnitWidth. InPlay gets the engine's
  // source and wrapped lines, so the mask has one flag per entry of the wrapped word list. Each
  // flagged token is cut to its FindWord span, so "kin," gives "kin".
  PracticeEngine engine;
  engine.SetText(text);
  engine.Rewrap(CodeUnitWidth, columns);
  const MaskFlags in_play = role.InPlay(engine.SourceText(), engine.Lines());
  // The mask must cover every entry, and no line break may be in play.
  EXPECT_EQ(in_play.size(), engine.WordCount());
  std::vector<std::string> words;
  for (std::size_t entry = 0; entry < in_play.size(); ++entry) {
    if (!in_play[entry]) continue;
    EXPECT_FALSE(engine.IsLineBreak(entry));
    const std::u16string_view token = engine.Token(entry);
    const WordSpan word = FindWord(token);
    words.push_back(Utf8Codec::Encode(token.substr(word.begin, word.end - word.begin)));
  }
  return words;
}

struct RoleCase {
  std::vector<std::size_t> role;
  std::vector<bool> mine;  // per source line
  std::vector<std::string> words;
};

TEST(RoleWords, OnlyTheWordsOfTheRolesSpeeches) {
  const std::vector<std::string> hamlet = {"A",    "little", "more", "than", "kin", "and",  "less",
                                           "than", "kind",   "Not",  "so",   "my",  "lord", "I",
                                           "am",   "too",    "much", "i'",   "the", "sun"};
  const std::vector<std::string> king = {"How",   "is",   "it", "that", "the", "clouds",
                                         "still", "hang", "on", "you",  "Hm",  "hm"};
  std::vector<std::string> both = {hamlet.begin(), hamlet.begin() + 9};
  both.insert(both.end(), king.begin(), king.begin() + 10);
  both.insert(both.end(), hamlet.begin() + 9, hamlet.end());
  both.insert(both.end(), king.begin() + 10, king.end());
  // An empty role and a role naming a speaker index past the two found both give no lines and no
  // words.
  const std::vector<RoleCase> cases = {
      {{kHamlet}, {true, false, true, false, false}, hamlet},
      {{kKing}, {false, true, false, false, true}, king},
      {{kKing, kHamlet}, {true, true, true, false, true}, both},
      {{}, {false, false, false, false, false}, {}},
      {{7}, {false, false, false, false, false}, {}},  // no such speaker
  };
  const std::u16string text = Utf8Codec::Decode(kScene);
  const Script script = FindSpeakers(text);
  ASSERT_EQ(script.speakers.size(), 2u);
  // 20 and 12 words: the bracketed and parenthesised parts are left out of both counts.
  EXPECT_EQ(script.speakers[kHamlet].words, hamlet.size());
  EXPECT_EQ(script.speakers[kKing].words, king.size());
  for (const RoleCase& row : cases) {
    const RoleWords role(text, script, row.role);
    EXPECT_EQ(role.WordCount(), row.words.size());
    for (std::size_t line = 0; line < row.mine.size(); ++line) {
      EXPECT_EQ(role.IsMine(line), row.mine[line]) << line;
    }
    // Unwrapped, and wrapped so narrow that lines break inside names and speeches.
    for (const int columns : {kNoWrap, 24, 9}) {
      EXPECT_EQ(WordsInPlay(text, role, columns), row.words) << columns;
    }
  }
}

TEST(RoleWords, ALineCutByTheWordBreaker) {
  // Full-width colons, with a full-width parenthetical "（旁白）" in Hamlet's second speech that is no
  // part of the role.
  const std::u16string text = Utf8Codec::Decode(
      "哈姆雷特：生存还是毁灭\n奥菲利娅：殿下\n哈姆雷特：（旁白）哈哈\n奥菲利娅：殿下？\n");
  const Script script = FindSpeakers(text);
  ASSERT_EQ(script.speakers.size(), 2u);
  const RoleWords role(text, script, {0});
  for (const int columns : {kNoWrap, 4}) {
    // However the breaker cuts the words, they are the speeches' words and no more.
    const std::vector<std::string> words = WordsInPlay(text, role, columns);
    std::string joined;
    for (const std::string& word : words) joined += word;
    // However the words are cut, they must join into exactly the two speeches without the
    // parenthetical, and their number must match WordCount.
    EXPECT_EQ(joined, "生存还是毁灭哈哈") << columns;
    EXPECT_EQ(words.size(), role.WordCount()) << columns;
  }
}

// Lists each speaker as "name xN" so a merge or split shows in both name and count.
std::vector<std::string> Names(const Script& script) {
  std::vector<std::string> names;
  for (const Speaker& speaker : script.speakers) {
    names.push_back(Utf8Codec::Encode(speaker.name) + " x" + std::to_string(speaker.speeches));
  }
  return names;
}

TEST(SpeakerEdits, MergeTwoNamesAndSplitThemAgain) {
  const std::u16string text = Utf8Codec::Decode(
      "ANN: One.\nBORIS: Two.\nANNA: Three.\nBORIS: Four.\nANN: Five.\nANNA: Six.\n");
  const Script found = FindSpeakers(text);
  // ANN and ANNA are found as separate speakers.
  ASSERT_EQ(Names(found), (std::vector<std::string>{"ANN x2", "BORIS x2", "ANNA x2"}));

  SpeakerEdits edits;
  // Merging speaker 0 into speaker 2 is recorded in `edits`; FindSpeakers applies the edits again
  // to the text.
  MergeSpeakers(edits, found, 0, 2);
  const Script merged = FindSpeakers(text, edits);
  EXPECT_EQ(Names(merged), (std::vector<std::string>{"ANNA x4", "BORIS x2"}));
  EXPECT_EQ(merged.lines[2].speaker, merged.lines[0].speaker);

  // The same edits object holds both edits; splitting the merged speaker brings back the list
  // first found.
  SplitSpeaker(edits, merged, 0);
  EXPECT_EQ(Names(FindSpeakers(text, edits)), Names(found));
}

TEST(SpeakerEdits, SplitAnAbbreviationFromTheFullName) {
  const std::u16string text = Utf8Codec::Decode(
      "HAMLET. Words, words, words.\nPOLONIUS. What do you read?\nHam. Slanders, sir.\n"
      "POLONIUS. Though this be madness.\nHAMLET. Into my grave.\n");
  const Script found = FindSpeakers(text);
  ASSERT_EQ(Names(found), (std::vector<std::string>{"HAMLET x3", "POLONIUS x2"}));
  // The abbreviation "Ham." is merged with HAMLET, and both forms are kept in lower case.
  EXPECT_EQ(found.speakers[0].forms, (std::vector<std::u16string>{u"hamlet", u"ham"}));

  SpeakerEdits edits;
  SplitSpeaker(edits, found, 0);
  const Script split = FindSpeakers(text, edits);
  // Splitting puts "Ham" apart with its one speech, listed last, while HAMLET keeps two.
  EXPECT_EQ(Names(split), (std::vector<std::string>{"HAMLET x2", "POLONIUS x2", "Ham x1"}));

  // Merging index 2 back into 0 restores the speakers first found.
  MergeSpeakers(edits, split, 2, 0);
  EXPECT_EQ(Names(FindSpeakers(text, edits)), Names(found));
}

}  // namespace
}  // namespace versetta
