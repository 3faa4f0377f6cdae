/*
 * Builds the start-up steps from loaded settings; each step carries its action, the field it came
 * from and the value. Bool fields become 1 or 0.
 */
#include "settings/settings_apply_plan.h"

namespace versetta {

std::vector<SettingsApplyStep> SettingsApplyPlan(const AppSettings& settings,
                                                 std::int32_t list_count) {
  using A = SettingsApplyAction;
  std::vector<SettingsApplyStep> steps;
  // Fresh or Applied settings give no steps, so a plan is carried out only once per load.
  if (settings.ApplyState != SettingsApplyState::Loaded) return steps;

  auto add = [&steps](A action, const char* field, std::int32_t value) {
    steps.push_back({action, field, value, std::nullopt});
  };
  // Both mode steps read CurrentMode(), so the stored and the selected mode are the same.
  auto add_mode = [&steps, &settings](A action) {
    const MaskMode mode = settings.CurrentMode();
    steps.push_back({action, "currentlabel", ModeNumber(mode), mode});
  };
  add(A::ShowToolbar, "toolbar", settings.Toolbar);
  add(A::SetHints, "hints", settings.Hints);
  // Only the "on" case is a step, as for bold, italic and maximise.
  if (settings.Uniform) add(A::SwitchSpreadEvenlyOn, "uniform", 1);
  add_mode(A::StoreMaskMode);
  add(A::SetTrackMax, "trackmax", settings.TrackMax);
  if (settings.PlaceSaved) {
    add(A::SetLeft, "left", settings.Left);
    add(A::SetTop, "top", settings.Top);
    add(A::SetWidth, "width", settings.Width);
    add(A::SetHeight, "height", settings.Height);
  }
  add(A::SetBackgroundPicture, "backgroundimageindex", settings.BackgroundImageIndex);
  add(A::SetFontColor, "fontcolor", settings.FontColor);
  add(A::SetBackgroundColor, "backgroundcolor", settings.BackgroundColor);
  add(A::SetShowLine, "showline", settings.ShowLine);
  add(A::SetLineNumbers, "linenumbers", settings.LineNumbers);
  add(A::SetShowOnClick, "showonclick", settings.ShowOnClick);
  if (settings.Bold) add(A::AddBold, "bold", 1);
  if (settings.Italic) add(A::AddItalic, "italic", 1);
  add(A::SetFontSize, "fontsize", settings.FontSize);
  if (list_count > 0) {
    // An index outside the list selects 0: Item 7 with 5 titles gives 0. With an empty list there
    // is no SelectItem at all.
    const std::int32_t item = settings.Item >= 0 && settings.Item < list_count ? settings.Item : 0;
    add(A::SelectItem, "item", item);
  }
  add(A::LoadSelectedText, "", 0);
  if (settings.Maximized == 1) add(A::Maximize, "maximized", 1);
  add(A::MarkOptions, "", 0);
  // The mode comes after the options are marked and before the amount, so the amount is held in
  // the chosen mode's range.
  add_mode(A::SelectMode);
  add(A::SetTrackPosition, "trackposition", settings.TrackPosition);
  return steps;
}

}  // namespace versetta
