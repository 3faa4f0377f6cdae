// Each title's review state as the collection browser shows it: "new", "due" or
// "in 3 d", read from the texts' schedules at a given moment.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "recall/clock.h"
#include "recall/progress_store.h"
#include "recall/review_schedule.h"

namespace versetta {

class TextCollection;

// Where the browser reads the schedules, and the clock it reads them by.
struct ReviewSource {
  std::function<std::vector<TextSchedule>()> schedules;
  Clock clock;
};

// The key of every text of `collection`, in its order.
std::vector<TextKey> KeysOf(const TextCollection& collection);

// For each key, its schedule among `schedules`; nothing for a text never checked.
std::vector<std::optional<ReviewSchedule>> SchedulesFor(const std::vector<TextKey>& keys,
                                                        const std::vector<TextSchedule>& schedules);

// "new", "due", "in 3 d".
QString StateCaption(const ReviewState& state);

// The positions (from 1) of the texts, the ones due first (the earliest first), then
// those due later (the soonest first), then the new ones, each group in its order.
std::vector<std::int32_t> DueFirstOrder(const std::vector<std::optional<ReviewSchedule>>& schedules,
                                        std::int64_t now);

}  // namespace versetta
