// The recall check's results in the data folder's progress store. The store is opened
// when first needed; a store that cannot be opened or written is told once in the info
// box, and the program goes on without the scores (later troubles go to the terminal).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "check/check_records.h"

namespace versetta {

class ProgressFile : public CheckRecords {
 public:
  explicit ProgressFile(std::filesystem::path path);
  ~ProgressFile() override;

  std::vector<CheckRecord> Keep(const TextKey& text, const CheckRecord& check,
                                std::size_t count) override;
  void MoveHistory(const TextKey& from, const TextKey& to) override;

 private:
  ProgressStore* Store();
  void Tell(const std::string& message);

  std::filesystem::path path_;
  std::unique_ptr<ProgressStore> store_;
  bool store_tried_ = false;
  bool failure_told_ = false;
};

}  // namespace versetta
