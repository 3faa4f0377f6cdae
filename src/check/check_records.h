// Where the recall check keeps its results and reads a text's recent ones back. The
// check controller knows only this; the builder hands it the progress file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "recall/progress_store.h"

namespace versetta {

// What keeping a check gave: the text's last checks, oldest first (none when there is
// nowhere to keep them), and why the check was not kept, or nothing when it was.
struct KeptChecks {
  std::vector<CheckRecord> recent;
  std::string not_kept;
};

class CheckRecords {
 public:
  virtual ~CheckRecords() = default;

  // Keeps `check` for `text` and gives the text's last `count` checks.
  virtual KeptChecks Keep(const TextKey& text, const CheckRecord& check, std::size_t count) = 0;
  // The history of one text moves with it when the editor changes the text.
  virtual void MoveHistory(const TextKey& from, const TextKey& to) = 0;
};

}  // namespace versetta
