#include "settings/settings_apply_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace versetta {
namespace {

using A = SettingsApplyAction;

std::vector<A> Actions(const std::vector<SettingsApplyStep>& steps) {
  std::vector<A> actions;
  for (const auto& step : steps) actions.push_back(step.Action);
  return actions;
}

AppSettings LoadedWithEverythingOn() {
  AppSettings settings;
  settings.ApplyState = SettingsApplyState::Loaded;
  settings.PlaceSaved = true;
  settings.Uniform = settings.Bold = settings.Italic = true;
  settings.Maximized = 1;
  settings.Item = 2;
  settings.CurrentLabel = 5;
  settings.TrackPosition = 7;
  return settings;
}

TEST(SettingsApplyPlan, FollowsTheOrderThatRendersOnlyAfterTheModeIsKnown) {
  const auto steps = SettingsApplyPlan(LoadedWithEverythingOn(), 4);
  EXPECT_EQ(Actions(steps), (std::vector<A>{A::ShowToolbar,
                                            A::SetHints,
                                            A::SwitchSpreadEvenlyOn,
                                            A::StoreMaskMode,
                                            A::SetTrackMax,
                                            A::SetLeft,
                                            A::SetTop,
                                            A::SetWidth,
                                            A::SetHeight,
                                            A::SetBackgroundPicture,
                                            A::SetFontColor,
                                            A::SetBackgroundColor,
                                            A::SetShowLine,
                                            A::SetLineNumbers,
                                            A::SetShowOnClick,
                                            A::AddBold,
                                            A::AddItalic,
                                            A::SetFontSize,
                                            A::SelectItem,
                                            A::LoadSelectedText,
                                            A::Maximize,
                                            A::MarkOptions,
                                            A::SelectMode,
                                            A::SetTrackPosition}));
  EXPECT_EQ(steps.back(), (SettingsApplyStep{A::SetTrackPosition, "trackposition", 7}));
  EXPECT_EQ(steps[steps.size() - 2], (SettingsApplyStep{A::SelectMode, "currentlabel", 5}));
}

TEST(SettingsApplyPlan, FreshOrAppliedSettingsHaveNothingToApply) {
  AppSettings settings = LoadedWithEverythingOn();
  settings.ApplyState = SettingsApplyState::Fresh;
  EXPECT_TRUE(SettingsApplyPlan(settings, 3).empty());
  settings.ApplyState = SettingsApplyState::Applied;
  EXPECT_TRUE(SettingsApplyPlan(settings, 3).empty());
}

struct SkipCase {
  const char* Name;
  std::function<void(AppSettings&)> Change;
  std::int32_t ListCount;
  std::vector<A> Missing;
};

class SettingsApplySkips : public ::testing::TestWithParam<SkipCase> {};

TEST_P(SettingsApplySkips, LeavesOutOnlyTheStepsThatWouldChangeNothing) {
  const auto& c = GetParam();
  AppSettings settings = LoadedWithEverythingOn();
  c.Change(settings);
  auto expected = Actions(SettingsApplyPlan(LoadedWithEverythingOn(), 4));
  std::erase_if(expected, [&](A a) {
    return std::find(c.Missing.begin(), c.Missing.end(), a) != c.Missing.end();
  });
  EXPECT_EQ(Actions(SettingsApplyPlan(settings, c.ListCount)), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsApplySkips,
    ::testing::Values(
        SkipCase{
            "NotUniform", [](AppSettings& s) { s.Uniform = false; }, 4, {A::SwitchSpreadEvenlyOn}},
        SkipCase{"NoPlace",
                 [](AppSettings& s) { s.PlaceSaved = false; },
                 4,
                 {A::SetLeft, A::SetTop, A::SetWidth, A::SetHeight}},
        SkipCase{"Plain",
                 [](AppSettings& s) { s.Bold = s.Italic = false; },
                 4,
                 {A::AddBold, A::AddItalic}},
        SkipCase{
            "MaximizedIsNotExactlyOne", [](AppSettings& s) { s.Maximized = 2; }, 4, {A::Maximize}},
        SkipCase{"EmptyList", [](AppSettings&) {}, 0, {A::SelectItem}}),
    [](const auto& row) { return std::string(row.param.Name); });

TEST(SettingsApplyPlan, AnItemOutsideTheListSelectsTheFirstTitle) {
  AppSettings settings = LoadedWithEverythingOn();
  settings.Item = 4;
  const auto steps = SettingsApplyPlan(settings, 4);
  const auto select = std::find_if(steps.begin(), steps.end(),
                                   [](const auto& step) { return step.Action == A::SelectItem; });
  ASSERT_NE(select, steps.end());
  EXPECT_EQ(select->Value, 0);
}

}  // namespace
}  // namespace versetta
