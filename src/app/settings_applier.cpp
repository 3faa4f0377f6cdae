#include "app/settings_applier.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdint>

#include "collection/text_collection.h"
#include "practice/frame_layout.h"
#include "practice/practice_controller.h"
#include "practice/practice_window.h"
#include "settings/settings_apply_plan.h"
#include "storage/storage_error.h"
#include "view/practice_view.h"
#include "widgets/window_system.h"

namespace versetta {

SettingsApplier::SettingsApplier(PracticeWindow& window, PracticeController& practice,
                                 TextCollection& collection)
    : window_(window), practice_(practice), collection_(collection) {}

std::vector<QRect> SettingsApplier::WorkAreas() {
  std::vector<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) {
    areas.push_back(screen->availableGeometry());
  }
  return areas;
}

QPoint SettingsApplier::CentredPlace(const QRect& area, const QSize& size) {
  return area.center() - QRect(QPoint(), size).center();
}

void SettingsApplier::Apply(AppSettings& settings,
                            const std::function<void()>& load_selected_text) {
  // The plan is made only for settings still waiting to be applied, so take it
  // before marking them applied.
  const std::vector<SettingsApplyStep> plan = SettingsApplyPlan(settings, collection_.EntryCount());
  settings.ApplyState = SettingsApplyState::Applied;

  // The saved place is gathered a value at a time and set, fitted onto the
  // screens, before the text is wrapped for the view's width.
  const QRect now = window_.geometry();
  std::int64_t left = now.left(), top = now.top(), width = now.width(), height = now.height();
  bool place_changed = false;
  const auto apply_place = [&] {
    if (!place_changed) return;
    const QRect fitted =
        FrameLayout::FitOnScreens(left, top, width, height, WorkAreas(), window_.minimumSize());
    // A Wayland compositor places the window itself: only its size is the program's.
    if (OnWayland()) {
      window_.resize(fitted.size());
    } else {
      window_.setGeometry(fitted);
    }
    place_changed = false;
  };
  for (const SettingsApplyStep& step : plan) {
    const std::int32_t v = step.Value;
    switch (step.Action) {
      case SettingsApplyAction::ShowToolbar:
        window_.SetToolbarShown(v != 0);
        break;
      case SettingsApplyAction::SetHints:
        practice_.SetOption(DisplayOption::Hints, v != 0);
        break;
      case SettingsApplyAction::SwitchSpreadEvenlyOn:
        practice_.SwitchSpreadEvenlyOn();
        break;
      case SettingsApplyAction::StoreMaskMode:
        if (step.Mode) practice_.StoreMode(*step.Mode);
        break;
      case SettingsApplyAction::SetTrackMax:
        practice_.SetAmountMaximum(v);
        break;
      case SettingsApplyAction::SetLeft:
        left = v;
        place_changed = true;
        break;
      case SettingsApplyAction::SetTop:
        top = v;
        place_changed = true;
        break;
      case SettingsApplyAction::SetWidth:
        width = v;
        place_changed = true;
        break;
      case SettingsApplyAction::SetHeight:
        height = v;
        place_changed = true;
        break;
      case SettingsApplyAction::SetBackgroundPicture:
        practice_.SetBackgroundPicture(v);
        break;
      case SettingsApplyAction::SetFontColor:
        practice_.SetFontColor(v);
        break;
      case SettingsApplyAction::SetBackgroundColor:
        practice_.SetBackgroundColor(v);
        break;
      case SettingsApplyAction::SetShowLine:
        practice_.SetOption(DisplayOption::ShowLine, v != 0);
        break;
      case SettingsApplyAction::SetLineNumbers:
        practice_.SetOption(DisplayOption::LineNumbers, v != 0);
        break;
      case SettingsApplyAction::SetShowOnClick:
        practice_.SetOption(DisplayOption::ShowOnClick, v != 0);
        break;
      case SettingsApplyAction::AddBold:
        practice_.SetOption(DisplayOption::Bold, true);
        break;
      case SettingsApplyAction::AddItalic:
        practice_.SetOption(DisplayOption::Italic, true);
        break;
      case SettingsApplyAction::SetFontSize:
        practice_.SetFontSize(v);
        break;
      case SettingsApplyAction::SelectItem:
        collection_.MoveTo(v + 1);
        break;
      case SettingsApplyAction::LoadSelectedText:
        apply_place();
        practice_.SettleLayout();
        load_selected_text();
        break;
      case SettingsApplyAction::Maximize:
        if (!window_.IsFullScreen()) window_.ToggleFullScreen();
        practice_.SettleLayout();
        practice_.Rewrap();
        break;
      case SettingsApplyAction::MarkOptions:
        break;  // The options panel follows the options as they change.
      case SettingsApplyAction::SelectMode:
        practice_.SetRenderSuspended(false);
        if (step.Mode) practice_.SelectMode(*step.Mode);
        break;
      case SettingsApplyAction::SetTrackPosition:
        practice_.SetAmount(v);
        break;
    }
  }
  apply_place();
}

AppSettings SettingsApplier::Collect(const AppSettings& saved) const {
  AppSettings settings = saved;
  const PracticeView& view = *window_.View();
  const PracticeEngine& engine = practice_.Engine();
  const DisplayOptions& options = practice_.Options();
  const QRect place = window_.NormalGeometry();
  // Where the compositor placed the window is never told on Wayland: the saved
  // place stays as it was rather than become a false one. With none saved yet, the
  // place a first start gives is written, or a later start under X11 would take the
  // designed zeros for a place and open in the corner.
  if (!OnWayland()) {
    settings.Left = place.left();
    settings.Top = place.top();
  } else if (!saved.PlaceSaved) {
    const QPoint centred = CentredPlace(window_.screen()->availableGeometry(), place.size());
    settings.Left = centred.x();
    settings.Top = centred.y();
  }
  settings.Width = place.width();
  settings.Height = place.height();
  settings.FontSize = view.FontSize();
  settings.Maximized = window_.IsFullScreen() ? 1 : 0;
  // The text on screen, by its place in texts.dat as stored: a sort alone writes nothing.
  settings.Item = std::max(0, collection_.StoredPosition(collection_.ShownPosition()) - 1);
  settings.Bold = practice_.OptionOn(DisplayOption::Bold);
  settings.Italic = practice_.OptionOn(DisplayOption::Italic);
  settings.LineNumbers = options.LineNumbers;
  settings.ShowLine = options.ShowLine;
  settings.ShowOnClick = options.ShowOnClick;
  settings.FontColor = options.FontColor;
  settings.BackgroundColor = options.BackgroundColor;
  settings.BackgroundImageIndex = options.BackgroundImageIndex;
  settings.CurrentLabel = static_cast<std::int32_t>(engine.Mode());
  settings.Uniform = engine.SpreadEvenly();
  settings.TrackPosition = engine.GetAmount().Position();
  settings.TrackMax = engine.GetAmount().Maximum();
  settings.Toolbar = window_.IsToolbarShown();
  settings.Hints = options.Hints;
  return settings;
}

std::string SettingsApplier::Save(AppSettings& settings, const std::filesystem::path& path) const {
  settings = Collect(settings);
  const bool normal = !window_.IsFullScreen() && !window_.isMinimized();
  try {
    settings.Save(path, normal);
  } catch (const StorageError& error) {
    return error.what();
  }
  return {};
}

}  // namespace versetta
