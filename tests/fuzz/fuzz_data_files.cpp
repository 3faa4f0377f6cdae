// Feeds arbitrary bytes to the program's two data-file readers, the collection and
// the settings record: whatever the file holds, both must end in a usable state,
// never crash, and every entry and value must be readable afterwards.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "collection/text_collection.h"
#include "settings/app_settings.h"

namespace {

// The one scratch file of this run, removed when the run ends.
struct ScratchFile {
  std::filesystem::path Path =
      std::filesystem::temp_directory_path() / ("fuzz-data-file-" + std::to_string(::getpid()));
  ~ScratchFile() {
    std::error_code error;
    std::filesystem::remove(Path, error);
  }
};

const std::filesystem::path& FilePath() {
  static const ScratchFile file;
  return file.Path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace versetta;
  {
    std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  TextCollection texts;
  texts.OpenCollection(FilePath());
  for (std::int32_t p = 1; p <= texts.EntryCount(); ++p) {
    texts.MoveTo(p);
    texts.EntryAt();
  }
  texts.SortByTitle(SortDirection::Ascending);
  texts.UpdateCurrent(u"title", u"body");
  texts.DeleteAt({1});

  AppSettings settings;
  settings.LoadOrCreate(FilePath());
  if (!ModeFromNumber(settings.CurrentLabel)) __builtin_trap();
  if (settings.FontSize < AppSettings::kMinFontSize) __builtin_trap();
  if (settings.TrackPosition < 1 || settings.TrackPosition > settings.TrackMax) __builtin_trap();
  return 0;
}
