// Carries settings.dat into the running program and back: applies a loaded
// record at start-up in the order its plan gives, collects the state at close and
// saves it. The window's saved place is fitted onto the screens there are now.
#pragma once

#include <QRect>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "settings/app_settings.h"

namespace versetta {

class PracticeWindow;
class PracticeController;
class TextCollection;

class SettingsApplier {
 public:
  SettingsApplier(PracticeWindow& window, PracticeController& practice, TextCollection& collection);

  // Applies `settings` when they wait to be applied (Loaded) and marks them
  // Applied; `load_selected_text` loads the collection's current entry.
  void Apply(AppSettings& settings, const std::function<void()>& load_selected_text);
  // The settings as they stand now, as the close writes them; fields the program
  // does not change are taken from `saved`.
  AppSettings Collect(const AppSettings& saved) const;
  // Collects into `settings` and writes them to `path`. Gives back what went wrong,
  // or nothing.
  std::string Save(AppSettings& settings, const std::filesystem::path& path) const;

  // The work areas of the screens there are now.
  static std::vector<QRect> WorkAreas();
  // Where a first start puts a window of `size`: centred on the work area `area`.
  static QPoint CentredPlace(const QRect& area, const QSize& size);

 private:
  void PlaceWindow(const AppSettings& settings);

  PracticeWindow& window_;
  PracticeController& practice_;
  TextCollection& collection_;
};

}  // namespace versetta
