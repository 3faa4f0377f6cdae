#include "check/progress_file.h"

#include <QString>
#include <cstdio>
#include <system_error>
#include <utility>

#include "dialogs/info_dialog.h"

namespace versetta {

ProgressFile::ProgressFile(std::filesystem::path path) : path_(std::move(path)) {}

ProgressFile::~ProgressFile() = default;

std::vector<CheckRecord> ProgressFile::Keep(const TextKey& text, const CheckRecord& check,
                                            std::size_t count) {
  ProgressStore* store = Store();
  if (store == nullptr) return {};
  std::string error;
  if (!store->AddCheck(text, check, &error)) {
    Tell("The check could not be saved in " + path_.string() + ": " + error);
  }
  return store->RecentChecks(text, count);
}

void ProgressFile::MoveHistory(const TextKey& from, const TextKey& to) {
  if (from == to) return;
  // No store yet means no history to move: none is made for it.
  std::error_code error;
  if (!store_ && !std::filesystem::exists(path_, error)) return;
  ProgressStore* store = Store();
  if (store == nullptr) return;
  std::string message;
  if (!store->MoveHistory(from, to, &message)) {
    Tell("The scores of the changed text could not be moved in " + path_.string() + ": " + message);
  }
}

ProgressStore* ProgressFile::Store() {
  if (!store_tried_) {
    store_tried_ = true;
    ProgressStore::OpenResult opened = ProgressStore::Open(path_.string());
    store_ = std::move(opened.store);
    if (opened.set_aside || !store_) Tell(opened.message);
  }
  return store_.get();
}

void ProgressFile::Tell(const std::string& message) {
  std::fprintf(stderr, "Versetta: %s\n", message.c_str());
  if (failure_told_) return;
  failure_told_ = true;
  ShowInfo(QString::fromStdString(message));
}

}  // namespace versetta
