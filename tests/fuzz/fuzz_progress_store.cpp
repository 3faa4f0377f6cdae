// Feeds arbitrary bytes to the progress store as its file: opened for reading it
// either reads or says why not; opened as the program opens it, a file it cannot use
// is set aside and the fresh store takes a check. Nothing may crash either way.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "recall/due_list.h"
#include "recall/progress_store.h"
#include "recall/review_schedule.h"

namespace {

namespace fs = std::filesystem;

// The scratch folder of this run, removed when the run ends.
struct ScratchFolder {
  fs::path Path = fs::temp_directory_path() / ("fuzz-progress-" + std::to_string(::getpid()));
  ScratchFolder() { fs::create_directories(Path); }
  ~ScratchFolder() {
    std::error_code error;
    fs::remove_all(Path, error);
  }
};

// Whatever the store holds, every figure of what is due is a number within its range,
// at any moment.
void CheckDueFigures(const versetta::ProgressStore& store) {
  using namespace versetta;
  for (const std::int64_t now : {INT64_MIN, std::int64_t{1'700'000'000}, INT64_MAX}) {
    for (const DueText& text : DueList(store.AllSchedules(), now, store.Model())) {
      if (!(text.retrievability >= 0 && text.retrievability <= 1)) __builtin_trap();
      if (StateAt(text.schedule, now).days < 0) __builtin_trap();
    }
  }
}

const fs::path& FolderPath() {
  static const ScratchFolder folder;
  return folder.Path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace versetta;
  for (const auto& entry : fs::directory_iterator(FolderPath())) fs::remove(entry.path());
  const std::string path = (FolderPath() / "progress.sqlite").string();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  if (auto reading = ProgressStore::OpenForReading(path); reading.store) {
    for (const auto& text : reading.store->AllTexts()) {
      reading.store->RecentChecks(text.key, 3);
    }
    CheckDueFigures(*reading.store);
  } else if (reading.message.empty()) {
    __builtin_trap();
  }

  auto opened = ProgressStore::Open(path);
  if (!opened.store) {
    // Only a newer store is left alone, and the person is told.
    if (opened.set_aside || opened.message.find("newer") == std::string::npos) __builtin_trap();
    return 0;
  }
  CheckRecord check;
  check.finished_at = 1;
  check.asked = 2;
  check.right = 1;
  check.missed = {{2, "word"}};
  const TextKey key{"fuzz", BodyHash(u"fuzz")};
  const bool added = opened.store->AddCheck(key, check);
  // A fresh store always takes a check.
  if (opened.set_aside && (!added || opened.store->RecentChecks(key, 1).size() != 1)) {
    __builtin_trap();
  }
  opened.store->AllTexts();
  CheckDueFigures(*opened.store);
  return 0;
}
