// Reading aloud against a fake engine on a moved clock: the order of lines and gaps,
// gap lengths, repeats, steps and pauses, whose line each is, stopping anywhere, and
// an engine that fails.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rehearsal/rehearsal.h"
#include "rehearsal_fakes.h"

namespace versetta {
namespace {

using test::FakeSpeechEngine;
using test::FakeTimer;
using test::Timeline;

// Short names for the voice tables below.
constexpr auto kMine = LineVoice::kMine;
constexpr auto kCue = LineVoice::kCue;
constexpr auto kSilent = LineVoice::kSilent;

// A reading with everything it told written down: "S1" line 1 spoken, "G1=300" a
// gap of 300 ms after or before line 1, "P=1000" a pause, "end" the plan ran out.
struct Reading {
  // Members are built in declaration order, so the timeline exists before the engine and timer
  // that keep references to it. The rehearsal comes last because it takes the engine, the timer
  // and the clock.
  Timeline timeline;
  FakeSpeechEngine engine{timeline};
  FakeTimer timer{timeline};
  std::vector<std::string> log;
  std::vector<SpeechFailure> failures;
  int peeks = 0;
  // Every event only records into this Reading, so a test can compare the log, the failures and
  // the number of peeks afterwards.
  Rehearsal rehearsal{engine, timer, timeline.Clock(),
                      RehearsalEvents{
                          .step = [this](const RehearsalStep& step) { log.push_back(Name(step)); },
                          .finished = [this] { log.push_back("end"); },
                          .failed = [this](SpeechFailure failure) { failures.push_back(failure); },
                          .peek = [this] { ++peeks; },
                      }};

