// A text's review schedule as the progress store keeps it: its memory in the model's
// terms, when it was last reviewed and when it falls due.
#pragma once

#include <algorithm>
#include <cstdint>

#include "recall/fsrs_model.h"

namespace versetta {

// The times a store's checks and schedules may hold: from 1970 to the end of the year
// 9999 (UTC). A time read from a store is brought within them, so that the calendar
// can name it and the day arithmetic never leaves the range of its integers.
inline constexpr std::int64_t kEarliestTime = 0;
inline constexpr std::int64_t kLatestTime = 253402300799;  // 9999-12-31 23:59:59 UTC
inline std::int64_t ClampedTime(std::int64_t time) {
  return std::clamp(time, kEarliestTime, kLatestTime);
}

struct ReviewSchedule {
  MemoryState memory;
  std::int64_t last_review = 0;  // Unix time of the last graded check
  std::int64_t due = 0;          // Unix time: the start of the local day it falls due
  int reviews = 0;               // graded checks
  int lapses = 0;                // checks graded Again after the first
};

}  // namespace versetta
