// The review schedule: FSRS-6's formulas against reference values, the grade a check
// gives, and a learner simulated over 90 days.
#include "recall/review_schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "recall/due_list.h"

namespace versetta {
namespace {

// Times are in seconds, so an hour is 3600 and is added straight to StartOfLocalDay's result.
constexpr std::int64_t kHour = 3600;

// Noon of a local day, well away from midnight and from a change of clocks.
std::int64_t Noon(std::int64_t day) { return StartOfLocalDay(day) + 12 * kHour; }

// A check made at `at` with `right` of 20 words right.
CheckRecord CheckAt(std::int64_t at, int right, bool peeked = false) {
  // Every check asks 20 words, so `right` is a score out of 20; for example, 13 is 0.65, which the
  // GradeOf cases place at Hard.
  CheckRecord check;
  check.finished_at = at;
  check.asked = 20;
  check.right = right;
  check.peeked = peeked;
  return check;
}

// A default FsrsModel keeps 0.9 as its retention, as Interval(7.3) returning 7.3 shows; the last
// two cases build models at 0.8 and 0.95 from the same default parameters.
TEST(FsrsModel, FormulasGiveTheReferenceValues) {
  const FsrsModel m;
  const struct {
    const char* name;
    double got, want;
  } cases[] = {
      {"R(1, 2)", m.Retrievability(1, 2), 0.9403443},
      {"R(S, S) is the 90 % of stability", m.Retrievability(10, 10), 0.9},
      {"R(30, 5)", m.Retrievability(30, 5), 0.7427175},
      {"D after Again from 5", m.NextDifficulty(5, Grade::Again), 8.341763},
      {"D after Hard from 5", m.NextDifficulty(5, Grade::Hard), 6.6659956},
      {"D after Good from 5", m.NextDifficulty(5, Grade::Good), 4.990228},
      {"D after Easy from 5", m.NextDifficulty(5, Grade::Easy), 3.3144615},
      {"D stays within 10", m.NextDifficulty(10, Grade::Again), 9.9852284},
      {"first S, Again", m.InitialStability(Grade::Again), 0.212},
      {"first S, Hard", m.InitialStability(Grade::Hard), 1.2931},
      {"first S, Good", m.InitialStability(Grade::Good), 2.3065},
      {"first S, Easy", m.InitialStability(Grade::Easy), 8.2956},
      {"first D, Again", m.InitialDifficulty(Grade::Again), 6.4133},
      {"first D, Hard", m.InitialDifficulty(Grade::Hard), 5.1121707},
      {"first D, Good", m.InitialDifficulty(Grade::Good), 2.1181040},
      {"first D, Easy (held at 1)", m.InitialDifficulty(Grade::Easy), 1},
      {"S after Hard", m.StabilityAfterSuccess(5, 10, 0.9, Grade::Hard), 23.246875},
      {"S after Good", m.StabilityAfterSuccess(5, 10, 0.9, Grade::Good), 32.026729},
      {"S after Easy", m.StabilityAfterSuccess(5, 10, 0.9, Grade::Easy), 51.253862},
      {"S after a lapse", m.StabilityAfterLapse(5, 10, 0.9), 1.3919870},
      {"S same day, Again", m.StabilityOnSameDay(2, Grade::Again), 0.6784219},
      {"S same day, Hard", m.StabilityOnSameDay(2, Grade::Hard), 1.1670907},
      {"S same day, Good", m.StabilityOnSameDay(2, Grade::Good), 2.0077488},
      {"S same day, Easy", m.StabilityOnSameDay(2, Grade::Easy), 3.4539348},
      {"interval at 0.9 is S", m.Interval(7.3), 7.3},
      {"interval at 0.8", FsrsModel(FsrsModel::kDefaultParameters, 0.8).Interval(10), 33.159598},
      {"interval at 0.95", FsrsModel(FsrsModel::kDefaultParameters, 0.95).Interval(10), 4.0255869},
  };
  // Each formula must match its reference to within 1e-6; the case name labels any failure.
  for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-6) << c.name;
}

TEST(FsrsModel, IntervalsAreWholeDaysOfAtLeastOne) {
  const FsrsModel m;
  const struct {
    double stability;
    int days;
  } cases[] = {{0.212, 1}, {1.2931, 1}, {2.3065, 2}, {2.5, 3}, {8.2956, 8}, {1e9, 36500}};
  // IntervalDays rounds to the nearest whole day (2.3065 gives 2, 2.5 gives 3), never goes below 1
  // (0.212 gives 1) and is capped at 36500 for a huge stability.
  for (const auto& c : cases) EXPECT_EQ(m.IntervalDays(c.stability), c.days) << c.stability;
}

TEST(FsrsModel, ParametersTextHoldsEveryNumberExactly) {
  const std::string text = FsrsModel().ParametersText();
  // Twenty commas mean 21 numbers, and the first and last are written with all their digits, with
  // no padding or rounding.
  EXPECT_EQ(std::count(text.begin(), text.end(), ','), 20);
  EXPECT_EQ(text.substr(0, 6), "0.212,");
  EXPECT_EQ(text.substr(text.size() - 7), ",0.1542");
}

TEST(GradeOf, FollowsTheShareRightAndAPeekLowersItAStep) {
  const struct {
    int asked, right;
    bool peeked, drill;
    std::optional<Grade> grade;
  } cases[] = {
      {20, 20, false, false, Grade::Easy}, {200, 199, false, false, Grade::Good},
      {20, 17, false, false, Grade::Good}, {100, 84, false, false, Grade::Hard},
      {20, 12, false, false, Grade::Hard}, {100, 59, false, false, Grade::Again},
      {20, 0, false, false, Grade::Again}, {20, 20, true, false, Grade::Good},
      {20, 17, true, false, Grade::Hard},  {20, 12, true, false, Grade::Again},
      {20, 3, true, false, Grade::Again},  {20, 20, false, true, std::nullopt},
      {0, 0, false, false, std::nullopt},
  };
  // A peek lowers the grade one step: 20/20 is Easy but Good when peeked, and 12/20 is Hard but
  // Again when peeked; a drill or a check that asked nothing gives no grade.
  for (const auto& c : cases) {
    CheckRecord check;
    check.asked = c.asked;
    check.right = c.right;
    check.peeked = c.peeked;
    check.drill = c.drill;
    // The failure message shows right/asked and the peek flag, which identify the case.
    EXPECT_EQ(GradeOf(check), c.grade) << c.right << "/" << c.asked << " peeked " << c.peeked;
  }
}

TEST(ReviewSchedule, AFirstFailureComesBackTheNextDayAndANewTextIsNeverDue) {
  const FsrsModel model;
  const std::int64_t day = LocalDay(1'700'000'000);
  // No earlier schedule, so this starts one; 5 of 20 is below the 59/100 that still grades Again.
  const auto failed = Reviewed(std::nullopt, CheckAt(Noon(day), 5), model);
  ASSERT_TRUE(failed);
  EXPECT_EQ(LocalDay(failed->due), day + 1);
  // The next review falls at the start of the next local day, not 24 hours after noon.
  EXPECT_EQ(failed->due, StartOfLocalDay(day + 1));
  // Before the due moment the state is Later with 1; from the due moment on it is Due with 0, even
  // 30 days later, and a text that was never reviewed stays New.
  EXPECT_EQ(StateAt(failed, Noon(day)), (ReviewState{ReviewStatus::Later, 1}));
  EXPECT_EQ(StateAt(failed, StartOfLocalDay(day + 1)), (ReviewState{ReviewStatus::Due, 0}));
  EXPECT_EQ(StateAt(failed, Noon(day + 30)), (ReviewState{ReviewStatus::Due, 0}));
  EXPECT_EQ(StateAt(std::nullopt, Noon(day + 30)), (ReviewState{ReviewStatus::New, 0}));

  // A drill changes nothing; a second check the same day is a same-day review.
  CheckRecord drill = CheckAt(Noon(day) + kHour, 20);
  drill.drill = true;
  // The drill has the same score that makes the next call a review, yet the due time does not
  // move.
  EXPECT_EQ(Reviewed(failed, drill, model)->due, failed->due);
  const auto again = Reviewed(failed, CheckAt(Noon(day) + kHour, 20), model);
  EXPECT_EQ(again->reviews, 2);
  // 20/20 grades Easy, and a check on the failure's own day takes the same-day stability rule from
  // the first Again stability of 0.212.
  EXPECT_NEAR(again->memory.stability, model.StabilityOnSameDay(0.212, Grade::Easy), 1e-12);
}

// A learner who practises each text on the day it falls due, for 90 days.
TEST(ReviewSchedule, ASimulatedLearnerSeesIntervalsGrowAndShrinkAfterALapse) {
  const FsrsModel model;
  const std::int64_t first = LocalDay(1'700'000'000);
  // The first check is 13/20 (Hard), so the schedule begins from the Hard initial stability.
  std::optional<ReviewSchedule> schedule = Reviewed(std::nullopt, CheckAt(Noon(first), 13), model);
  std::vector<std::int64_t> intervals;
  std::int64_t day = first;
  bool lapsed = false;
  // Reviews continue while the due day lies within 90 days of the first.
  while (LocalDay(schedule->due) <= first + 90) {
    day = LocalDay(schedule->due);
    // Hard every time, but for the fifth review, which is forgotten.
    const bool forget = !lapsed && intervals.size() == 4;
    schedule = Reviewed(schedule, CheckAt(Noon(day), forget ? 8 : 13), model);
    // Each interval is counted in local days between the review day and the new due day.
    intervals.push_back(LocalDay(schedule->due) - day);
    if (forget) {
      lapsed = true;
      EXPECT_LT(intervals.back(), intervals[intervals.size() - 2]) << "a lapse shortens";
      EXPECT_LE(intervals.back(), 2);
      EXPECT_EQ(schedule->lapses, 1);
    }
  }
  ASSERT_GE(intervals.size(), 6u);
  for (std::size_t i = 1; i < intervals.size(); ++i) {
    // The lapse's own interval is skipped, but the next one is still compared with it, so growth
    // must resume after the lapse.
    if (i == 4) continue;  // the lapse
    EXPECT_GT(intervals[i], intervals[i - 1]) << "review " << i;
  }
  // The count of reviews includes the first check made before the loop.
  EXPECT_EQ(schedule->reviews, static_cast<int>(intervals.size()) + 1);
}

TEST(DueList, MostUrgentFirstAndOnOneDayTheLeastLikelyRecalledFirst) {
  const FsrsModel model;
  const std::int64_t start = LocalDay(1'700'000'000);
  // Each learner checks their text when due, for 90 days, always with the same score.
  const std::map<std::string, int> scores = {{"easy", 20}, {"good", 18}, {"hard", 13}, {"weak", 9}};
  std::vector<TextSchedule> texts;
  for (const auto& [title, right] : scores) {
    auto schedule = Reviewed(std::nullopt, CheckAt(Noon(start), right), model);
    // The loop stops once a due day reaches start + 90, so each of these texts falls due on or
    // after the `now` used below.
    while (LocalDay(schedule->due) < start + 90) {
      schedule = Reviewed(schedule, CheckAt(Noon(LocalDay(schedule->due)), right), model);
    }
    texts.push_back({{title, "h"}, *schedule});
  }
  // Two texts of one memory reviewed on different days: the older review goes first.
  const auto once = Reviewed(std::nullopt, CheckAt(Noon(start + 80), 18), model);
  // Both texts get the same due time, but one was reviewed six hours later, so at `now` it has
  // more retrievability left.
  auto later = once;
  later->last_review += 6 * kHour;
  texts.push_back({{"same day, later", "h"}, *later});
  texts.push_back({{"same day, earlier", "h"}, *once});

  // Both day-80 texts are due well before `now`: a Good first check gives stability 2.3065, which
  // is a two-day interval.
  const std::int64_t now = Noon(start + 90);
  const auto list = DueList(texts, now, model);
  ASSERT_EQ(list.size(), texts.size());
  for (std::size_t i = 1; i < list.size(); ++i) {
    // The list is ordered by due time, and texts with equal due times are ordered from lowest to
    // highest retrievability.
    EXPECT_LE(list[i - 1].schedule.due, list[i].schedule.due);
    if (list[i - 1].schedule.due == list[i].schedule.due) {
      EXPECT_LE(list[i - 1].retrievability, list[i].retrievability);
    }
  }
  // The two day-80 texts are due earliest, and the earlier review has lower retrievability, so it
  // comes first.
  EXPECT_EQ(list.front().key.title, "same day, earlier");
  EXPECT_EQ(list[1].key.title, "same day, later");
  EXPECT_EQ(list.back().key.title, "easy");
  const auto at = [&](const std::string& title) {
    return std::find_if(list.begin(), list.end(),
                        [&](const DueText& t) { return t.key.title == title; });
  };
  // The weaker the constant score, the shorter the intervals, so the earlier the text falls due.
  EXPECT_LT(at("weak"), at("hard"));
  EXPECT_LT(at("hard"), at("good"));
  EXPECT_LT(at("good"), at("easy"));
  for (const DueText& text : list) {
    // Every text in the list has a retrievability strictly between 0 and 1.
    EXPECT_GT(text.retrievability, 0);
    EXPECT_LT(text.retrievability, 1);
  }
}

}  // namespace
}  // namespace versetta
