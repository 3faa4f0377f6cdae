// A text's review schedule as the progress store keeps it: its memory in the model's
// terms, when it was last reviewed and when it falls due.
#pragma once

#include <cstdint>

#include "recall/fsrs_model.h"

namespace versetta {

struct ReviewSchedule {
  MemoryState memory;
  std::int64_t last_review = 0;  // Unix time of the last graded check
  std::int64_t due = 0;          // Unix time: the start of the local day it falls due
  int reviews = 0;               // graded checks
  int lapses = 0;                // checks graded Again after the first
};

}  // namespace versetta
