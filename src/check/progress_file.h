// The recall check's results in the data folder's progress store. The store is opened
// when first needed, and again at the next check when it could not be, or when its
// file was deleted or replaced while the program ran. A trouble is told once in the
// info box and on the terminal each time; each check that is not kept says why.
//
// A store of an older format is brought to the new one on a thread of its own, which
// with a long history takes seconds: the window goes on answering, the schedules read
// meanwhile are none, and `ready` is called on the window's thread once the store is
// open. A check or a moved history waits for it.
#pragma once

#include <sys/types.h>

#include <QObject>
#include <atomic>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "check/check_records.h"

namespace versetta {

class ProgressFile : public CheckRecords {
 public:
  explicit ProgressFile(std::filesystem::path path, std::function<void()> ready = {});
  ~ProgressFile() override;

  KeptChecks Keep(const TextKey& text, const CheckRecord& check, std::size_t count) override;
  void MoveHistory(const TextKey& from, const TextKey& to) override;
  std::optional<ReviewSchedule> ScheduleOf(const TextKey& text) override;
  std::vector<TextSchedule> Schedules() override;

 private:
  // The open store, opened now if need be; nullptr with `failure` filled when there is
  // none.
  ProgressStore* Store(std::string* failure);
  // The store when there is one to read; none is made for reading. Nothing while
  // the store is being opened in the background.
  ProgressStore* ExistingStore();
  // The same, waiting for a store being opened in the background.
  ProgressStore* ExistingStoreNow();
  // Takes over the store opened in the background, waiting for it when it is not ready.
  void TakeOpened();
  void Adopt(ProgressStore::OpenResult opened, std::string* failure);
  void Tell(const std::string& message);

  std::filesystem::path path_;
  std::function<void()> ready_;
  std::unique_ptr<ProgressStore> store_;
  // A store being opened in the background, and the word that gives it up.
  std::future<ProgressStore::OpenResult> opening_;
  std::atomic<bool> stop_opening_{false};
  // Receives the word that the store is open, on the window's thread; gone with this.
  std::unique_ptr<QObject> receiver_;
  std::optional<std::pair<dev_t, ino_t>> opened_file_;  // the file the store has open
  bool failure_told_ = false;
};

}  // namespace versetta
