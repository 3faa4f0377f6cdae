// The practice controller's font and display options: the font size kept on the word at
// the top, the switches of the options panel, the colours and background picture, and
// bold and italic, which wrap the text again only when a letter's width changed.
#include <QLayout>
#include <cstdint>
#include <functional>

#include "practice/practice_controller.h"
#include "settings/app_settings.h"
#include "view/colour_code.h"
#include "view/colour_schemes.h"
#include "view/practice_view.h"
#include "view/scheme_picture.h"
#include "view/text_measure.h"

namespace versetta {

// --- Font -----------------------------------------------------------------------------

std::size_t PracticeController::TopWord() const {
  std::size_t words = 0;
  const auto top = static_cast<std::size_t>(surface_.View.FirstVisibleLine());
  for (std::size_t row = 0; row < top; ++row) words += engine_.TokenCount(row);
  return words + 1;
}

void PracticeController::ChangeFontSize(FontStep step) {
  const int points = step == FontStep::Larger ? +1 : step == FontStep::Smaller ? -1 : 0;
  SetFontSize(AppSettings::StepFontSize(surface_.View.FontSize(), points));
}

void PracticeController::SetFontSize(int points) {
  PracticeView& view = surface_.View;
  if (render_.suspended) {
    // The text is wrapped for the new size when rendering resumes.
    view.SetFontSize(points);
    Rewrap();
    return;
  }
  const std::size_t top_word = TopWord();
  view.SetFontSize(points);
  Rewrap();
  Render(false);
  ShowWordAtTop(top_word);
}

void PracticeController::ShowWordAtTop(std::size_t word) {
  ShowPendingLines();
  PracticeView& view = surface_.View;
  const auto rows = static_cast<std::size_t>(view.DisplayLineCount());
  std::size_t words = 0;
  std::size_t row = 0;
  for (; row < rows; ++row) {
    words += engine_.TokenCount(row);
    if (words >= word) break;
  }
  view.SetFirstVisibleLine(static_cast<int>(row));
}

// --- Display options --------------------------------------------------------------------

void PracticeController::SetOption(DisplayOption which, bool on) {
  switch (which) {
    case DisplayOption::LineNumbers:
      SetLineNumbers(on);
      break;
    case DisplayOption::Bold:
      SetBold(on);
      break;
    case DisplayOption::Italic:
      SetItalic(on);
      break;
    case DisplayOption::ShowOnClick:
      SetShowOnClick(on);
      break;
    case DisplayOption::ShowLine:
      SetShowLine(on);
      break;
    case DisplayOption::Hints:
      SetHints(on);
      break;
  }
}

bool PracticeController::OptionOn(DisplayOption which) const {
  switch (which) {
    case DisplayOption::LineNumbers:
      return options_.LineNumbers;
    case DisplayOption::Bold:
      return surface_.View.Bold();
    case DisplayOption::Italic:
      return surface_.View.Italic();
    case DisplayOption::ShowOnClick:
      return options_.ShowOnClick;
    case DisplayOption::ShowLine:
      return options_.ShowLine;
    case DisplayOption::Hints:
      return options_.Hints;
  }
  return false;
}

void PracticeController::SetLineNumbers(bool on) {
  options_.LineNumbers = on;
  window_.SetLineNumbersShown(on);
  emit OptionsChanged();
  if (render_.suspended) return;  // the text is wrapped when it loads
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
  if (index == kDottedPicture || index == kLinedPicture) {
    QPixmap& picture = pictures_[static_cast<std::size_t>(index)];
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
  const int top = view.FirstVisibleLine();
  // One paint for the three changes.
  view.BeginUpdate();
  SetBackgroundPicture(picture);
  SetFontColor(font_color);
  SetBackgroundColor(background_color);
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
  if (render_.suspended) {
    // Nothing shows yet: the text is wrapped for the new face when rendering resumes,
    // and there is nothing to measure.
    change();
    emit OptionsChanged();
    Rewrap();
    return;
  }
  const TextMeasure before(view.font());
  change();
  emit OptionsChanged();
  if (!text_units_) text_units_ = UnitsToMeasure(engine_.SourceText());
  if (!SameAdvances(before, TextMeasure(view.font()), *text_units_)) {
    // Some letters changed their width: wrap again, keeping the choice of words.
    Rewrap();
    Render(false);
    return;
  }
  // Every line keeps its width: only the look changes, and perhaps the row height.
  FollowRender();
}

}  // namespace versetta
