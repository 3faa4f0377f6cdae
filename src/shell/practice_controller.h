// What the practice view shows and how it answers: the one render path from the
// engine into the view, the re-wrap, the reveal under the pointer, the quick
// reveal, the gutter and scroll bar, the font commands, the mode and amount, and
// the display options. It shows its results through TForm1's setters and the
// practice surface (view, gutter, scroll bar); it never looks at other widgets.
//
//   PracticeController practice(window);
//   practice.LoadText(title, body);              // Rewrap, Render(true)
//   practice.SelectMode(MaskMode::CoverText);    // marks the label, Render(true)
#pragma once

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/practice_engine.h"
#include "settings/display_options.h"
#include "shell/main_window.h"

namespace versetta {

class PracticeController : public QObject {
  Q_OBJECT

 public:
  enum class FontStep { Smaller, Larger, Reset };

  explicit PracticeController(TForm1& window);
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

  bool RenderSuspended() const { return render_suspended_; }
  void SetRenderSuspended(bool on) { render_suspended_ = on; }
  // While rendering is suspended a re-wrap is only owed, and made once when a render
  // or the plain display lines need it; the view's lines stay as they were, the plain
  // lines owed too, since the render that follows replaces them anyway. This makes
  // and shows them now if they are still owed.
  void ShowPendingLines();
  bool ViewReady() const { return view_ready_; }
  void SetViewReady(bool ready) { view_ready_ = ready; }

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
  // The number, from 1, of the first word on the view's top row.
  std::size_t TopWord() const;
  // Scrolls so that the row holding word number `word` (from 1) is the top row,
  // as far as the text reaches.
  void ShowWordAtTop(std::size_t word);

  const DisplayOptions& Options() const { return options_; }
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
  bool QuickRevealActive() const { return quick_reveal_active_; }

  // While a typed recall check runs the view shows the plain text for the check's
  // marks: renders and re-wraps keep it plain, the caption is the check's, and the
  // reveal under the pointer and the quick reveal are off. Ending it does not
  // render; the caller does.
  void ShowCheckView();
  void EndCheckView();
  bool CheckViewShown() const { return check_view_; }

  // The title of the practised text.
  const std::u16string& Title() const { return title_; }
  const PracticeEngine& Engine() const { return engine_; }
  PracticeEngine& Engine() { return engine_; }
  TForm1::PracticeSurface Surface() const { return surface_; }
  // A render gives the view the keyboard focus unless this says a panel holds it.
  void SetPanelHoldsFocus(std::function<bool()> holds) { panel_holds_focus_ = std::move(holds); }
  bool PanelHoldsFocus() const { return panel_holds_focus_(); }

 signals:
  // A display option, the font style or the colours changed, by whatever means.
  void OptionsChanged();
  // A render is about to draw a new choice of words (a new text, mode or amount).
  void SelectionRedrawing();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Connect();
  void ShowAmount();
  void OnPointerMoved(QPoint pos, int row, int text_x);
  void RevealAt(int row, int text_x);
  void RebuildGutter();
  // Runs `change` on the view's font; wraps again only when a width changed.
  void ChangeFontStyle(const std::function<void()>& change);
  // Shows `lines` where the view is; gives back the rows shown until now.
  ViewRows ShowLines(ViewRows lines);
  // Makes the re-wrap that was owed while rendering was suspended.
  void WrapIfOwed();

  TForm1& window_;
  TForm1::PracticeSurface surface_;
  PracticeEngine engine_;
  std::u16string title_;
  DisplayOptions options_;

  bool render_suspended_ = false;
  bool wrap_owed_ = false;      // a re-wrap asked for while rendering was suspended
  bool lines_pending_ = false;  // the view still owes the plain lines of a re-wrap
  bool view_ready_ = false;
  QPoint last_pointer_{0, 0};
  std::function<bool()> panel_holds_focus_ = [] { return false; };

  bool check_view_ = false;
  bool quick_reveal_active_ = false;
  ViewRows saved_lines_;

  // The code units a font style change must measure, found once per text.
  std::optional<std::vector<char16_t>> text_units_;
  std::array<QPixmap, 2> pictures_;  // the scheme pictures, made when first shown
};

}  // namespace versetta
