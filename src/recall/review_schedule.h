// When a text is to be practised again: the grade each finished check gives, and the
// schedule FSRS makes from a text's graded checks. A review falls due at the start of
// a local day, so "due" means the same all day long.
//
//   const auto schedule = ScheduleFrom(checks, FsrsModel());
//   const ReviewState state = StateAt(schedule, now);   // new, due, or in N days
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "recall/fsrs_model.h"
#include "recall/progress_store.h"
#include "recall/schedule_record.h"

namespace versetta {

// The grade of a finished check from its share of words right: every word right is
// Easy, 85 % or more Good, 60 % or more Hard, less Again; a check in which the person
// peeked is one step lower (Again stays Again). A drill, and a check that asked
// nothing, gives no grade.
std::optional<Grade> GradeOf(const CheckRecord& check);
inline constexpr int kGoodPercent = 85;
inline constexpr int kHardPercent = 60;

// The local calendar: the day (counted from 1970-01-01) a Unix time falls on, and
// the Unix time that day starts.
std::int64_t LocalDay(std::int64_t unix_time);
std::int64_t StartOfLocalDay(std::int64_t day);

// The schedule after `check` on top of `before` (nothing: the text's first graded
// check). A check without a grade leaves it as it was.
std::optional<ReviewSchedule> Reviewed(const std::optional<ReviewSchedule>& before,
                                       const CheckRecord& check, const FsrsModel& model);
// The schedule from a text's checks, oldest first; nothing without a graded check.
std::optional<ReviewSchedule> ScheduleFrom(const std::vector<CheckRecord>& checks,
                                           const FsrsModel& model);

enum class ReviewStatus { New, Due, Later };
struct ReviewState {
  ReviewStatus status = ReviewStatus::New;
  int days = 0;  // Later: local days until it falls due, from 1
  friend bool operator==(const ReviewState&, const ReviewState&) = default;
};
// A text never checked is new, never due.
ReviewState StateAt(const std::optional<ReviewSchedule>& schedule, std::int64_t now);

}  // namespace versetta
