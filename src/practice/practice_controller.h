// What the practice view shows and how it answers: the one render path from the
// engine into the view, the re-wrap, the reveal under the pointer (a PointerReveal,
// which tells a PeekWatch what the person looked at), the quick
// reveal, the gutter and scroll bar, the font commands, the mode and amount, and
// the display options. It shows its results through PracticeWindow's setters and the
// practice surface (view, gutter, scroll bar); it never looks at other widgets. It is
// the one writer of the word-count caption and of the display options: the options
// panel, the keys and the settings all change them here.
//
// The font and display options are in practice_controller_options.cpp.
//
//   PracticeController practice(window);
//   practice.LoadText(title, body);              // Rewrap, Render(true)
//   practice.SelectMode(MaskMode::CoverText);    // marks the label, Render(true)
#pragma once

#include <QObject>
#include <QPixmap>
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/practice_engine.h"
#include "practice/peek_watch.h"
#include "practice/practice_window.h"
#include "settings/display_options.h"

namespace versetta {

class PointerReveal;

// The switches of the display options, in the order the options panel shows them.
enum class DisplayOption { LineNumbers, Bold, Italic, ShowOnClick, ShowLine, Hints };
inline constexpr int kDisplayOptionCount = 6;

class PracticeController : public QObject {
  Q_OBJECT

 public:
  enum class FontStep { Smaller, Larger, Reset };

  explicit PracticeController(PracticeWindow& window);
  ~PracticeController() override;

  // Render(Reselect): rebuilds the view from the engine; with `reselect` a new
  // choice of masked words is drawn. Does nothing while RenderSuspended.
  void Render(bool reselect);
  // Breaks the text into display lines for the view's width and font.
  void Rewrap();
  // Makes `body` the practised text under `title`, from the top: Rewrap, Render(true).
  // `scan`, when given, is ScanText(body) made already.
  void LoadText(const std::u16string& title, std::u16string body,
                std::optional<TextScan> scan = std::nullopt);
  // Lays the frame out now rather than at the next event, so that a re-wrap that
  // follows sees the view's real width.
  void SettleLayout();

  bool RenderSuspended() const { return render_.suspended; }
  void SetRenderSuspended(bool on) { render_.suspended = on; }
  // While rendering is suspended a re-wrap is only owed, and made once when a render
  // or the plain display lines need it; the view's lines stay as they were, the plain
  // lines owed too, since the render that follows replaces them anyway. This makes
  // and shows them now if they are still owed.
  void ShowPendingLines();
  bool ViewReady() const { return render_.view_ready; }
  void SetViewReady(bool ready) { render_.view_ready = ready; }

  // The mode's label press: make `mode` current, mark its label, Render(true).
  void SelectMode(MaskMode mode);
  // The mode one step before or after the current one, wrapping round.
  void StepMode(int step);
  // Remembers the mode without rendering (settings are being applied).
  void StoreMode(MaskMode mode);
  MaskMode Mode() const { return engine_.Mode(); }
  void ToggleSpreadEvenly();
  // Marks SpreadEvenly on without rendering (settings are being applied).
  void SwitchSpreadEvenlyOn();
  // The track bar's position, held in its range; only a real change renders.
  void SetAmount(int position);
  void StepAmount(int step);
  void SetAmountMaximum(int maximum);

  void ChangeFontSize(FontStep step);
  // The font size in points, the word at the top kept there.
  void SetFontSize(int points);
  // The number, from 1, of the first word on the view's top row.
  std::size_t TopWord() const;
  // Scrolls so that the row holding word number `word` (from 1) is the top row,
  // as far as the text reaches.
  void ShowWordAtTop(std::size_t word);

  const DisplayOptions& Options() const { return options_; }
  // Switches one display option, as its label in the options panel does.
  void SetOption(DisplayOption which, bool on);
  bool OptionOn(DisplayOption which) const;
  void SetLineNumbers(bool on);
  void SetShowLine(bool on);
  void SetShowOnClick(bool on);
  void SetHints(bool on);
  void SetBackgroundPicture(int index);
  void SetFontColor(std::int32_t code);
  void SetBackgroundColor(std::int32_t code);
  // A colour scheme: colours and picture at once, the view's top line kept.
  void SetColourScheme(std::int32_t font_color, std::int32_t background_color, int picture);
  void SetBold(bool on);
  void SetItalic(bool on);

