#include "check/progress_file.h"

#include <sys/stat.h>

#include <QString>
#include <chrono>
#include <cstdio>
#include <optional>
#include <system_error>
#include <utility>

#include "dialogs/info_dialog.h"

namespace versetta {
namespace {

// The file at `path` as the system knows it, or nothing when there is none.
std::optional<std::pair<dev_t, ino_t>> FileIdentity(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return std::pair{info.st_dev, info.st_ino};
}

}  // namespace

ProgressFile::ProgressFile(std::filesystem::path path, std::function<void()> ready)
    : path_(std::move(path)), ready_(std::move(ready)), receiver_(std::make_unique<QObject>()) {}

ProgressFile::~ProgressFile() {
  // Closing while a store is brought to the new format gives that up: rolled back, the
  // store stays as it was, to be brought up at the next start.
  stop_opening_ = true;
  if (opening_.valid()) opening_.wait();
}

KeptChecks ProgressFile::Keep(const TextKey& text, const CheckRecord& check, std::size_t count) {
  KeptChecks kept;
  ProgressStore* store = Store(&kept.not_kept);
  if (store == nullptr) return kept;
  std::string error;
  if (!store->AddCheck(text, check, &error)) {
    kept.not_kept = "The check could not be saved in " + path_.string() + ": " + error;
    Tell(kept.not_kept);
  }
  kept.recent = store->RecentChecks(text, count);
  kept.schedule = store->Schedule(text);
  return kept;
}

std::optional<ReviewSchedule> ProgressFile::ScheduleOf(const TextKey& text) {
  ProgressStore* store = ExistingStore();
  if (store == nullptr) return std::nullopt;
  return store->Schedule(text);
}

std::vector<TextSchedule> ProgressFile::Schedules() {
  ProgressStore* store = ExistingStore();
  if (store == nullptr) return {};
  return store->AllSchedules();
}

ProgressStore* ProgressFile::ExistingStore() {
  if (opening_.valid()) {
    if (opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
    TakeOpened();
  }
  std::error_code error;
  if (!store_ && !std::filesystem::exists(path_, error)) return nullptr;
  if (!store_ && ProgressStore::NeedsUpgrade(path_.string())) {
    stop_opening_ = false;
    opening_ = std::async(std::launch::async, [this, path = path_.string()] {
      ProgressStore::OpenResult opened = ProgressStore::OpenUnlessStopped(path, stop_opening_);
      QMetaObject::invokeMethod(
          receiver_.get(),
          [this] {
            if (opening_.valid()) TakeOpened();
            if (ready_) ready_();
          },
          Qt::QueuedConnection);
      return opened;
    });
    return nullptr;
  }
  std::string failure;
  return Store(&failure);
}

ProgressStore* ProgressFile::ExistingStoreNow() {
  if (opening_.valid()) TakeOpened();
  return ExistingStore();
}

void ProgressFile::TakeOpened() {
  std::string failure;
  Adopt(opening_.get(), &failure);
}

void ProgressFile::Adopt(ProgressStore::OpenResult opened, std::string* failure) {
  store_ = std::move(opened.store);
  opened_file_ = FileIdentity(path_);
  if (!opened.message.empty()) Tell(opened.message);
  if (!store_) *failure = opened.message;
}

void ProgressFile::MoveHistory(const TextKey& from, const TextKey& to) {
  if (from == to) return;
  // No store yet means no history to move: none is made for it.
  ProgressStore* store = ExistingStoreNow();
  if (store == nullptr) return;
  std::string message;
  if (!store->MoveHistory(from, to, &message)) {
    Tell("The scores of the changed text could not be moved in " + path_.string() + ": " + message);
  }
}

ProgressStore* ProgressFile::Store(std::string* failure) {
  if (opening_.valid()) TakeOpened();
  // Checks written to a file no longer in the folder would be lost with it.
  if (store_ && FileIdentity(path_) != opened_file_) store_.reset();
  if (store_) return store_.get();
  Adopt(ProgressStore::Open(path_.string()), failure);
  return store_.get();
}

void ProgressFile::Tell(const std::string& message) {
  std::fprintf(stderr, "Versetta: %s\n", message.c_str());
  if (failure_told_) return;
  failure_told_ = true;
  ShowInfo(QString::fromStdString(message));
}

}  // namespace versetta
