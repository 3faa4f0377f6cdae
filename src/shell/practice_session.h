// The practice window's working parts put together: the create step (data folder,
// collection, settings), the practice controller, the panel host, the key router
// and the settings applier, the show step that loads the first text and applies
// the saved settings, and the close step that saves them. TForm1 is the frame;
// this is what runs behind it.
//
//   TForm1 window;
//   PracticeSession session(window, data_location);   // the create step
//   window.show();                                     // runs the show step once
#pragma once

#include <QObject>
#include <filesystem>
#include <memory>

#include "settings/start_up.h"
#include "shell/key_router.h"

namespace versetta {

class TForm1;
class TForm2;
class TForm4;
class CheckController;
class HintBox;
class PanelHost;
class PracticeController;
class SettingsApplier;

class PracticeSession : public QObject {
  Q_OBJECT

 public:
  // The create step: finds or makes the data folder under `data_location`, seeds
  // the collection when texts.dat is missing, loads or creates the settings and
  // opens the collection.
  PracticeSession(TForm1& window, const std::filesystem::path& data_location);
  ~PracticeSession() override;

  // Moves in the panels the companion window holds and wires them: the help
  // panel (whose "About" shows `about`) and the hint box.
  void SetUpPanels(TForm2& companion, TForm4& about);

  // Makes the collection's current entry the practised text, then tells TextLoaded.
  void LoadSelectedText();
  // What a key command does: the same as the mouse action it stands for.
  void Run(KeyCommand command);

  PracticeController& Practice() { return *practice_; }
  const PracticeController& Practice() const { return *practice_; }
  PanelHost& Panels() { return *panels_; }
  const KeyRouter& Keys() const { return *keys_; }
  HintBox* Hints() const { return hint_box_; }
  CheckController* Check() const { return check_; }
  StartupFiles& Files() { return files_; }
  const StartupFiles& Files() const { return files_; }

 signals:
  void TextLoaded();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowStep();
  void SaveSettings();
  void TellDamage();

  TForm1& window_;
  StartupFiles files_;
  PracticeController* practice_ = nullptr;  // owned by the window
  PanelHost* panels_ = nullptr;             // owned by the window
  KeyRouter* keys_ = nullptr;               // owned by the window
  HintBox* hint_box_ = nullptr;             // owned by the companion, then the window
  CheckController* check_ = nullptr;        // owned by the window
  std::unique_ptr<SettingsApplier> settings_;
  bool shown_once_ = false;
};

}  // namespace versetta
