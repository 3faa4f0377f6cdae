/*
 * Checks SettingsApplyPlan, which turns loaded AppSettings and the number of list items into an
 * ordered list of steps, each an action with its field, value and an optional mode. A
 * parameterised suite holds every plan to the order rules: all look-changing steps come before the
 * single SelectMode, the mode is stored before the text loads, the place and font are set before
 * the load, and the amount comes last after its maximum. A second suite checks that a setting left
 * off drops exactly its own steps and leaves the others in order. Single tests cover the carried
 * values, the states that plan nothing, and an item outside the list.
 */
#include "settings/settings_apply_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <span>
#include <vector>

#include "test_support.h"

namespace versetta {

// Readable failures: the action's number, the field and the value, not the bytes.
void PrintTo(const SettingsApplyStep& step, std::ostream* out) {
  *out << "{action " << static_cast<int>(step.Action) << ", \"" << step.Field << "\", "
       << step.Value;
  // The mode is printed only when the step carries one, as the number ModeNumber gives for it.
  if (step.Mode) *out << ", mode " << ModeNumber(*step.Mode);
  *out << "}";
}

namespace {

using test::PrintTo;

using A = SettingsApplyAction;

// Reducing a plan to its actions lets two plans be compared by order alone.
std::vector<A> Actions(const std::vector<SettingsApplyStep>& steps) {
  std::vector<A> actions;
  for (const auto& step : steps) actions.push_back(step.Action);
  return actions;
}

// The baseline turns on every optional step: the Loaded state (Fresh and Applied plan nothing),
// Maximized exactly 1, which alone yields Maximize, and item 2, inside a list of 4.
AppSettings LoadedWithEverythingOn() {
  AppSettings settings;
  settings.ApplyState = SettingsApplyState::Loaded;
  settings.PlaceSaved = true;
  settings.Uniform = settings.Bold = settings.Italic = true;
  settings.Maximized = 1;
  settings.Item = 2;
  settings.SetCurrentMode(MaskMode::CoverText);
  settings.TrackPosition = 7;
  return settings;
}

// The places of `action` in the plan (none, one, or more when it repeats).
std::vector<std::size_t> PlacesOf(const std::vector<SettingsApplyStep>& steps, A action) {
  // Indices are collected in plan order, so element 0 is the action's first place.
  std::vector<std::size_t> places;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].Action == action) places.push_back(i);
  }
  return places;
}

// The steps that change how the window or the text looks: every one must be
// carried out before the mode is selected, which renders.
constexpr A kLookSteps[] = {
    A::ShowToolbar,
    A::SetHints,
    A::SwitchSpreadEvenlyOn,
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
};

// What the text is wrapped with: the toolbar and the gutter (which take width from
// the text area), the window's place and the font.
constexpr A kWrapSteps[] = {A::ShowToolbar, A::SetLineNumbers, A::SetLeft,
                            A::SetTop,      A::SetWidth,       A::SetHeight,
                            A::AddBold,     A::AddItalic,      A::SetFontSize};

// Every step of `actions` in the plan comes before place `limit`.
void ExpectAllBefore(const std::vector<SettingsApplyStep>& steps, std::span<const A> actions,
                     std::size_t limit) {
  // An action that is absent from the plan checks nothing, so cases that drop steps can share this
  // rule.
  for (const A action : actions) {
    for (const std::size_t place : PlacesOf(steps, action)) {
      EXPECT_LT(place, limit) << "action " << static_cast<int>(action);
    }
  }
}

// Each case changes the baseline with Change and plans for ListCount items.
struct PlanCase {
  const char* Name;
  std::function<void(AppSettings&)> Change;
  std::int32_t ListCount;
};

class SettingsApplyRules : public ::testing::TestWithParam<PlanCase> {
 protected:
  // Each test builds a fresh baseline, so one case's Change never leaks into another case.
  std::vector<SettingsApplyStep> Plan() const {
    AppSettings settings = LoadedWithEverythingOn();
    GetParam().Change(settings);
    return SettingsApplyPlan(settings, GetParam().ListCount);
  }
};

TEST_P(SettingsApplyRules, TheModeIsSelectedOnceAfterEveryStepThatChangesTheLook) {
  const auto steps = Plan();
  const auto select = PlacesOf(steps, A::SelectMode);
  // Selecting the mode renders, so exactly one SelectMode is allowed.
  ASSERT_EQ(select.size(), 1u);
  ExpectAllBefore(steps, kLookSteps, select[0]);
  // The mode is known (stored, without a render) before the text loads.
  const auto store = PlacesOf(steps, A::StoreMaskMode);
  ASSERT_EQ(store.size(), 1u);
  // at(0) fails the test if the plan has no text load at all.
  EXPECT_LT(store[0], PlacesOf(steps, A::LoadSelectedText).at(0));
  // The stored mode and the selected mode must be the same one.
  EXPECT_EQ(steps[store[0]].Mode, steps[select[0]].Mode);
}

