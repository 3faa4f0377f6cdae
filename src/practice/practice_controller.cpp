/*
 * Drives the practice view from the engine: loading, wrapping and rendering pass through Rewrap
 * and Render, with the view's rows swapped in and the replaced ones handed back to the engine. A
 * Showing state decides whether a render lands in the view, is kept aside during the quick reveal,
 * or gives way to plain lines during a check. RenderState lets settings be applied with rendering
 * suspended, leaving a wrap and the plain lines owed until something needs them. The peek watch
 * learns of hidden words through HiddenBetween, and the pointer reveal is given the rows the view
 * currently stands for.
 */
#include "practice/practice_controller.h"

#include <QAccessible>
#include <QLayout>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "practice/pointer_reveal.h"
#include "recall/hidden_words.h"
#include "view/line_number_gutter.h"
#include "view/practice_view.h"
#include "view/scroll_bar.h"
#include "view/sync_scroll_bar.h"

namespace versetta {
namespace {

QString ToQString(const std::u16string& text) { return QString::fromStdU16String(text); }

}  // namespace

PracticeController::PracticeController(PracticeWindow& window)
    : QObject(&window), window_(window), surface_(window.Surface()) {
  setObjectName(QStringLiteral("practiceController"));
  // The caption stays empty until the first render writes it.
  window_.SetWordCount(QString());
  SetBackgroundPicture(options_.BackgroundImageIndex);
  Connect();
  RebuildGutter();
}

PracticeController::~PracticeController() = default;

std::vector<std::size_t> PracticeController::HiddenBetween(std::size_t begin,
                                                           std::size_t end) const {
  std::vector<std::size_t> found;
  // Without a masked word in the last render nothing counts as hidden, so looking at a fully shown
  // text costs nothing.
  if (!hides_words_) return found;
  // The loop stops at the first word starting at or past `end`, so it relies on the words coming
  // in order of their starts. E.g. words [0,4), [5,9), [10,14) and the range [6,12) give starts 5
  // and 10.
  for (const HiddenWord& word : HiddenWords(engine_)) {
    if (word.begin >= end) break;
    if (word.end > begin) found.push_back(word.begin);
  }
  return found;
}

void PracticeController::Connect() {
  PracticeView& view = surface_.View;
  ScrollBar& bar = surface_.Bar;
  connect(&window_, &PracticeWindow::ModePressed, this, &PracticeController::SelectMode);
  connect(&window_, &PracticeWindow::SpreadEvenlyPressed, this,
          &PracticeController::ToggleSpreadEvenly);
  connect(&window_, &PracticeWindow::AmountMoved, this, &PracticeController::SetAmount);
  connect(&window_, &PracticeWindow::FontUpPressed, this,
          [this] { ChangeFontSize(FontStep::Larger); });
  connect(&window_, &PracticeWindow::FontDownPressed, this,
          [this] { ChangeFontSize(FontStep::Smaller); });
  connect(&window_, &PracticeWindow::QuickRevealPressed, this,
          &PracticeController::StartQuickReveal);
  connect(&window_, &PracticeWindow::QuickRevealReleased, this,
          &PracticeController::EndQuickReveal);
  connect(&window_, &PracticeWindow::SurfacePointerMoved, &view, &PracticeView::HideReveal);
  // Owed plain lines are made before the scroll bar is synced, so it measures the rows the view
  // keeps.
  connect(&window_, &PracticeWindow::ToolbarToggled, this, [this] {
    ShowPendingLines();
    SyncScrollBar(surface_.View, surface_.Bar);
  });

  LinkScrollBar(view, bar);
  connect(&view, &PracticeView::Scrolled, this, [this] {
    RebuildGutter();
    FollowView(surface_.View, surface_.Bar);
  });
  connect(&view, &PracticeView::Resized, this, [this] {
    // While the view is not ready, which includes the middle of a render, a resize does not
    // re-wrap here.
    if (!render_.view_ready) return;
    // A new width moves the line breaks; the reader keeps the word at the top.
    const std::size_t top_word = TopWord();
    Rewrap();
    Render(false);
    ShowWordAtTop(top_word);
  });
  connect(&view, &PracticeView::PointerMoved, this, &PracticeController::RebuildGutter);
  // PointerReveal makes the window its QObject parent, which owns it. During a check the callback
  // gives null, which turns the reveal off; during the quick reveal it points at the masked rows
  // kept aside.
  reveal_ =
      new PointerReveal(window_, view, engine_, options_, peeks_, [this]() -> const ViewRows* {
        switch (showing_) {
          case Showing::Practice:
            return &surface_.View.Lines();
          case Showing::QuickReveal:
            return &saved_lines_;
          case Showing::Check:
            break;
        }
        return nullptr;
      });
}

// --- The render path ----------------------------------------------------------------

void PracticeController::SettleLayout() {
  window_.LayoutPass();
  // Activating the text area's layout after the window's pass fixes the view's geometry now,
  // before a following Rewrap reads ClientTextWidth.
  window_.TextArea()->layout()->activate();
}

void PracticeController::LoadText(const std::u16string& title, std::u16string body,
                                  std::optional<TextScan> scan) {
  window_.SetTitle(ToQString(title));
  title_ = title;
  engine_.SetText(std::move(body), std::move(scan));
  // The measured code units belonged to the old text; they are found again at the next font style
  // change.
  text_units_.reset();
  surface_.View.SetFirstVisibleLine(0);
  Rewrap();
  Render(true);
}

void PracticeController::Rewrap() {
  PracticeView& view = surface_.View;
  view.RewrapStarted();
  if (render_.suspended) {
    // Not rendered yet (the settings are being applied, and may change the size again):
    // the wrap is owed, and made once, when a render or the plain lines need it. The
    // view is to show the plain display lines meanwhile; they too are made only when
    // something needs them before the render does.
    render_.wrap_owed = true;
    render_.lines_owed = true;
    return;
  }
  engine_.Rewrap(view.MakeWidthFunction(), view.ClientTextWidth());
}

void PracticeController::WrapIfOwed() {
  if (!render_.wrap_owed) return;
  // Cleared before the wrap, so an owed wrap is made at most once.
  render_.wrap_owed = false;
  PracticeView& view = surface_.View;
  engine_.Rewrap(view.MakeWidthFunction(), view.ClientTextWidth());
}

void PracticeController::ShowPendingLines() {
  if (!render_.lines_owed) return;
  render_.lines_owed = false;
  WrapIfOwed();
  surface_.View.SetLines(engine_.UnmaskedLines());
}

void PracticeController::Render(bool reselect) {
  // A suspended render is dropped, reselect included; unlike a wrap, nothing is owed for it.
  if (render_.suspended) return;
  if (reselect) {
    // A new draw forgets the looks at the old one, so a peek counts only against the words now
    // hidden.
    peeks_.Forget();
    emit SelectionRedrawing();
  }
  WrapIfOwed();
  PracticeView& view = surface_.View;
  // The owed plain lines have as many rows as the rendered ones, which take their place.
  render_.lines_owed = false;
  // view_ready stays false while the rows are swapped, so a Resized signal raised meanwhile does
  // not re-wrap in the middle of a render.
  render_.view_ready = false;
  // The top row is read here and restored after SetLines, which may otherwise move it.
  const int first_line = view.FirstVisibleLine();
  view.BeginUpdate();
  RenderResult shown = engine_.Render(reselect);
  // Every branch below still records whether the draw hid words, so a quick reveal pressed later
  // knows whether to count it.
  hides_words_ = shown.masked > 0;
  switch (showing_) {
    case Showing::Check:
      // The rendered rows go straight back to the engine for reuse; the view keeps the plain lines
      // under the check's marks.
      engine_.RecycleLines(std::move(shown.lines));
      view.SetLines(engine_.UnmaskedLines());
      break;
    case Showing::QuickReveal:
      // Keep showing everything; the new masked text comes back when Space is let go.
      saved_lines_ = std::move(shown.lines);
      view.SetLines(engine_.UnmaskedLines());
      break;
    case Showing::Practice:
      // SetLines gives back the rows it replaced, which the engine reuses.
      engine_.RecycleLines(view.SetLines(std::move(shown.lines)));
      break;
  }
  render_.view_ready = true;
  view.SetFirstVisibleLine(first_line);
  view.EndUpdate();
  // The track bar is refreshed only when the render changed the amount or its range.
  if (shown.amount_changed || shown.amount_range_changed) ShowAmount();
  FollowRender();
  ShowWordCount();
}

void PracticeController::FollowRender() {
  PracticeView& view = surface_.View;
  SyncScrollBar(view, surface_.Bar);
  FollowView(view, surface_.Bar);
  RebuildGutter();
  // Focus moves to the view only in the active window and when no panel claims it, so a render
  // behind an open panel does not take its keys.
  if (window_.isActiveWindow() && !panel_holds_focus_()) view.setFocus();
}

void PracticeController::ShowWordCount() {
  // Whether the view's blanks stand for letters follows what it shows, as the caption does.
  const MaskMode mode = engine_.Mode();
  surface_.View.SetBlanksHideLetters(showing_ == Showing::Practice &&
                                     (mode == MaskMode::FirstLetterBlanks ||
                                      mode == MaskMode::Blanks || mode == MaskMode::Beginnings));
  switch (showing_) {
    case Showing::Practice:
      window_.SetWordCount(ToQString(engine_.WordCountLabel()));
      break;
    case Showing::QuickReveal:
      window_.SetWordCount(ToQString(engine_.QuickRevealLabel()));
      break;
    case Showing::Check:
      window_.SetWordCount(check_progress_);
      break;
  }
}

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
  // Modes are numbered from 1. Say there were four: from mode 1 with step -1, (0 + -1 + 4) % 4 = 3
  // gives mode 4; `step % kModeCount` keeps a large negative step from leaving the sum below zero.
  const int number = (static_cast<int>(Mode()) - 1 + step % kModeCount + kModeCount) % kModeCount;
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
  // Only a real change of position draws anew; the bar is refreshed either way to show the
  // position as held in its range.
  if (engine_.SetAmount(position)) Render(true);
  ShowAmount();
}

