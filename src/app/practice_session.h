// The practice window's working parts put together: the create step (data folder,
// collection, settings), the practice controller, the panel host, the key router
// and the settings applier, the show step that loads the first text and applies
// the saved settings, and the close step that saves them. PracticeWindow is the frame;
// this is what runs behind it. A close that would throw away typing in the editor or
// the answers of a check under way asks first, and may be called off.
//
// Nothing the first frame shows needs the panels, so they are built once it is on
// the screen, or earlier by the first road that leads to one.
//
//   PracticeWindow window;
//   PracticeSession session(window, data_location);   // the create step
//   CompanionWindow companion;
//   session.SetUpPanels(companion);                    // the roads to the panels
//   window.show();                                     // runs the show step once
#pragma once

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/text_model.h"
#include "practice/key_router.h"
#include "recall/clock.h"
#include "settings/start_up.h"

class QWidget;

namespace versetta {

class PracticeWindow;
class CompanionWindow;
class CheckController;
class CollectionPanels;
class HintBox;
class HtmlExportAction;
class PaperSheetAction;
class PanelHost;
class PracticeController;
class SettingsApplier;

// The text the first show loads, read ahead with its scan (see FirstTextPosition):
// made where the files were read, on any thread.
struct FirstText {
  std::int32_t Position = 0;
  TextEntry Entry;
  TextScan Scan;
};
std::optional<FirstText> ReadFirstText(const StartupFiles& files);

// What the create step reads: the data files (StartUp) and the first text.
struct SessionFiles {
  StartupFiles Files;
  std::optional<FirstText> First;
};
// Touches no widget, so it may run on another thread; `locale` orders the titles.
SessionFiles ReadSessionFiles(const std::filesystem::path& data_location, const QLocale& locale);

class PracticeSession : public QObject {
  Q_OBJECT

 public:
  // The create step: finds or makes the data folder under `data_location`, seeds
  // the collection when texts.dat is missing, loads or creates the settings and
  // opens the collection.
  PracticeSession(PracticeWindow& window, const std::filesystem::path& data_location);
  // The same with the files already read (ReadSessionFiles).
  PracticeSession(PracticeWindow& window, SessionFiles files);
  ~PracticeSession() override;

  // Wires every road to a panel: the pictures that open or use one, the keys that
  // do (through Run), a file dropped on the window and the hints. The panels are
  // made in `companion`, which holds them until they open.
  void SetUpPanels(CompanionWindow& companion);
  // Builds the panels, once: the help panel and its About box, the hint box, the
  // collection browser and the text editor, the display options, the HTML export,
  // the typed recall check and the info box. Runs by itself right after the
  // window's first frame. Gives whether the panels are there: never before
  // SetUpPanels, nor once the companion is gone without them.
  bool EnsurePanels();
  bool PanelsBuilt() const { return panels_built_; }

  // Makes the collection's current entry the practised text, then tells TextLoaded.
  void LoadSelectedText();
  // What a key command does: the same as the mouse action it stands for.
  void Run(KeyCommand command);

  PracticeController& Practice() { return *practice_; }
  const PracticeController& Practice() const { return *practice_; }
  PanelHost& Panels() { return *panels_; }
  const KeyRouter& Keys() const { return *keys_; }
  // Both nullptr until the panels are built.
  HintBox* Hints() const { return hint_box_; }
  CheckController* Check() const { return check_; }
  StartupFiles& Files() { return files_; }
  const StartupFiles& Files() const { return files_; }
  // The one clock of the checks, their schedules and the states shown; the system's
  // unless a test moves it.
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  // Shows in the title bar whether the practised text is due for review, and
  // looks again when its day comes while the program stays open.
  void UpdateDueMark();

 signals:
  void TextLoaded();
  // The window's first frame is on the screen (and the panels are built): what no
  // first frame shows can follow now.
  void FirstFrameShown();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void customEvent(QEvent* event) override;

 private:
  void ShowStep();
  // Asks about what a close would lose; false when the person keeps the window open.
  bool AskBeforeClosing();
  void SaveSettings();
  void TellDamage();

  PracticeWindow& window_;
  StartupFiles files_;
  std::optional<FirstText> first_text_;     // until the first text is loaded
  PracticeController* practice_ = nullptr;  // owned by the window
  PanelHost* panels_ = nullptr;             // owned by the window
  KeyRouter* keys_ = nullptr;               // owned by the window
  HintBox* hint_box_ = nullptr;             // owned by the companion, then the window
  CheckController* check_ = nullptr;        // owned by the window
  CollectionPanels* texts_ = nullptr;       // owned by the window
  HtmlExportAction* export_ = nullptr;      // owned by the window
  PaperSheetAction* paper_ = nullptr;       // owned by the window
  std::unique_ptr<SettingsApplier> settings_;
  Clock clock_ = SystemClock();
  QTimer* due_timer_ = nullptr;
  QPointer<CompanionWindow> companion_;  // set by SetUpPanels
  // The view, watched for its first paint; kept, as the window may be half gone
  // when its last events pass.
  QPointer<QWidget> first_frame_view_;
  bool shown_once_ = false;
  bool panels_built_ = false;
};

}  // namespace versetta
