// What the main window does while the user practises: it owns the collection, the
// settings and the practice engine, runs the one render path into the practice
// view, and answers the keys, the toolbar, the reveal and the scroll bar. TForm1 is
// the frame; this is the behaviour behind it.
//
//   TForm1 window;
//   PracticeSession session(window, data_location);   // the create step
//   window.show();                                     // runs the show step once
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "settings/start_up.h"
#include "engine/practice_engine.h"

class QKeyEvent;

namespace versetta {

class TForm1;
class PracticeView;

class PracticeSession : public QObject {
  Q_OBJECT

 public:
  static constexpr int kFontSizeMin = 5;
  static constexpr int kFontSizeMax = 20;
  static constexpr int kFontSizeReset = 12;

  // The create step: finds or makes the data folder under `data_location`, seeds
  // the collection when texts.dat is missing, loads or creates the settings and
  // opens the collection.
  PracticeSession(TForm1& window, const std::filesystem::path& data_location);
  ~PracticeSession() override;

  // Render(Reselect): rebuilds the view from the engine; with `reselect` a new
  // choice of masked words is drawn. Does nothing while RenderSuspended.
  void Render(bool reselect);
  // Breaks SourceText into display lines for the view's width and font.
  void Rewrap();
  // Makes the collection's current entry the practised text: Rewrap, Render(true).
  void LoadSelectedText();
  // Makes `body` the practised text under `title`, from the top: Rewrap, Render(true).
  void LoadText(const std::u16string& title, std::u16string body);

  // Commands the keys and the toolbar share.
  void SelectMode(int mode);
  void ChangeFontSize(int step);  // +1, -1, or 0 for the reset size
  void SetLineNumbers(bool on);
  void SetShowLine(bool on);
  void SetShowOnClick(bool on);
  void StartQuickReveal();
  void EndQuickReveal();

  const PracticeEngine& Engine() const { return engine_; }
  const StartupFiles& Files() const { return files_; }
  bool RenderSuspended() const { return render_suspended_; }
  bool ViewReady() const { return view_ready_; }
  bool LineNumbers() const { return line_numbers_; }
  bool ShowLine() const { return show_line_; }
  bool ShowOnClick() const { return show_on_click_; }
  bool QuickRevealActive() const { return quick_reveal_active_; }
  // The number, from 1, of the first word on the view's top row.
  std::size_t TopWord() const;

  // The settings as they stand now, as the close writes them.
  AppSettings CollectSettings() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ConnectWindow();
  void ConnectView();
  void ShowStep();
  void SettleLayout();
  void ApplySettings();
  void SaveSettings();
  bool HandleKeyPress(QKeyEvent* event);
  bool HandleKeyRelease(QKeyEvent* event);
  void OnAmountChanged(int position);
  void ShowAmount();
  void OnPointerMoved(QPoint pos, int row, int text_x);
  void RevealAt(int row, int text_x);
  void RebuildGutter();
  void SetBackgroundPicture(int index);
  void BringOntoScreen();
  void TellDamage();

  TForm1& window_;
  PracticeView& view_;
  StartupFiles files_;
  PracticeEngine engine_;

  bool render_suspended_ = false;
  bool view_ready_ = false;
  bool shown_once_ = false;
  bool line_numbers_ = true;
  bool show_line_ = false;
  bool show_on_click_ = false;
  bool hints_ = true;
  int background_image_index_ = 1;
  std::int32_t font_color_ = 0;
  std::int32_t background_color_ = AppSettings::kSystemWindowColor;
  QPoint last_pointer_{0, 0};

  bool quick_reveal_active_ = false;
  std::vector<std::u16string> saved_lines_;
};

}  // namespace versetta