  void StartQuickReveal();
  void EndQuickReveal();
  bool QuickRevealActive() const { return showing_ == Showing::QuickReveal; }
  // How many hidden words the person looked at (the quick reveal, a click, or the box
  // under the pointer resting on them) since the words to hide were last drawn; asking
  // forgets it. A check that follows a peek is graded a step lower.
  std::size_t TakePeek() { return peeks_.Take(); }
  // The steady clock in milliseconds that times a rest of the pointer on a word.
  void SetRestClock(PeekWatch::MsClock clock) { peeks_.SetClock(std::move(clock)); }

  // While a typed recall check runs the view shows the plain text for the check's
  // marks: renders and re-wraps keep it plain, the caption is the check's, and the
  // reveal under the pointer and the quick reveal are off. Ending it does not
  // render; the caller does.
  void ShowCheckView();
  void EndCheckView();
  bool CheckViewShown() const { return showing_ == Showing::Check; }
  // The caption while a check runs: how many of the asked words are answered.
  void ShowCheckProgress(std::size_t answered, std::size_t asked);

  // The title of the practised text.
  const std::u16string& Title() const { return title_; }
  const PracticeEngine& Engine() const { return engine_; }
  PracticeEngine& Engine() { return engine_; }
  PracticeWindow::PracticeSurface Surface() const { return surface_; }
  // A render gives the view the keyboard focus unless this says a panel holds it.
  void SetPanelHoldsFocus(std::function<bool()> holds) { panel_holds_focus_ = std::move(holds); }
  bool PanelHoldsFocus() const { return panel_holds_focus_(); }

 signals:
  // A display option, the font style or the colours changed, by whatever means.
  void OptionsChanged();
  // A render is about to draw a new choice of words (a new text, mode or amount).
  void SelectionRedrawing();

 private:
  // What the view shows: the practice as rendered, everything while the quick reveal
  // is held, or the plain text under a check's marks.
  enum class Showing { Practice, QuickReveal, Check };
  // Where rendering stands.
  struct RenderState {
    bool suspended = false;   // the settings are being applied: nothing renders
    bool wrap_owed = false;   // a re-wrap asked for while suspended
    bool lines_owed = false;  // the view still owes the plain lines of a re-wrap
    bool view_ready = false;  // the view can be rendered into
  };

  void Connect();
  void ShowAmount();
  // The word-count caption for what the view shows.
  void ShowWordCount();
  // What a screen reader hears of the word a check asks for: "word 12 of 57".
  void TellAskedPlace(const QString& place);
  // What every render ends with: the scroll bar, the gutter and the focus follow the view.
  void FollowRender();
  // The starts of the hidden words that overlap [begin, end) of the text.
  std::vector<std::size_t> HiddenBetween(std::size_t begin, std::size_t end) const;
  void RebuildGutter();
  // Runs `change` on the view's font; wraps again only when a width changed.
  void ChangeFontStyle(const std::function<void()>& change);
  // Shows `lines` where the view is; gives back the rows shown until now.
  ViewRows ShowLines(ViewRows lines);
  // Makes the re-wrap that was owed while rendering was suspended.
  void WrapIfOwed();

  PracticeWindow& window_;
  PracticeWindow::PracticeSurface surface_;
  PracticeEngine engine_;
  std::u16string title_;
  DisplayOptions options_;

  RenderState render_;
  Showing showing_ = Showing::Practice;
  ViewRows saved_lines_;  // the rendered lines, while the quick reveal shows everything
  QString check_progress_;
  bool hides_words_ = false;      // the last render hid some words
  std::size_t hidden_count_ = 0;  // how many
  PeekWatch peeks_{
      [this](std::size_t begin, std::size_t end) { return HiddenBetween(begin, end); }};
  PointerReveal* reveal_ = nullptr;
  std::function<bool()> panel_holds_focus_ = [] { return false; };

  // The code units a font style change must measure, found once per text.
  std::optional<std::vector<char16_t>> text_units_;
  std::array<QPixmap, 2> pictures_;  // the scheme pictures, made when first shown
};

}  // namespace versetta
