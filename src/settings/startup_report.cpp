/*
 * Turns the start-up report into one message for the user, empty when there is nothing to say.
 * Folder trouble is reported alone in place of the seed and settings-file notes. Notes on
 * texts.dat follow in every case. Each note ends in a newline, and the final one is removed.
 */
#include "settings/startup_report.h"

#include "storage/storage_error.h"

namespace versetta {
namespace {

// The reader's error as a person would say it: a read past the end says only what
// the reader ran into, not what is wrong with the file.
std::string CauseInWords(const std::string& error) {
  // Only this exact reader error is reworded; every other error text is passed on as it is.
  if (error == kStreamReadError) {
    return "the file ends in the middle of what it holds: it was cut short or damaged";
  }
  return error;
}

}  // namespace

std::string StartupReport::UserMessage() const {
  using Status = CollectionOpenResult::Status;
  std::string message;
  // When the folder could not be made, the failures to seed texts or create settings.dat are not
  // listed.
  if (!FolderError.empty()) {
    message += "Versetta could not create its data folder (" + FolderError +
               "). Changes to your texts and settings cannot be saved this time.\n";
  } else {
    // A full or read-only disk on a first start.
    if (SeedFailed) {
      message += "Versetta could not write its starting texts to texts.dat (" + SeedError +
                 "), so the list is empty. Texts you add may not be saved either.\n";
    }
    if (Settings.State == SettingsLoadResult::Status::CreateFailed) {
      message += "Versetta could not write its settings file, settings.dat (" + Settings.Error +
                 "). Your settings may not be kept when you close it.\n";
    }
  }
  // Whether a copy was kept is judged by the copy's path being non-empty, not by its error text.
  if (Texts.State == Status::Damaged) {
    message += "Your collection, texts.dat, could not be read completely (" +
               CauseInWords(Texts.Error) + "). The texts that could be read are in the list.\n";
    if (!TextsCopy.Path.empty()) {
      message += "The file as it was is kept as \"" + TextsCopy.Path.filename().string() +
                 "\" in the data folder, so nothing in it is lost.\n";
    } else {
      message += "No copy of the file could be kept (" + TextsCopy.Error +
                 "). It will be replaced when you next save a text.\n";
    }
  }
  // A collection this large was set aside by rename, not copied.
  if (Texts.State == Status::TooLarge) {
    message += "Your collection, texts.dat, is larger than any collection can be (" + Texts.Error +
               "), so it was not read and the list is empty.\n";
    if (!TextsCopy.Path.empty()) {
      message += "The file has been set aside as \"" + TextsCopy.Path.filename().string() +
                 "\" in the data folder.\n";
    } else {
      message += "It could not be set aside (" + TextsCopy.Error +
                 "). It will be replaced when you next save a text.\n";
    }
  }
  // StartUp makes no copy of an unreadable file, so no copy note is added here.
  if (Texts.State == Status::Unreadable) {
    message += "Your collection, texts.dat, is there but cannot be read (" + Texts.Error +
               "). It is left as it is and will not be written over, so the list is empty "
               "and new texts cannot be saved. Make the file readable and start Versetta "
               "again.\n";
  }
  // With one note, for example a damaged file whose copy was kept, the result is two lines joined
  // by a single newline.
  if (!message.empty() && message.back() == '\n') message.pop_back();
  return message;
}

}  // namespace versetta
