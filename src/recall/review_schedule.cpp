/*
 * Turns a text's finished checks into a review schedule driven by the FSRS model and reports
 * whether the text is due. GradeOf maps a check to a grade. Reviewed folds one graded check onto
 * the previous schedule, and ScheduleFrom folds a whole history, oldest first. Elapsed time and
 * due times are counted in local calendar days through the civil-date helpers, so each review
 * falls due at a local midnight. Every time is clamped before it is used.
 */
#include "recall/review_schedule.h"

#include <ctime>

namespace versetta {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, and back.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Months are counted from March so that the leap day ends the year. For 1970-01-01 the year
  // becomes 1969, era 4, yoe 369, doy 306 and doe 135080, and the result is 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

}  // namespace

std::optional<Grade> GradeOf(const CheckRecord& check) {
  if (check.drill || check.asked <= 0) return std::nullopt;
  const int percent = PercentRight(check);
  // A percent of 85 gives 3, and if the person peeked it drops to 2.
  int grade = percent >= 100 ? 4 : percent >= kGoodPercent ? 3 : percent >= kHardPercent ? 2 : 1;
  if (check.peeked && grade > 1) --grade;
  return static_cast<Grade>(grade);
}

std::int64_t LocalDay(std::int64_t unix_time) {
  const auto time = static_cast<std::time_t>(unix_time);
  std::tm local{};
  // If the local date cannot be found, the UTC day is used instead.
  if (localtime_r(&time, &local) == nullptr) return unix_time / kSecondsPerDay;
  return DaysFromCivil(std::int64_t{local.tm_year} + 1900, static_cast<unsigned>(local.tm_mon + 1),
                       static_cast<unsigned>(local.tm_mday));
}

std::int64_t StartOfLocalDay(std::int64_t day) {
  std::int64_t year = 0;
  unsigned month = 0, mday = 0;
  CivilFromDays(day, year, month, mday);
  std::tm local{};
  local.tm_year = static_cast<int>(year - 1900);
  local.tm_mon = static_cast<int>(month) - 1;
  local.tm_mday = static_cast<int>(mday);
  // A value of -1 lets mktime decide whether daylight saving applies. If mktime fails, UTC
  // midnight is used instead.
  local.tm_isdst = -1;
  const std::time_t start = std::mktime(&local);
  return start == static_cast<std::time_t>(-1) ? day * kSecondsPerDay : start;
}

std::optional<ReviewSchedule> Reviewed(const std::optional<ReviewSchedule>& before,
                                       const CheckRecord& check, const FsrsModel& model) {
  const auto grade = GradeOf(check);
  // before comes back unchanged, even when it holds nothing.
  if (!grade) return before;
  ReviewSchedule after;
  const std::int64_t day = LocalDay(ClampedTime(check.finished_at));
  if (before) {
    // Elapsed time is counted in whole local days, so two checks on the same day give 0.
    const auto elapsed = static_cast<int>(day - LocalDay(ClampedTime(before->last_review)));
    after.memory = model.Next(before->memory, elapsed, *grade);
    after.reviews = before->reviews + 1;
    after.lapses = before->lapses + (*grade == Grade::Again ? 1 : 0);
  } else {
    after.memory = model.First(*grade);
    after.reviews = 1;
  }
  after.last_review = ClampedTime(check.finished_at);
  after.due = ClampedTime(StartOfLocalDay(day + model.IntervalDays(after.memory.stability)));
  return after;
}

std::optional<ReviewSchedule> ScheduleFrom(const std::vector<CheckRecord>& checks,
                                           const FsrsModel& model) {
  std::optional<ReviewSchedule> schedule;
  for (const CheckRecord& check : checks) schedule = Reviewed(schedule, check, model);
  return schedule;
}

ReviewState StateAt(const std::optional<ReviewSchedule>& schedule, std::int64_t now) {
  if (!schedule) return {};
  // A clock or a store outside the calendar's range is taken at its nearest end.
  const std::int64_t at = ClampedTime(now);
  const std::int64_t due = ClampedTime(schedule->due);
  const std::int64_t days = LocalDay(due) - LocalDay(at);
  // The text is due once now reaches the due time or the local day it falls on.
  if (at >= due || days <= 0) return {ReviewStatus::Due, 0};
  return {ReviewStatus::Later, static_cast<int>(days)};
}

}  // namespace versetta
