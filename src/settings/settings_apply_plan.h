// The saved settings as a list of steps for the window to carry out at start-up, in
// the order that keeps the view from rendering until the mode is chosen: the
// toolbar and options first, the window's place and the font next, the current text,
// then the mode (which renders) and last the amount (held in the mode's range).
//
//   for (const SettingsApplyStep& step : SettingsApplyPlan(settings, list_count))
//     switch (step.Action) { case SettingsApplyAction::ShowToolbar: ...; }
//   settings.ApplyState = SettingsApplyState::Applied;
//
// Steps that would change nothing are left out (bold when not bold, the place when
// none was saved, and so on), so the window applies every step it is given as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/mask_mode.h"
#include "settings/app_settings.h"

namespace versetta {

enum class SettingsApplyAction {
  ShowToolbar,           // Value 1 shows the toolbar panel, 0 hides it
  SetHints,              // the hints option and its "Show hints" mark
  SwitchSpreadEvenlyOn,  // mark SpreadEvenly on, without a render
  StoreMaskMode,         // remember the mode; it is selected by SelectMode
  SetTrackMax,           // the amount track bar's maximum
  SetLeft,               // the window bounds, one value at a time
  SetTop,
  SetWidth,
  SetHeight,
  SetBackgroundPicture,  // store the picture index; load the picture when >= 0
  SetFontColor,          // colour codes
  SetBackgroundColor,
  SetShowLine,
  SetLineNumbers,
  SetShowOnClick,
  AddBold,
  AddItalic,
  SetFontSize,       // points
  SelectItem,        // select list index Value and make it current
  LoadSelectedText,  // runs whether or not SelectItem came before it
  Maximize,          // the window's maximise action
  MarkOptions,       // mark the options panel's entries from the options now set
  SelectMode,        // clear RenderSuspended, then select the step's Mode (renders)
  SetTrackPosition,  // the Amount; the track bar holds it in its range
};

struct SettingsApplyStep {
  SettingsApplyAction Action;
  std::string_view Field;  // the settings.dat field the value comes from, or "" for none
  std::int32_t Value;      // the value as stored (a mode step: the mode's number)
  std::optional<MaskMode> Mode = std::nullopt;  // the mode of StoreMaskMode and SelectMode

  bool operator==(const SettingsApplyStep&) const = default;
};

// The steps for `settings` when the browser's list holds `list_count` titles. Empty
// unless settings.ApplyState is Loaded: fresh settings have nothing to apply.
std::vector<SettingsApplyStep> SettingsApplyPlan(const AppSettings& settings,
                                                 std::int32_t list_count);

}  // namespace versetta
