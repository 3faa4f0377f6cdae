/*
 * Drives the practice view from a PracticeEngine. Commands for text, mode, amount, font and
 * display options each lead to a re-wrap, a render or both, and the results reach the screen
 * through TForm1's setters and the practice surface. Render is the one path from an engine render
 * into the view, and it also refreshes the amount, scroll bar, gutter and caption. While rendering
 * is suspended, Rewrap only records work as owed in wrap_owed_ and lines_pending_; WrapIfOwed and
 * ShowPendingLines pay it off when a render, the gutter or a scroll needs lines. Quick reveal and
 * the check view both swap in the unmasked lines, and Render respects both so that a re-render
 * never undoes them.
 */
#include "shell/practice_controller.h"

#include <QApplication>
#include <QLayout>
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/mask_transforms.h"
#include "options/colour_schemes.h"
#include "options/scheme_picture.h"
#include "settings/app_settings.h"
#include "shell/colour_code.h"
#include "view/line_number_gutter.h"
#include "view/practice_view.h"
#include "view/scroll_bar.h"
#include "view/sync_scroll_bar.h"
#include "view/text_measure.h"

namespace versetta {
namespace {

QString ToQString(const std::u16string& text) { return QString::fromStdU16String(text); }

// The distinct code units of `text` and of what the masks write in its place.
std::vector<char16_t> DistinctUnits(std::u16string_view text) {
  // One flag for each possible UTF-16 code unit, so that each unit is listed once however often it
  // occurs; 0x10000 covers every char16_t value.
  std::vector<std::uint8_t> seen(0x10000, 0);
  std::vector<char16_t> units{kBlank, kCoverMark16};
  for (const char16_t unit : text) {
    if (seen[unit] != 0) continue;
    seen[unit] = 1;
    units.push_back(unit);
  }
  return units;
}

// Whether every unit is as wide in `after` as in `before`. Widths add up along a
// line, so then every line keeps its width and its wrap. A surrogate pair is
// measured as a pair: a text holding one counts as changed.
bool SameAdvances(const TextMeasure& before, const TextMeasure& after,
                  const std::vector<char16_t>& units) {
  // For example, if bold widens one letter and leaves every other unit alone, the lambda returns
  // false on that letter and the caller wraps again.
  return std::all_of(units.begin(), units.end(), [&](char16_t unit) {
    return !(unit >= 0xD800 && unit <= 0xDFFF) && before.Advance(unit) == after.Advance(unit);
  });
}

}  // namespace

// The caption starts empty and the background follows the default options before any text loads.
// The first gutter rebuild makes its shown state match options_.LineNumbers from the start.
PracticeController::PracticeController(TForm1& window)
    : QObject(&window), window_(window), surface_(window.Surface()) {
  setObjectName(QStringLiteral("PracticeController"));
  window_.SetWordCount(QString());
  SetBackgroundPicture(options_.BackgroundImageIndex);
  Connect();
  RebuildGutter();
  // The pointer over any other part of the window hides the reveal box.
  qApp->installEventFilter(this);
}

// The filter sits on the application object, which outlives this controller, so it is removed here
// before the controller goes away.
PracticeController::~PracticeController() { qApp->removeEventFilter(this); }

// Connects window commands and view events to this controller. It is called once, from the
// constructor, so each signal has a single connection.
void PracticeController::Connect() {
  PracticeView& view = surface_.View;
  ScrollBar& bar = surface_.Bar;
  connect(&window_, &TForm1::ModePressed, this, &PracticeController::SelectMode);
  connect(&window_, &TForm1::SpreadEvenlyPressed, this, &PracticeController::ToggleSpreadEvenly);
  connect(&window_, &TForm1::AmountMoved, this, &PracticeController::SetAmount);
  connect(&window_, &TForm1::FontUpPressed, this, [this] { ChangeFontSize(FontStep::Larger); });
  connect(&window_, &TForm1::FontDownPressed, this, [this] { ChangeFontSize(FontStep::Smaller); });
  connect(&window_, &TForm1::QuickRevealPressed, this, &PracticeController::StartQuickReveal);
  connect(&window_, &TForm1::QuickRevealReleased, this, &PracticeController::EndQuickReveal);
  connect(&window_, &TForm1::SurfacePointerMoved, &view, &PracticeView::HideReveal);
  // Showing or hiding the toolbar changes the view's height. Owed plain lines are shown first, so
  // the scroll bar is synced against the rows the view really holds.
  connect(&window_, &TForm1::ToolbarToggled, this, [this] {
    ShowPendingLines();
    SyncScrollBar(surface_.View, surface_.Bar);
  });

  LinkScrollBar(view, bar);
  // A scroll changes which line numbers are visible, so the gutter is rebuilt before the scroll
  // bar follows the view's new top line.
  connect(&view, &PracticeView::Scrolled, this, [this] {
    RebuildGutter();
    FollowView(surface_.View, surface_.Bar);
  });
  connect(&view, &PracticeView::Resized, this, [this] {
    // view_ready_ is false before the first render and while Render swaps lines, so resizes at
    // those times do not start a nested re-wrap.
    if (!view_ready_) return;
    // A new width moves the line breaks; the reader keeps the word at the top.
    const std::size_t top_word = TopWord();
    Rewrap();
    Render(false);
    ShowWordAtTop(top_word);
  });
  connect(&view, &PracticeView::PointerMoved, this, &PracticeController::OnPointerMoved);
  connect(&view, &PracticeView::PointerPressed, this,
          [this](QPoint, int row, int text_x, Qt::MouseButton) {
            // With ShowOnClick on, a press reveals the word. Without it, OnPointerMoved reveals on
            // hover instead.
            if (options_.ShowOnClick) RevealAt(row, text_x);
          });
  connect(&view, &PracticeView::PointerReleased, &view, &PracticeView::HideReveal);
  connect(&view, &PracticeView::PointerLeft, &view, &PracticeView::HideReveal);
}

// --- The render path ----------------------------------------------------------------

void PracticeController::SettleLayout() {
  window_.LayoutPass();
  window_.TextArea()->layout()->activate();
}

void PracticeController::LoadText(const std::u16string& title, std::u16string body,
                                  std::optional<TextScan> scan) {
  window_.SetTitle(ToQString(title));
  title_ = title;
  engine_.SetText(std::move(body), std::move(scan));
  // The cached code units belong to the old text, so the next font style change measures the new
  // one.
  text_units_.reset();
  surface_.View.SetFirstVisibleLine(0);
  Rewrap();
  Render(true);
}

void PracticeController::Rewrap() {
  PracticeView& view = surface_.View;
  // Called in both branches, so the view learns of the re-wrap even when the wrap itself is put
  // off.
  view.RewrapStarted();
  if (render_suspended_) {
    // Not rendered yet (the settings are being applied, and may change the size again):
    // the wrap is owed, and made once, when a render or the plain lines need it. The
    // view is to show the plain display lines meanwhile; they too are made only when
    // something needs them before the render does.
    wrap_owed_ = true;
    lines_pending_ = true;
    return;
  }
  // The width function and client width come from the view's current font and size, so any font or
  // layout change must be followed by a re-wrap.
  engine_.Rewrap(view.MakeWidthFunction(), view.ClientTextWidth());
}

void PracticeController::WrapIfOwed() {
  // The flag is cleared before wrapping, so one owed request leads to at most one wrap.
  if (!wrap_owed_) return;
  wrap_owed_ = false;
  PracticeView& view = surface_.View;
  engine_.Rewrap(view.MakeWidthFunction(), view.ClientTextWidth());
}

void PracticeController::ShowPendingLines() {
  if (!lines_pending_) return;
  lines_pending_ = false;
  // The plain lines come from the wrap, so any owed wrap is made before they are taken from the
  // engine.
  WrapIfOwed();
  surface_.View.SetLines(engine_.UnmaskedLines());
}

void PracticeController::Render(bool reselect) {
  // A render asked for while suspended is dropped, not queued; nothing here records that one was
  // asked for.
  if (render_suspended_) return;
  // Emitted before the engine draws a new selection, so listeners hear it before the view changes.
  if (reselect) emit SelectionRedrawing();
  // Any owed wrap is made first, so the engine renders against the current display lines.
  WrapIfOwed();
  PracticeView& view = surface_.View;
  // The owed plain lines have as many rows as the rendered ones, which take their place.
  lines_pending_ = false;
  // While this is false, the Resized handler ignores resizes the line swap may cause.
  view_ready_ = false;
  // The top line is kept across SetLines, so a re-render does not scroll the reader away.
  const int first_line = view.FirstVisibleLine();
  view.BeginUpdate();
  RenderResult shown = engine_.Render(reselect);
  // Three cases decide what the view shows. In the check view the plain text stays and the
  // rendered rows go back to the engine. In quick reveal the plain text stays and the rendered
  // rows are parked for EndQuickReveal. Otherwise the rendered rows go into the view, and the rows
  // they replace go back to the engine for reuse.
  if (check_view_) {
    engine_.RecycleLines(std::move(shown.lines));
    view.SetLines(engine_.UnmaskedLines());
  } else if (quick_reveal_active_) {
    // Keep showing everything; the new masked text comes back when Space is let go.
    saved_lines_ = std::move(shown.lines);
    view.SetLines(engine_.UnmaskedLines());
  } else {
    engine_.RecycleLines(view.SetLines(std::move(shown.lines)));
  }
  view_ready_ = true;
  view.SetFirstVisibleLine(first_line);
  view.EndUpdate();
  // The amount's range or position can move during an engine render, so the track bar is refreshed
  // only when one of them did.
  if (shown.amount_changed || shown.amount_range_changed) ShowAmount();
  SyncScrollBar(view, surface_.Bar);
  FollowView(view, surface_.Bar);
  RebuildGutter();
  // Focus moves only when the window is active and the panel_holds_focus_ callback returns false,
  // so a render does not pull focus out of a panel that holds it.
  if (window_.isActiveWindow() && !panel_holds_focus_()) view.setFocus();
  if (check_view_) return;  // the caption tells the check's progress
  // During quick reveal the caption keeps the reveal label, even when a render runs in the
  // meantime.
  window_.SetWordCount(
      ToQString(quick_reveal_active_ ? engine_.QuickRevealLabel() : shown.word_count_label));
}

// Used by quick reveal and the check view to swap rows without a render. BeginUpdate and EndUpdate
// bracket both the swap and the restored top line.
ViewRows PracticeController::ShowLines(ViewRows lines) {
  PracticeView& view = surface_.View;
  const int first_line = view.FirstVisibleLine();
  view.BeginUpdate();
  ViewRows shown = view.SetLines(std::move(lines));
  view.SetFirstVisibleLine(first_line);
  view.EndUpdate();
  return shown;
}

// --- Mode and amount ------------------------------------------------------------------

void PracticeController::SelectMode(MaskMode mode) {
  StoreMode(mode);
  Render(true);
}

void PracticeController::StoreMode(MaskMode mode) {
  engine_.SetMode(mode);
  window_.MarkMode(mode);
}

void PracticeController::StepMode(int step) {
  // Mode numbers run from 1 to kModeCount. This shifts to a 0-based number, adds step % kModeCount
  // plus kModeCount so the sum cannot go negative for any step, and wraps. For example, the first
  // mode with step -1 gives (0 - 1 + kModeCount) % kModeCount = kModeCount - 1, which is the last
  // mode.
  const int number = (static_cast<int>(Mode()) - 1 + step % kModeCount + kModeCount) % kModeCount;
  // number + 1 always lies in 1..kModeCount, and the optional from ModeFromNumber is dereferenced
  // without a check.
  SelectMode(*ModeFromNumber(number + 1));
}

void PracticeController::ToggleSpreadEvenly() {
  engine_.SetSpreadEvenly(!engine_.SpreadEvenly());
  window_.MarkSpreadEvenly(engine_.SpreadEvenly());
  Render(true);
}

void PracticeController::SwitchSpreadEvenlyOn() {
  engine_.SetSpreadEvenly(true);
  window_.MarkSpreadEvenly(true);
}

void PracticeController::SetAmount(int position) {
  // engine_.SetAmount returns whether the held position changed; only then is a new selection
  // drawn.
  if (engine_.SetAmount(position)) Render(true);
  // The amount is shown every time, so a request outside the range puts the track bar back at the
  // position the engine kept.
  ShowAmount();
}

// For example, at position 4, StepAmount(-1) asks for 3, and SetAmount keeps the result within the
// engine's range.
void PracticeController::StepAmount(int step) { SetAmount(engine_.GetAmount().Position() + step); }

void PracticeController::SetAmountMaximum(int maximum) {
  engine_.SetAmountMaximum(maximum);
  ShowAmount();
}

void PracticeController::ShowAmount() {
  const Amount& amount = engine_.GetAmount();
  window_.ShowAmount(amount.Minimum(), amount.Maximum(), amount.Position());
}

// --- Font -----------------------------------------------------------------------------

std::size_t PracticeController::TopWord() const {
  std::size_t words = 0;
  const auto top = static_cast<std::size_t>(surface_.View.FirstVisibleLine());
  // Adds up the tokens of every row above the top row. For example, if rows 0 and 1 hold 5 and 7
  // tokens and row 2 is on top, 12 words come before it and 13 is returned.
  for (std::size_t row = 0; row < top; ++row) words += engine_.TokenCount(row);
  return words + 1;
}

void PracticeController::ChangeFontSize(FontStep step) {
  PracticeView& view = surface_.View;
  // Read before the font changes, because the re-wrap moves every line break and the old top row
  // no longer holds the same words.
  const std::size_t top_word = TopWord();
  // Reset passes zero steps to AppSettings::StepFontSize.
  const int points = step == FontStep::Larger ? +1 : step == FontStep::Smaller ? -1 : 0;
  view.SetFontSize(AppSettings::StepFontSize(view.FontSize(), points));
  Rewrap();
  Render(false);
  ShowWordAtTop(top_word);
}

void PracticeController::ShowWordAtTop(std::size_t word) {
  // Owed plain lines are shown first, so DisplayLineCount and the rows walked below belong to the
  // current wrap.
  ShowPendingLines();
  PracticeView& view = surface_.View;
  const auto rows = static_cast<std::size_t>(view.DisplayLineCount());
  std::size_t words = 0;
  std::size_t row = 0;
  // Stops at the first row whose running token total reaches `word`. For example, with 5, 7 and 6
  // tokens per row, word 13 passes totals of 5 and 12 and stops at row 2. If the total never
  // reaches `word`, row ends equal to the row count.
  for (; row < rows; ++row) {
    words += engine_.TokenCount(row);
    if (words >= word) break;
  }
  view.SetFirstVisibleLine(static_cast<int>(row));
}

// --- Display options --------------------------------------------------------------------

void PracticeController::SetLineNumbers(bool on) {
  options_.LineNumbers = on;
  window_.SetLineNumbersShown(on);
  emit OptionsChanged();
  if (render_suspended_) return;  // the text is wrapped when it loads
  SettleLayout();                 // the view takes the freed width before the re-wrap
  Rewrap();
  Render(false);
}

void PracticeController::SetShowLine(bool on) {
  options_.ShowLine = on;
  emit OptionsChanged();
  Render(false);
}

void PracticeController::SetShowOnClick(bool on) {
  options_.ShowOnClick = on;
  // Any reveal box is hidden now, because the rule for when one appears has changed.
  surface_.View.HideReveal();
  emit OptionsChanged();
  Render(false);
}

void PracticeController::SetHints(bool on) {
  options_.Hints = on;
  emit OptionsChanged();
}

void PracticeController::SetBackgroundPicture(int index) {
  options_.BackgroundImageIndex = index;
  // Only the two scheme pictures are drawn; any other index clears the picture.
  if (index == kDottedPicture || index == kLinedPicture) {
    QPixmap& picture = pictures_[static_cast<std::size_t>(index)];
    // Made on first use and kept in pictures_, so switching between schemes makes each picture
    // once.
    if (picture.isNull()) picture = SchemePicture(index);
    surface_.View.SetBackgroundPicture(picture);
  } else {
    surface_.View.ClearBackgroundPicture();
  }
  emit OptionsChanged();
}

void PracticeController::SetFontColor(std::int32_t code) {
  options_.FontColor = code;
  surface_.View.SetTextColor(ColorFromCode(code));
  emit OptionsChanged();
}

void PracticeController::SetBackgroundColor(std::int32_t code) {
  options_.BackgroundColor = code;
  surface_.View.SetBackgroundColor(ColorFromCode(code));
  emit OptionsChanged();
}

void PracticeController::SetColourScheme(std::int32_t font_color, std::int32_t background_color,
                                         int picture) {
  PracticeView& view = surface_.View;
  // Each setter below emits OptionsChanged on its own, so listeners hear three signals for one
  // scheme.
  const int top = view.FirstVisibleLine();
  // One paint for the three changes.
  view.BeginUpdate();
  SetBackgroundPicture(picture);
  SetFontColor(font_color);
  SetBackgroundColor(background_color);
  // The top line read before the changes is set back before the single paint.
  view.SetFirstVisibleLine(top);
  view.EndUpdate();
}

void PracticeController::SetBold(bool on) {
  ChangeFontStyle([this, on] { surface_.View.SetBold(on); });
}

void PracticeController::SetItalic(bool on) {
  ChangeFontStyle([this, on] { surface_.View.SetItalic(on); });
}

void PracticeController::ChangeFontStyle(const std::function<void()>& change) {
  PracticeView& view = surface_.View;
  // The old font is measured before the change, so that advances can be compared unit by unit.
  const TextMeasure before(view.font());
  change();
  emit OptionsChanged();
  // Collected on the first style change after a text loads, then reused until LoadText resets it.
  if (!text_units_) text_units_ = DistinctUnits(engine_.SourceText());
  // While suspended, the measuring is skipped and a re-wrap is asked for, which Rewrap only
  // records as owed.
  if (render_suspended_ || !SameAdvances(before, TextMeasure(view.font()), *text_units_)) {
    // Some letters changed their width: wrap again, keeping the choice of words.
    Rewrap();
    Render(false);
    return;
  }
  // Every line keeps its width: only the look changes, and perhaps the row height.
  SyncScrollBar(view, surface_.Bar);
  FollowView(view, surface_.Bar);
  RebuildGutter();
  if (window_.isActiveWindow() && !panel_holds_focus_()) view.setFocus();
}

// --- Typed recall check -------------------------------------------------------------------

void PracticeController::ShowCheckView() {
  // Any quick reveal is ended first, so quick_reveal_active_ is clear and saved_lines_ is empty
  // while the check runs.
  EndQuickReveal();
  surface_.View.HideReveal();
  check_view_ = true;
  // The plain lines are shown just below, so none stay owed.
  lines_pending_ = false;
  WrapIfOwed();
  // The rows this displaces are thrown away; masked rows come back only from a later render.
  ShowLines(engine_.UnmaskedLines());
}

void PracticeController::EndCheckView() { check_view_ = false; }

// --- Quick reveal -------------------------------------------------------------------------

void PracticeController::StartQuickReveal() {
  // Refused during the check view, which already shows the plain text.
  if (quick_reveal_active_ || check_view_) return;  // a held Space repeats its press
  quick_reveal_active_ = true;
  // ShowLines hands back the masked rows, which are parked until EndQuickReveal.
  saved_lines_ = ShowLines(engine_.UnmaskedLines());
  window_.SetWordCount(ToQString(engine_.QuickRevealLabel()));
}

void PracticeController::EndQuickReveal() {
  if (!quick_reveal_active_) return;
  quick_reveal_active_ = false;
  // std::exchange gives the parked rows to the view and leaves saved_lines_ empty.
  ShowLines(std::exchange(saved_lines_, {}));
  window_.SetWordCount(ToQString(engine_.WordCountLabel()));
}

// --- Reveal and gutter --------------------------------------------------------------------

void PracticeController::OnPointerMoved(QPoint pos, int row, int text_x) {
  // The gutter is rebuilt on every move, including moves where the reveal is skipped.
  RebuildGutter();
  // Processing stops here for a repeated position, or when hover reveal is off because ShowOnClick
  // is on. last_pointer_ changes only after a reveal was tried.
  if (pos == last_pointer_ || options_.ShowOnClick) return;
  RevealAt(row, text_x);
  last_pointer_ = pos;
}

void PracticeController::RevealAt(int row, int text_x) {
  PracticeView& view = surface_.View;
  // Negative rows and points left of the view's margin hit no word. The check view shows plain
  // text, so nothing is revealed there.
  if (check_view_ || row < 0 || text_x + PracticeView::kMargin < 0) return;
  // The ShowLine option is passed unchanged to the engine's hit test.
  const WordHit hit = engine_.WordAt(static_cast<std::size_t>(row), text_x, options_.ShowLine);
  if (hit.found) {
    view.ShowReveal(row, hit.left, ToQString(hit.text));
  } else {
    view.HideReveal();
  }
}

// Sees every object in the application, but acts only on mouse moves over other widgets of this
// window. The view, its attached reveal box and separate top-level windows are left alone.
bool PracticeController::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    auto* widget = qobject_cast<QWidget*>(watched);
    PracticeView& view = surface_.View;
    if (widget != nullptr && widget != &view && widget != view.AttachedRevealBox() &&
        !widget->isWindow() && widget->window() == &window_) {
      view.HideReveal();
    }
  }
  // Always returns false, so every event still reaches its target.
  return false;
}

void PracticeController::RebuildGutter() {
  // Owed plain lines are shown first, so the gutter numbers the rows the view really holds.
  ShowPendingLines();
  window_.SetLineNumbersShown(options_.LineNumbers);
  if (options_.LineNumbers) surface_.Gutter.Rebuild(surface_.View);
}

}  // namespace versetta