TEST_P(SettingsApplyRules, ThePlaceAndTheFontAreSetBeforeTheTextLoads) {
  const auto steps = Plan();
  const auto load = PlacesOf(steps, A::LoadSelectedText);
  ASSERT_EQ(load.size(), 1u);
  ExpectAllBefore(steps, kWrapSteps, load[0]);
  // The item must be chosen before its text is loaded.
  ExpectAllBefore(steps, std::array{A::SelectItem}, load[0]);
}

TEST_P(SettingsApplyRules, TheAmountComesLastWithinItsRange) {
  const auto steps = Plan();
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.back().Action, A::SetTrackPosition);
  EXPECT_EQ(PlacesOf(steps, A::SetTrackPosition).size(), 1u);
  // The range is restored before the position that must fit in it.
  const auto range = PlacesOf(steps, A::SetTrackMax);
  ASSERT_EQ(range.size(), 1u);
  // The maximum comes strictly before the position, which is the last step.
  EXPECT_LT(range[0], steps.size() - 1);
}

// Test names come from each case's Name; EmptyList plans for zero items, so it has no SelectItem.
INSTANTIATE_TEST_SUITE_P(Settings, SettingsApplyRules,
                         ::testing::Values(PlanCase{"EverythingOn", [](AppSettings&) {}, 4},
                                           PlanCase{"NothingOptional",
                                                    [](AppSettings& s) {
                                                      // Turning every optional setting off must still keep
                                                      // the order rules.
                                                      s.PlaceSaved = s.Uniform = s.Bold = s.Italic =
                                                          false;
                                                      s.Maximized = 0;
                                                    },
                                                    4},
                                           PlanCase{"EmptyList", [](AppSettings&) {}, 0},
                                           PlanCase{"NotMaximizedButPlaced",
                                                    [](AppSettings& s) { s.Maximized = 0; }, 1}),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(SettingsApplyPlan, StepsCarryTheSavedValues) {
  AppSettings settings = LoadedWithEverythingOn();
  settings.SetCurrentMode(MaskMode::ScrambleInside);
  // Non-default values show that each step carries the saved number, not a default.
  settings.FontSize = 17;
  settings.FontColor = 0x123456;
  const auto steps = SettingsApplyPlan(settings, 4);
  // The lookup takes an action's first occurrence; at() fails the test if the action is missing.
  const auto step = [&steps](A action) { return steps.at(PlacesOf(steps, action).at(0)); };
  EXPECT_EQ(step(A::SelectMode),
            (SettingsApplyStep{A::SelectMode, "currentlabel", 8, MaskMode::ScrambleInside}));
  EXPECT_EQ(step(A::StoreMaskMode),
            (SettingsApplyStep{A::StoreMaskMode, "currentlabel", 8, MaskMode::ScrambleInside}));
  EXPECT_EQ(step(A::SetTrackPosition),
            (SettingsApplyStep{A::SetTrackPosition, "trackposition", 7, std::nullopt}));
  EXPECT_EQ(step(A::SetFontSize),
            (SettingsApplyStep{A::SetFontSize, "fontsize", 17, std::nullopt}));
  EXPECT_EQ(step(A::SetFontColor),
            (SettingsApplyStep{A::SetFontColor, "fontcolor", 0x123456, std::nullopt}));
  EXPECT_EQ(step(A::SelectItem), (SettingsApplyStep{A::SelectItem, "item", 2, std::nullopt}));
}

TEST(SettingsApplyPlan, FreshOrAppliedSettingsHaveNothingToApply) {
  AppSettings settings = LoadedWithEverythingOn();
  // A Loaded state is the only one of the three that produces steps.
  settings.ApplyState = SettingsApplyState::Fresh;
  EXPECT_TRUE(SettingsApplyPlan(settings, 3).empty());
  settings.ApplyState = SettingsApplyState::Applied;
  EXPECT_TRUE(SettingsApplyPlan(settings, 3).empty());
}

struct SkipCase {
  const char* Name;
  std::function<void(AppSettings&)> Change;
  std::int32_t ListCount;
  // Missing lists the actions the change must remove from the baseline plan.
  std::vector<A> Missing;
};

class SettingsApplySkips : public ::testing::TestWithParam<SkipCase> {};

TEST_P(SettingsApplySkips, LeavesOutOnlyTheStepsThatWouldChangeNothing) {
  const auto& c = GetParam();
  AppSettings settings = LoadedWithEverythingOn();
  c.Change(settings);
  // The expected plan is the baseline's plan for 4 items with only the Missing actions erased, so
  // every other step must keep its relative order.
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
  // With four items the valid indices are 0 to 3, so 4 lies outside the list.
  settings.Item = 4;
  const auto steps = SettingsApplyPlan(settings, 4);
  const auto select = std::find_if(steps.begin(), steps.end(),
                                   [](const auto& step) { return step.Action == A::SelectItem; });
  ASSERT_NE(select, steps.end());
  // The out-of-range item falls back to index 0, the first title.
  EXPECT_EQ(select->Value, 0);
}

}  // namespace
}  // namespace versetta