void PracticeController::StepAmount(int step) { SetAmount(engine_.GetAmount().Position() + step); }

void PracticeController::SetAmountMaximum(int maximum) {
  engine_.SetAmountMaximum(maximum);
  ShowAmount();
}

void PracticeController::ShowAmount() {
  const Amount& amount = engine_.GetAmount();
  window_.ShowAmount(amount.Minimum(), amount.Maximum(), amount.Position());
}

// --- Typed recall check -------------------------------------------------------------------

void PracticeController::ShowCheckView() {
  // Ending any quick reveal first puts its kept rows back and empties saved_lines_ before showing_
  // turns to Check.
  EndQuickReveal();
  surface_.View.HideReveal();
  showing_ = Showing::Check;
  // Owed plain lines are dropped, since the plain lines are shown next anyway, after any owed
  // wrap.
  render_.lines_owed = false;
  WrapIfOwed();
  ShowLines(engine_.UnmaskedLines());
}

void PracticeController::EndCheckView() {
  if (showing_ == Showing::Check) showing_ = Showing::Practice;
  // Clears what the screen reader hears of the asked word.
  TellAskedPlace(QString());
}

void PracticeController::ShowCheckProgress(std::size_t answered, std::size_t asked) {
  // E.g. 3 answered of 10 asked reads "3/10 ", the trailing space part of the caption.
  check_progress_ = QStringLiteral("%1/%2 ").arg(answered).arg(asked);
  ShowWordCount();
  // The word asked for is told by its place among the asked ones, never by its text.
  TellAskedPlace(answered < asked ? QStringLiteral("word %1 of %2").arg(answered + 1).arg(asked)
                                  : QString());
}

