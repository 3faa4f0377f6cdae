#include "settings/startup_report.h"

namespace versetta {

std::string StartupReport::UserMessage() const {
  std::string message;
  if (!FolderError.empty()) {
    message += "Versetta could not create its data folder (" + FolderError +
               "). Changes to your texts and settings cannot be saved this time.\n";
  }
  if (Texts.State == CollectionOpenResult::Status::Damaged) {
    message += "Your collection, texts.dat, could not be read completely (" + Texts.Error +
               "). The texts that could be read are in the list.\n";
    if (!TextsCopy.Path.empty()) {
      message += "The file as it was is kept as \"" + TextsCopy.Path.filename().string() +
                 "\" in the data folder, so nothing in it is lost.\n";
    } else {
      message += "No copy of the file could be kept (" + TextsCopy.Error +
                 "). It will be replaced when you next save a text.\n";
    }
  }
  if (!message.empty() && message.back() == '\n') message.pop_back();
  return message;
}

}  // namespace versetta
