// What a typed recall check asks for (the words a render hides, as places in the
// text that survive a re-wrap) and how it takes answers.
#include "recall/recall_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cover_mark.h"
#include "engine/practice_engine.h"
#include "recall/hidden_words.h"

namespace versetta {
namespace {

// Non-ASCII words (one unit each, and an emoji of two) keep the places honest: the
// engine's strings are UTF-8 and the places are UTF-16.
const std::u16string kText =
    u"  Élan, the sea-kingdom\r\n"
    u"\r\n"
    u"a \U0001F600smile in 1849; \"quoted\" -- words\r\n"
    u"último verso, fin.\r\n";

struct Engine {
  explicit Engine(MaskMode mode, int amount = 5, int width = kNoWrap) : random(7), engine(random) {
    engine.SetText(kText);
    engine.Rewrap(CodeUnitWidth, width);
    engine.SetMode(mode);
    engine.SetAmount(amount);
    engine.Render(true);
  }
  std::u16string At(const HiddenWord& word) const {
    return kText.substr(word.begin, word.end - word.begin);
  }
  std::vector<std::u16string> Texts() const {
    std::vector<std::u16string> texts;
    for (const HiddenWord& word : HiddenWords(engine)) texts.push_back(At(word));
    return texts;
  }
  RandomSource random;
  PracticeEngine engine;
};

const std::vector<std::u16string> kAllWords{
    u"Élan",   u"the",   u"sea",    u"kingdom", u"a",  u"\U0001F600smile", u"in", u"1849",
    u"quoted", u"words", u"último", u"verso",   u"fin"};

TEST(HiddenWords, EveryWordInShowAllAndFirstLetterWithTheirNumbers) {
  for (const MaskMode mode : {MaskMode::ShowAll, MaskMode::FirstLetter}) {
    Engine e(mode);
    EXPECT_EQ(e.Texts(), kAllWords);
    const std::vector<HiddenWord> words = HiddenWords(e.engine);
    for (std::size_t i = 0; i < words.size(); ++i) EXPECT_EQ(words[i].number, i + 1);
  }
}

// The covered words of a render are exactly the words at the places, in order.
TEST(HiddenWords, CoverTextPlacesAreTheCoveredWords) {
  for (const int amount : {1, 4, 10}) {
    Engine e(MaskMode::CoverText, amount);
    std::vector<std::u16string> covered;
    const RenderResult shown = e.engine.Render(false);
    for (const std::u16string_view line : shown.lines) {
      for (std::size_t at = line.find(kCoverMark16); at != std::u16string::npos;) {
        const std::size_t end = line.find(kCoverMark16, at + 1);
        covered.emplace_back(line.substr(at + 1, end - at - 1));
        at = line.find(kCoverMark16, end + 1);
      }
    }
    EXPECT_EQ(e.Texts(), covered) << "amount " << amount;
    EXPECT_FALSE(covered.empty());
  }
}

TEST(HiddenWords, BeginningsHidesEachLineFromTheAmountOn) {
  Engine e(MaskMode::Beginnings, 2);
  EXPECT_EQ(e.Texts(), (std::vector<std::u16string>{u"sea", u"kingdom", u"in", u"1849", u"quoted",
                                                    u"words", u"fin"}));
}

// A re-wrap moves the rows but not the places: a check goes on through a resize
// (one that breaks no word between characters).
TEST(HiddenWords, PlacesAndNumbersSurviveARewrap) {
  Engine wide(MaskMode::ShowAll);
  Engine narrow(MaskMode::ShowAll, 5, 14);
  ASSERT_GT(narrow.engine.Lines().size(), wide.engine.Lines().size());
  const auto a = HiddenWords(wide.engine);
  const auto b = HiddenWords(narrow.engine);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].begin, b[i].begin);
    EXPECT_EQ(a[i].end, b[i].end);
    EXPECT_EQ(a[i].number, b[i].number);
  }
}

std::vector<CheckWord> Words(std::u32string keys) {
  std::vector<CheckWord> words;
  std::size_t at = 0;
  for (const char32_t key : keys) {
    words.push_back({at, at + 3, static_cast<std::uint32_t>(words.size() + 1), key});
    at += 4;
  }
  return words;
}

TEST(RecallCheck, AnswersMoveOnRightOrWrongAndNothingIsUndone) {
  RecallCheck check(Words(U"abcd"));
  EXPECT_EQ(check.Type(U'a'), CheckAnswer::Right);
  EXPECT_EQ(check.Type(U'x'), CheckAnswer::Missed);
  EXPECT_EQ(check.GiveUp(), CheckAnswer::Missed);
  EXPECT_FALSE(check.Finished());
  EXPECT_EQ(check.Current(), 3u);
  EXPECT_EQ(check.Type(U'd'), CheckAnswer::Right);
  EXPECT_TRUE(check.Finished());
  EXPECT_EQ(check.Type(U'd'), CheckAnswer::Pending);  // nothing left to answer
  EXPECT_EQ(check.GiveUp(), CheckAnswer::Pending);
  EXPECT_EQ(check.Right(), 2u);
  EXPECT_EQ(check.Asked(), 4u);
  const std::vector<CheckWord> missed = check.MissedWords();
  ASSERT_EQ(missed.size(), 2u);
  EXPECT_EQ(missed[0].number, 2u);
  EXPECT_EQ(missed[1].number, 3u);
  // A check of the missed words asks just those, from the start.
  RecallCheck again(missed);
  EXPECT_EQ(again.Asked(), 2u);
  EXPECT_EQ(again.Type(U'b'), CheckAnswer::Right);
}

TEST(RecallCheck, WordsInFindsTheWordsReachingIntoARange) {
  const RecallCheck check(Words(U"abcd"));  // words at [0,3) [4,7) [8,11) [12,15)
  struct Case {
    std::size_t begin, end, first, last;
  };
  for (const Case& c : {Case{0, 4, 0, 1}, Case{3, 4, 1, 1}, Case{2, 5, 0, 2}, Case{6, 13, 1, 4},
                        Case{15, 40, 4, 4}, Case{0, 0, 0, 0}}) {
    EXPECT_EQ(check.WordsIn(c.begin, c.end), std::make_pair(c.first, c.last))
        << c.begin << ".." << c.end;
  }
}

}  // namespace
}  // namespace versetta
