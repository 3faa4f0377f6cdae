// Where the recall check keeps its results and reads a text's recent ones back. The
// check controller knows only this; the builder hands it the progress file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "recall/progress_store.h"
#include "recall/schedule_record.h"

namespace versetta {

// What keeping a check gave: the text's last checks that count, oldest first (none
// when there is nowhere to keep them), why the check was not kept, or nothing when it
// was, and the text's review schedule after it.
struct KeptChecks {
  std::vector<CheckRecord> recent;
  std::string not_kept;
  std::optional<ReviewSchedule> schedule;
};

class CheckRecords {
 public:
  virtual ~CheckRecords() = default;

  // Keeps `check` for `text` and gives the text's last `count` checks.
  virtual KeptChecks Keep(const TextKey& text, const CheckRecord& check, std::size_t count) = 0;
  // The history of one text moves with it when the editor changes the text.
  virtual void MoveHistory(const TextKey& from, const TextKey& to) = 0;
  // The review schedule of one text, and of every text with one; nothing when there is
  // none, or no store to read.
  virtual std::optional<ReviewSchedule> ScheduleOf(const TextKey& text) = 0;
  virtual std::vector<TextSchedule> Schedules() = 0;
};

}  // namespace versetta
