// The recall check's results in the data folder's progress store. The store is opened
// when first needed, and again at the next check when it could not be, or when its
// file was deleted or replaced while the program ran. A trouble is told once in the
// info box and on the terminal each time; each check that is not kept says why.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "check/check_records.h"

namespace versetta {

class ProgressFile : public CheckRecords {
 public:
  explicit ProgressFile(std::filesystem::path path);
  ~ProgressFile() override;

  KeptChecks Keep(const TextKey& text, const CheckRecord& check, std::size_t count) override;
  void MoveHistory(const TextKey& from, const TextKey& to) override;
  std::optional<ReviewSchedule> ScheduleOf(const TextKey& text) override;
  std::vector<TextSchedule> Schedules() override;

 private:
  // The open store, opened now if need be; nullptr with `failure` filled when there is
  // none.
  ProgressStore* Store(std::string* failure);
  // The store when there is one to read; none is made for reading.
  ProgressStore* ExistingStore();
  void Tell(const std::string& message);

  std::filesystem::path path_;
  std::unique_ptr<ProgressStore> store_;
  std::optional<std::pair<dev_t, ino_t>> opened_file_;  // the file the store has open
  bool failure_told_ = false;
};

}  // namespace versetta
