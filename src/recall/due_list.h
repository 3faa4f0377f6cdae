// What to practise today: every scheduled text, the most urgent first (the earliest
// due; on the same day the one most likely forgotten), with how likely it is to be
// recalled now.
//
//   for (const DueText& text : DueList(store.AllSchedules(), now, store.Model())) ...
#pragma once

#include <cstdint>
#include <vector>

#include "recall/fsrs_model.h"
#include "recall/progress_store.h"
#include "recall/schedule_record.h"

namespace versetta {

struct DueText {
  TextKey key;
  ReviewSchedule schedule;
  double retrievability = 0;  // 0 to 1, now
};

std::vector<DueText> DueList(std::vector<TextSchedule> texts, std::int64_t now,
                             const FsrsModel& model);

}  // namespace versetta
