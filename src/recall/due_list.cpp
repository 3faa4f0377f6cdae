/*
 * Gives each stored schedule its chance of recall now, then orders the list by urgency.
 */
#include "recall/due_list.h"

#include <algorithm>
#include <tuple>

namespace versetta {

std::vector<DueText> DueList(std::vector<TextSchedule> texts, std::int64_t now,
                             const FsrsModel& model) {
  std::vector<DueText> list;
  list.reserve(texts.size());
  for (TextSchedule& text : texts) {
    // Both within the calendar's range, so the difference cannot overflow.
    const double days =
        static_cast<double>(ClampedTime(now) - ClampedTime(text.schedule.last_review)) / 86400.0;
    // Days are fractional, so a last review 12 hours ago counts as 0.5 and recall falls through
    // the day.
    const double recall = model.Retrievability(days, text.schedule.memory.stability);
    list.push_back({std::move(text.key), text.schedule, recall});
  }
  std::sort(list.begin(), list.end(), [](const DueText& a, const DueText& b) {
    // Ascending recall puts the one most likely forgotten first among equal due times; title and
    // body hash then fix the order of exact ties.
    return std::tie(a.schedule.due, a.retrievability, a.key.title, a.key.body_hash) <
           std::tie(b.schedule.due, b.retrievability, b.key.title, b.key.body_hash);
  });
  return list;
}

}  // namespace versetta