void PracticeController::TellAskedPlace(const QString& place) {
  PracticeView& view = surface_.View;
  // An unchanged description raises no accessibility event, so a screen reader does not hear it
  // again.
  if (view.accessibleDescription() == place) return;
  view.setAccessibleDescription(place);
  QAccessibleEvent event(&view, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&event);
}

// --- Quick reveal -------------------------------------------------------------------------

void PracticeController::StartQuickReveal() {
  // A held Space repeats its press; a check shows the plain text already.
  if (showing_ != Showing::Practice) return;
  showing_ = Showing::QuickReveal;
  // Only a draw that hid words makes the reveal a look; revealing a fully shown text counts
  // nothing.
  if (hides_words_) peeks_.SawAll();
  // ShowLines gives back the rendered rows, kept here to be put back on release.
  saved_lines_ = ShowLines(engine_.UnmaskedLines());
  ShowWordCount();
}

void PracticeController::EndQuickReveal() {
  if (showing_ != Showing::QuickReveal) return;
  showing_ = Showing::Practice;
  // std::exchange leaves saved_lines_ empty, so no rendered rows stay held after the release.
  ShowLines(std::exchange(saved_lines_, {}));
  ShowWordCount();
}

// --- Gutter ------------------------------------------------------------------------------

void PracticeController::RebuildGutter() {
  // Owed plain lines are made first, since the gutter is rebuilt from the view's rows.
  ShowPendingLines();
  window_.SetLineNumbersShown(options_.LineNumbers);
  if (options_.LineNumbers) surface_.Gutter.Rebuild(surface_.View);
}

}  // namespace versetta