  static std::string Name(const RehearsalStep& step) {
    switch (step.kind) {
      case StepKind::kSpeak:
        return "S" + std::to_string(step.line);
      case StepKind::kGap:
        return "G" + std::to_string(step.line) + "=" + std::to_string(step.ms);
      case StepKind::kPause:
        return "P=" + std::to_string(step.ms);
    }
    // Reached only for a StepKind outside the three listed.
    return "?";
  }
  std::string Log() const {
    std::string joined;
    for (const auto& entry : log) joined += (joined.empty() ? "" : " ") + entry;
    return joined;
  }
  std::string ReadAll(std::u16string_view text, std::vector<LineVoice> voices,
                      const RehearsalSettings& settings) {
    rehearsal.Start(text, std::move(voices), settings);
    // The returned log is complete only because the rehearsal's own work runs as timeline events,
    // which RunAll drains, including those added along the way.
    timeline.RunAll();
    return Log();
  }
};

RehearsalSettings Order(RehearsalOrder order) { return {.order = order}; }

struct ReadCase {
  const char* what;
  std::u16string text;
  std::vector<LineVoice> voices;
  RehearsalSettings settings;
  std::string log;
};

void ExpectReadings(const std::vector<ReadCase>& cases) {
  for (const auto& c : cases) {
    Reading reading;
    EXPECT_EQ(reading.ReadAll(c.text, c.voices, c.settings), c.log) << c.what;
    // After a full reading nothing may still be in progress or scheduled: no timer, no pending
    // speech event.
    EXPECT_FALSE(reading.rehearsal.Reading()) << c.what;
    EXPECT_TRUE(reading.timeline.Idle()) << c.what;
  }
}

// Lines 0 "ab" (200 ms spoken), 1 "cde" (300 ms), 2 empty, 3 only punctuation, 4 "f".
constexpr std::u16string_view kFiveLines = u"ab\r\ncde\n\n-- * --\rf\n";

TEST(Rehearsal, SpeaksAndGapsInEachOrder) {
  ExpectReadings({
      {"read all: no gaps",
       std::u16string(kFiveLines),
       {},
       Order(RehearsalOrder::kReadAll),
       "S0 S1 S4 end"},
      {"line, then gap: each gap as long as the line was spoken",
       std::u16string(kFiveLines),
       {},
       Order(RehearsalOrder::kLineThenGap),
       "S0 G0=200 S1 G1=300 S4 G4=100 end"},
      {"gap, then line: the gap estimated from one word at the voice's rate",
       std::u16string(kFiveLines),
       {},
       Order(RehearsalOrder::kGapThenLine),
       "G0=400 S0 G1=400 S1 G4=400 S4 end"},
      {"an empty text", u"", {}, Order(RehearsalOrder::kLineThenGap), "end"},
      {"digits are read, punctuation is not",
       u"...\n1999\n?!",
       {},
       Order(RehearsalOrder::kGapThenLine),
       "G1=1600 S1 end"},
  });
}

// "abcd" is spoken for 400 ms, so 50% gives 200 and 200% gives 800. A factor of 10% is raised to
// the half and 500% is lowered to twice. Two estimated words give 800, and 150% of that is 1200.
// Rate 1 halves the estimate to 400 and rate -1 doubles it to 1600. On a repeat, "abcdef" has been
// measured at 600, replacing the 400 estimate.
TEST(Rehearsal, ScalesGapsByTheFactorWithinItsBounds) {
  const auto gaps = [](RehearsalOrder order, int percent, double rate) {
    return RehearsalSettings{.order = order, .gap_percent = percent, .rate = rate};
  };
  constexpr auto kAfter = RehearsalOrder::kLineThenGap;
  constexpr auto kBefore = RehearsalOrder::kGapThenLine;
  ExpectReadings({
      {"half", u"abcd", {}, gaps(kAfter, 50, 0), "S0 G0=200 end"},
      {"twice", u"abcd", {}, gaps(kAfter, 200, 0), "S0 G0=800 end"},
      {"below half: half", u"abcd", {}, gaps(kAfter, 10, 0), "S0 G0=200 end"},
      {"above twice: twice", u"abcd", {}, gaps(kAfter, 500, 0), "S0 G0=800 end"},
      {"one and a half of an estimate of two words",
       u"to be",
       {},
       gaps(kBefore, 150, 0),
       "G0=1200 S0 end"},
      {"the estimate at twice the speed", u"to be", {}, gaps(kBefore, 100, 1), "G0=400 S0 end"},
      {"the estimate at half the speed", u"to be", {}, gaps(kBefore, 100, -1), "G0=1600 S0 end"},
      {"a repeat gaps as long as the line was spoken before",
       u"abcdef",
       {},
       {.order = kBefore, .repeats = 2},
       "G0=400 S0 G0=600 S0 end"},
  });
}

// The pause falls between cycles, never after the last one. It also falls between stepped passes:
// "S0 G0 P S0 G0" is the first step twice, then a pause, then the second step.
TEST(Rehearsal, RepeatsCyclesWithPausesBetween) {
  ExpectReadings({
      {"three times each, a pause between cycles, none at the end",
       u"a\nb",
       {},
       {.repeats = 3, .cycle_pause_ms = 1000},
       "S0 P=1000 S0 P=1000 S0 P=1000 S1 P=1000 S1 P=1000 S1 end"},
      {"the pause comes before the next gap",
       u"a\nb",
       {},
       {.order = RehearsalOrder::kGapThenLine, .repeats = 2, .cycle_pause_ms = 500},
       "G0=400 S0 P=500 G0=100 S0 P=500 G1=400 S1 P=500 G1=100 S1 end"},
      {"no repeat at all reads once", u"a", {}, {.repeats = 0}, "S0 end"},
      {"a pause after each line read once",
       u"a\n\nb",
       {},
       {.cycle_pause_ms = 250},
       "S0 P=250 S2 end"},
      {"stepped: line 1; lines 1-2; lines 1-3",
       u"a\nb\nc",
       {},
       {.stepped = true},
       "S0 S0 S1 S0 S1 S2 end"},
      {"stepped twice each, with pauses and gaps",
       u"a\nb",
       {},
       {.order = RehearsalOrder::kLineThenGap, .repeats = 2, .cycle_pause_ms = 50, .stepped = true},
       "S0 G0=100 P=50 S0 G0=100 P=50 S0 G0=100 S1 G1=100 P=50 S0 G0=100 S1 G1=100 end"},
      {"stepped from a later line, over an empty line",
       u"a\nb\n\nc",
       {},
       {.stepped = true, .start_line = 1},
       "S1 S1 S3 end"},
  });
}

// 500 repeats are cut to 100 spoken lines.
TEST(Rehearsal, HundredRepeatsAtMost) {
  Reading reading;
  reading.ReadAll(u"a", {}, {.repeats = 500});
  EXPECT_EQ(reading.engine.said.size(), 100u);
}

// A start past the text falls back to the last line, and end_line is exclusive. An end at or
// before the start is ignored, so reading runs to the end of the text.
TEST(Rehearsal, StartsFromTheGivenLineWithinTheText) {
  ExpectReadings({
      {"from line 1", u"a\nb\nc", {}, {.start_line = 1}, "S1 S2 end"},
      {"past the end: the last line", u"a\nb\nc\n", {}, {.start_line = 99}, "S2 end"},
      {"a passage of two lines", u"a\nb\nc", {}, {.start_line = 0, .end_line = 2}, "S0 S1 end"},
      {"an end before the start reads on",
       u"a\nb\nc",
       {},
       {.start_line = 1, .end_line = 1},
       "S1 S2 end"},
  });
}

TEST(Rehearsal, SpeaksCuesAndLeavesSilentLines) {
  // 0 another's speech, 1 mine, 2 a direction, 3 a speaker's name, 4 mine.
  const std::u16string text = u"Who's there?\nNay, answer me\n(Enter)\nHORATIO\nFriends";
  const std::vector<LineVoice> roles = {kCue, kMine, kSilent, kSilent, kMine};
  ExpectReadings({
      {"read all", text, roles, {}, "S0 S1 S4 end"},
      {"a cue is never gapped", text, roles, Order(RehearsalOrder::kLineThenGap),
       "S0 S1 G1=1400 S4 G4=700 end"},
      {"a cue is spoken once before my repeats",
       text,
       roles,
       {.order = RehearsalOrder::kGapThenLine, .repeats = 2},
       "S0 G1=1200 S1 G1=1400 S1 G4=400 S4 G4=700 S4 end"},
      {"steps grow by my speeches; the cue is in each",
       text,
       roles,
       {.stepped = true},
       "S0 S1 S0 S1 S4 end"},
      {"cues after my last speech end the last step",
       u"mine\ncue",
       {kMine, kCue},
       {.stepped = true},
       "S0 S0 S1 end"},
      {"only cues", u"a\nb", {kCue, kCue}, {.repeats = 3, .cycle_pause_ms = 9}, "S0 S1 end"},
      {"nothing to say", u"a\nb", {kSilent, kSilent}, {}, "end"},
  });
}

// With "abc" at 300 ms and "de" at 200 ms, the timeline runs as follows: S0 0–300, G0 300–600, P
// 600–1600, S0 1600–1900, G0 1900–2200, P 2200–3200, S1 3200–3400, G1 3400–3600. So 3500 falls in
// G1 and 1700 falls in the repeated S0.
TEST(Rehearsal, StopsAtAnyPoint) {
  // Line, then gap, twice each, with pauses: S0 G0 P S0 G0 P S1 G1 P S1 G1.
  const RehearsalSettings settings{
      .order = RehearsalOrder::kLineThenGap, .repeats = 2, .cycle_pause_ms = 1000};
  struct StopCase {
    const char* what;
    std::int64_t at;  // ms after the start
    std::string log;  // what was begun by then
    bool speaking;    // whether the engine had to be silenced
  };
  const std::vector<StopCase> cases = {
      {"at once", 0, "S0", true},
      {"in the middle of the first line", 150, "S0", true},
      {"in a gap", 350, "S0 G0=300", false},
      {"in a pause", 1000, "S0 G0=300 P=1000", false},
      {"in a repeat", 1700, "S0 G0=300 P=1000 S0", true},
      {"in the second line's gap", 3500, "S0 G0=300 P=1000 S0 G0=300 P=1000 S1 G1=200", false},
  };
  for (const auto& c : cases) {
    Reading reading;
    reading.rehearsal.Start(u"abc\nde", {}, settings);
    reading.timeline.Schedule(c.at, [&] { reading.rehearsal.Stop(); });
    reading.timeline.RunAll();
    EXPECT_EQ(reading.Log(), c.log) << c.what;  // no "end": stopped, not run out
    EXPECT_FALSE(reading.rehearsal.Reading()) << c.what;
    EXPECT_EQ(reading.timeline.Now(), c.at) << c.what << ": something still ran after the stop";
    EXPECT_EQ(reading.engine.stops, c.speaking ? 1 : 0) << c.what;
  }
}

TEST(Rehearsal, FollowsTheLineUnderWay) {
  Reading reading;
  std::vector<std::size_t> lines;
  reading.rehearsal.Start(u"a\n\nb\nc", {}, Order(RehearsalOrder::kLineThenGap));
  while (reading.rehearsal.Reading()) {
    lines.push_back(reading.rehearsal.CurrentStep()->line);
    reading.timeline.RunNext();
  }
  EXPECT_EQ(lines, (std::vector<std::size_t>{0, 0, 0, 2, 2, 2, 3, 3, 3}));
  EXPECT_FALSE(reading.rehearsal.CurrentStep());
}

// The failing line is still reported as a step. Two reports of one fault must reach the failed
// event once.
TEST(Rehearsal, StopsCleanlyAndTellsOnceWhenSpeechFails) {
  struct FailCase {
    const char* what;
    std::size_t fail_at_say;
    int reports;
    SpeechFailure failure;
    std::string log;
  };
  const std::vector<FailCase> cases = {
      {"no voice at the first line", 0, 1, SpeechFailure::kNoVoice, "S0"},
      {"no audio device", 0, 1, SpeechFailure::kNoAudioDevice, "S0"},
      {"the engine dies in the middle, reporting it twice", 2, 2, SpeechFailure::kEngineDied,
       "S0 G0=100 S1 G1=100 S2"},
  };
  for (const auto& c : cases) {
    Reading reading;
    reading.engine.fail_at_say = c.fail_at_say;
    reading.engine.failure = c.failure;
    reading.engine.failure_reports = c.reports;
    EXPECT_EQ(reading.ReadAll(u"a\nb\nc\nd", {}, Order(RehearsalOrder::kLineThenGap)), c.log)
        << c.what;
    EXPECT_EQ(reading.failures, std::vector<SpeechFailure>{c.failure}) << c.what;
    EXPECT_FALSE(reading.rehearsal.Reading()) << c.what;
    // Nothing is said after the line that failed.
    EXPECT_EQ(reading.engine.said.size(), c.fail_at_say + 1) << c.what;
  }
}

// The engine dies twice between lines, while nothing is being said.
TEST(Rehearsal, TellsOfAnEngineThatDiesInAGap) {
  Reading reading;
  reading.rehearsal.Start(u"abc\nd", {}, Order(RehearsalOrder::kLineThenGap));
  while (reading.log.size() < 2) reading.timeline.RunNext();  // into the gap
  reading.engine.Die();
  reading.engine.Die();
  reading.timeline.RunAll();
  EXPECT_EQ(reading.Log(), "S0 G0=300");
  EXPECT_EQ(reading.failures, std::vector<SpeechFailure>{SpeechFailure::kEngineDied});
  EXPECT_FALSE(reading.rehearsal.Reading());
  // Reading again after the failure is told again.
  reading.engine.fail_at_say = 1;
  reading.rehearsal.Start(u"abc", {}, {});
  reading.timeline.RunAll();
  EXPECT_EQ(reading.failures.size(), 2u);
}

// The timeline is never run: every line and the end must happen inside Start itself.
TEST(Rehearsal, AnEngineThatAnswersAtOnceNeverNests) {
  // Every line started and finished inside Say: 20,000 lines twice each would nest
  // 40,000 calls deep if each finish took the next step itself.
  std::u16string text;
  for (int i = 0; i < 20'000; ++i) text += u"w\n";
  Reading reading;
  reading.engine.answers_at_once = true;
  reading.rehearsal.Start(text, {}, {.repeats = 2});
  EXPECT_EQ(reading.engine.said.size(), 40'000u);
  EXPECT_EQ(reading.log.back(), "end");
  EXPECT_FALSE(reading.rehearsal.Reading());
}

TEST(Rehearsal, ReadsAgainWhenStartedFromWhereItWasTold) {
  // Whoever hears of a step or of the end may start a new reading (a passage played in
  // a loop, a click on another line); the new one goes on from there.
  struct Restart {
    const char* what;
    bool on_step;  // else when the plan runs out
    std::string log;
    std::size_t said;  // a step begun anew is never spoken
  };
  const std::vector<Restart> cases = {
      {"on the end: read twice more", false, "S0 S1 end S0 S1 end S0 S1 end", 6},
      {"on the second line: go back to the first", true, "S0 S1 S0 S1 S0 S1 end", 4},
  };
  for (const auto& c : cases) {
    Timeline timeline;
    FakeSpeechEngine engine{timeline};
    FakeTimer timer{timeline};
    std::string log;
    int restarts = 0;
    const std::u16string text = u"a\nb";
    // Held by pointer because the callbacks call Start on the rehearsal, which can only be made
    // once those callbacks exist.
    std::unique_ptr<Rehearsal> rehearsal;
    const auto restart = [&] {
      // The counter allows two restarts, so three readings in all.
      if (restarts++ < 2) rehearsal->Start(text, {}, {});
    };
    rehearsal = std::make_unique<Rehearsal>(
        engine, timer, timeline.Clock(),
        RehearsalEvents{.step =
                            [&](const RehearsalStep& step) {
                              log += (log.empty() ? "S" : " S") + std::to_string(step.line);
                              if (c.on_step && step.line == 1) restart();
                            },
                        .finished =
                            [&] {
                              log += " end";
                              if (!c.on_step) restart();
                            },
                        .failed = {},
                        .peek = {}});
    rehearsal->Start(text, {}, {});
    timeline.RunAll();
    EXPECT_EQ(log, c.log) << c.what;
    EXPECT_EQ(engine.said.size(), c.said) << c.what;
    EXPECT_FALSE(rehearsal->Reading()) << c.what;
  }
}

// Without a start report the line cannot be measured, so the gap after "abcdef" is the one-word
// estimate of 400, not the 600 it took.
TEST(Rehearsal, EstimatesGapsOfLinesWhoseStartWasNotReported) {
  Reading reading;
  reading.engine.reports_start = false;
  EXPECT_EQ(reading.ReadAll(u"abcdef", {}, Order(RehearsalOrder::kLineThenGap)), "S0 G0=400 end");
}

TEST(Rehearsal, SpeaksAWordAsAPeek) {
  Reading reading;
  reading.rehearsal.Start(u"first line\nsecond", {}, {});
  reading.timeline.RunNext();
  ASSERT_TRUE(reading.rehearsal.Reading());
  EXPECT_TRUE(reading.rehearsal.SpeakWord(u"hidden"));
  EXPECT_FALSE(reading.rehearsal.Reading());  // the hint takes over from reading
  EXPECT_EQ(reading.peeks, 1);
  EXPECT_FALSE(reading.rehearsal.SpeakWord(u"—,"));  // nothing to say: no peek
  reading.timeline.RunAll();
  EXPECT_EQ(reading.peeks, 1);
  EXPECT_EQ(reading.engine.said, (std::vector<std::u16string>{u"first line", u"hidden"}));
  EXPECT_EQ(reading.Log(), "S0");
  // A hint that fails is told.
  reading.engine.fail_at_say = 2;
  EXPECT_TRUE(reading.rehearsal.SpeakWord(u"word"));
  reading.timeline.RunAll();
  EXPECT_EQ(reading.failures, std::vector<SpeechFailure>{SpeechFailure::kEngineDied});
}

}  // namespace
}  // namespace versetta
