// What the start-up file steps ran into, so that the window can tell the user once,
// through ShowInfo, about anything that affects their texts.
#pragma once

#include <filesystem>
#include <string>

#include "settings/app_settings.h"
#include "settings/damaged_copy.h"
#include "collection/text_collection.h"

namespace versetta {

struct StartupReport {
  std::string FolderError;        // the data folder could not be made
  bool Seeded = false;            // the default collection was written to texts.dat
  bool SeedFailed = false;        // texts.dat was missing and could not be written
  std::string SeedError;          // why, when it could not
  int TemporaryFilesRemoved = 0;  // left beside the data files by saves cut short
  bool SettingsRemoved = false;   // settings.dat went with the missing texts.dat
  SettingsLoadResult Settings;
  CollectionOpenResult Texts;
  DamagedCopy TextsCopy;  // set when Texts.State is Damaged (a copy) or TooLarge (moved)

  // The message for the user, plain UTF-8 with LF line breaks; empty when there is
  // nothing they need to know. A damaged settings.dat is not mentioned: its designed
  // values are in use and it is replaced at the next close.
  std::string UserMessage() const;
};

}  // namespace versetta
