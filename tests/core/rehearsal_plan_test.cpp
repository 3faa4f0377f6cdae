// The plan of reading aloud on its own: its steps are made as they are asked for,
// the lines are found as they are needed, and a line's spoken length is estimated
// from its words in every script.
#include "rehearsal/rehearsal_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "rehearsal/rehearsal_settings.h"
#include "rehearsal/spoken_length.h"
#include "rehearsal/text_lines.h"

namespace versetta {
namespace {

std::u16string ManyLines(int count) {
  std::u16string text;
  for (int i = 0; i < count; ++i) text += u"line " + std::u16string(1, u'a' + i % 26) + u"\n";
  return text;
}

TEST(RehearsalPlan, FindsOnlyTheLinesItHasReached) {
  const std::u16string text = ManyLines(10'000);
  struct LazyCase {
    const char* what;
    RehearsalSettings settings;
    int steps;          // taken
    std::size_t found;  // lines split off the text by then, at most
  };
  const std::vector<LazyCase> cases = {
      {"read all, first step", {}, 1, 1},
      {"stepped, gap then line, the first six steps",
       {.order = RehearsalOrder::kGapThenLine, .stepped = true},
       6,
       3},
      {"from line 5,000", {.start_line = 5'000}, 1, 5'001},
  };
  for (const auto& c : cases) {
    TextLines lines(text);
    RehearsalPlan plan(lines, c.settings);
    for (int i = 0; i < c.steps; ++i) ASSERT_TRUE(plan.Next()) << c.what;
    EXPECT_LE(lines.Found(), c.found) << c.what;
  }
}

TEST(RehearsalPlan, StepsOverManyLinesAddUp) {
  // Stepped over n lines speaks n(n+1)/2 lines, made one at a time.
  const std::u16string text = ManyLines(300);
  TextLines lines(text);
  RehearsalPlan plan(lines, {.stepped = true});
  std::size_t spoken = 0;
  std::size_t last_line = 0;
  while (const auto step = plan.Next()) {
    ASSERT_EQ(step->kind, StepKind::kSpeak);
    ++spoken;
    last_line = step->line;
  }
  EXPECT_EQ(spoken, 300u * 301u / 2u);
  EXPECT_EQ(last_line, 299u);
  EXPECT_FALSE(plan.Next());  // done stays done
}

TEST(TextLines, SplitsAtEachKindOfLineBreak) {
  TextLines lines(u"a\r\nb\rc\n\nd\n", {LineVoice::kCue});
  std::vector<std::u16string> found;
  while (const auto line = lines.Line(found.size())) found.emplace_back(*line);
  EXPECT_EQ(found, (std::vector<std::u16string>{u"a", u"b", u"c", u"", u"d"}));
  EXPECT_EQ(lines.Count(), 5u);
  EXPECT_EQ(lines.Voice(0), LineVoice::kCue);
  EXPECT_EQ(lines.Voice(4), LineVoice::kMine);  // past the voices given: mine
  EXPECT_EQ(TextLines(u"").Count(), 0u);
}

TEST(SpokenLength, CountsWordsInEveryScript) {
  struct WordsCase {
    std::u16string line;
    double words;
  };
  const std::vector<WordsCase> cases = {
      {u"To be, or not to be", 6},
      {u"don't well-known", 3},
      {u"בְּרֵאשִׁית בָּרָא אֱלֹהִים", 3},
      {u"بسم الله الرحمن الرحيم", 4},
      {u"Привет, мир", 2},
      {u"床前明月光，疑是地上霜。", 5},  // ten characters, two to a word
      {u"ภาษาไทยง่าย", 10.0 / 3},         // ten characters as a reader sees them
      {u"Genesis 1:31", 4},              // a word and three digits
      {u"— * —", 0},
      {u"", 0},
      {u"'", 0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(SpokenWords(c.line), c.words) << std::string(c.line.begin(), c.line.end());
    EXPECT_EQ(IsSpeakable(c.line), c.words > 0);
  }
}

TEST(SpokenLength, EstimatesFromTheRate) {
  EXPECT_EQ(EstimateSpokenMs(u"to be or not", 0.0), 1600);
  EXPECT_EQ(EstimateSpokenMs(u"to be or not", 1.0), 800);
  EXPECT_EQ(EstimateSpokenMs(u"to be or not", 5.0), 800);  // bounded
  EXPECT_EQ(EstimateSpokenMs(u"to be or not", -1.0), 3200);
  EXPECT_EQ(EstimateSpokenMs(u"to be or not", std::nan("")), 1600);
  EXPECT_EQ(EstimateSpokenMs(u"?!", 0.0), 0);
}

TEST(RehearsalSettings, ClampsEveryBound) {
  RehearsalSettings wild{.order = static_cast<RehearsalOrder>(7),
                         .gap_percent = -3,
                         .repeats = 1'000,
                         .cycle_pause_ms = -5,
                         .rate = std::numeric_limits<double>::quiet_NaN()};
  const RehearsalSettings clamped = ClampRehearsalSettings(wild);
  EXPECT_EQ(clamped.order, RehearsalOrder::kReadAll);
  EXPECT_EQ(clamped.gap_percent, kMinGapPercent);
  EXPECT_EQ(clamped.repeats, kMaxRepeats);
  EXPECT_EQ(clamped.cycle_pause_ms, 0);
  EXPECT_EQ(clamped.rate, 0.0);
  wild = {.gap_percent = 900, .repeats = -1, .cycle_pause_ms = 1'000'000'000, .rate = -4};
  EXPECT_EQ(ClampRehearsalSettings(wild), (RehearsalSettings{.gap_percent = kMaxGapPercent,
                                                             .repeats = kMinRepeats,
                                                             .cycle_pause_ms = kMaxCyclePauseMs,
                                                             .rate = kMinSpeakingRate}));
  EXPECT_EQ(ClampRehearsalSettings(RehearsalSettings{}), RehearsalSettings{});
}

}  // namespace
}  // namespace versetta
