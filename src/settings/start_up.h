// The file side of starting Versetta: find or make the data folder, write the
// default collection when texts.dat is missing (and then drop settings.dat, so the
// settings start afresh with it), load or create the settings and open the
// collection. It never fails: whatever it meets, it ends with both tables usable and
// says in the report what went wrong. A damaged texts.dat is copied aside before
// anything can overwrite it.
//
//   StartupFiles files = StartUp(base, MakeTitleCollation());
//   if (auto text = files.Report.UserMessage(); !text.empty()) ShowInfo(text);
#pragma once

#include <cstdint>
#include <filesystem>

#include "collection/text_collection.h"
#include "collection/title_order.h"
#include "settings/app_settings.h"
#include "settings/data_folder.h"
#include "settings/startup_report.h"
#include "storage/default_container.h"

namespace versetta {

struct StartupFiles {
  DataFolder Folder;
  TextCollection Collection;
  AppSettings Settings;
  StartupReport Report;
};

// `base` is the user's data location (QStandardPaths::GenericDataLocation);
// `container` the packed default collection the program carries.
StartupFiles StartUp(const std::filesystem::path& base, TitleCompare compare = CompareTitlesPlain,
                     std::span<const std::uint8_t> container = DefaultContainer());

// The position of the text the window's first show loads: the item the saved
// settings name, or the first text without them; 0 when none is loaded.
std::int32_t FirstTextPosition(const StartupFiles& files);

}  // namespace versetta
