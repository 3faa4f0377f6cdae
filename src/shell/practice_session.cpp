/*
 * Runs the practice window from start to close. It opens the data folder through StartUp, loads
 * the chosen text, applies saved settings at the window's first show, renders the engine's rows
 * into the view, and saves the settings when the window closes. An application-wide event filter
 * catches the first Show, every key aimed at the window and pointer moves, and turns keys into
 * commands on the mode, amount, font and options. Render is the one path from an engine render to
 * the view and refreshes the track bar, scroll bar, gutter and caption. render_suspended_ holds
 * renders back during ShowStep, and quick reveal parks the masked rows in saved_lines_ until Space
 * is released.
 */
#include "shell/practice_session.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QSvgRenderer>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <utility>

#include "shell/main_window.h"
#include "settings/settings_apply_plan.h"
#include "collation/title_collation.h"
#include "storage/storage_error.h"
#include "view/line_number_gutter.h"
#include "view/practice_view.h"
#include "view/reveal_box.h"
#include "view/scroll_bar.h"
#include "view/sync_scroll_bar.h"

namespace versetta {
namespace {

// The side length, in pixels, of the square tile each scheme picture is drawn onto.
constexpr int kPictureTile = 128;

// A colour code: 0x00BBGGRR, or 0xFF0000nn for system colour nn.
QColor ColorFromCode(std::int32_t code) {
  // For example, 0x00336699 has a top byte of 0 and gives red 0x99, green 0x66 and blue 0x33. A
  // top byte of 0xFF instead picks a palette role from the low byte.
  const auto value = static_cast<std::uint32_t>(code);
  if ((value >> 24) == 0xFF) {
    const QPalette palette = QApplication::palette();
    // A low byte of 5 maps to the palette's Base role and 8 maps to Text; any other system number
    // falls back to Window.
    switch (value & 0xFF) {
      case 5:
        return palette.color(QPalette::Base);  // the window colour behind text
      case 8:
        return palette.color(QPalette::Text);
      default:
        return palette.color(QPalette::Window);
    }
  }
  return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The colour schemes' pictures: entry 0 is "Text2", entry 1 "Text1".
QPixmap SchemePicture(int index) {
  // Index 0 picks text2.svg, and every other index picks text1.svg.
  const QString file =
      index == 0 ? QStringLiteral(":/pictures/text2.svg") : QStringLiteral(":/pictures/text1.svg");
  QSvgRenderer renderer(file);
  QPixmap tile(kPictureTile, kPictureTile);
  // Cleared to transparent, so the parts the drawing leaves unpainted stay see-through over the
  // view's background.
  tile.fill(Qt::transparent);
  QPainter painter(&tile);
  // QSvgRenderer scales the drawing to fill the painter's whole tile.
  renderer.render(&painter);
  return tile;
}

QString ToQString(const std::u16string& text) { return QString::fromStdU16String(text); }

}  // namespace

// files_ is built in the initializer list, so the data folder is opened before any signal is
// connected.
PracticeSession::PracticeSession(TForm1& window, const std::filesystem::path& data_location)
    : QObject(&window),
      window_(window),
      view_(*window.View()),
      files_(StartUp(data_location, MakeTitleCollation())) {
  setObjectName(QStringLiteral("PracticeSession"));
  // The caption stays empty until the first render fills it.
  window_.WordCountLabel()->clear();
  // Applies the default background picture index now; saved settings may replace it in ShowStep.
  SetBackgroundPicture(background_image_index_);
  ConnectWindow();
  ConnectView();
  // The first rebuild sets the gutter's visibility from line_numbers_ before any text is shown.
  RebuildGutter();
  // One filter on the application sees the window's first show, every key in the
  // window whatever has focus, and the pointer's moves everywhere.
  qApp->installEventFilter(this);
}

PracticeSession::~PracticeSession() = default;

void PracticeSession::ConnectWindow() {
  // The window reports the mode as an int, which is cast straight to MaskMode; each change draws a
  // new selection.
  connect(&window_, &TForm1::ModeSelected, this, [this](int mode) {
    engine_.SetMode(static_cast<MaskMode>(mode));
    Render(true);
  });
  connect(&window_, &TForm1::SpreadEvenlyToggled, this, [this](bool on) {
    engine_.SetSpreadEvenly(on);
    Render(true);
  });
  // The track bar's own valueChanged drives the amount. ShowAmount blocks this signal when it
  // moves the bar itself.
  connect(window_.AmountTrackBar(), &QSlider::valueChanged, this,
          &PracticeSession::OnAmountChanged);
  connect(&window_, &TForm1::FontUpPressed, this, [this] { ChangeFontSize(+1); });
  connect(&window_, &TForm1::FontDownPressed, this, [this] { ChangeFontSize(-1); });
  connect(&window_, &TForm1::QuickRevealPressed, this, &PracticeSession::StartQuickReveal);
  connect(&window_, &TForm1::QuickRevealReleased, this, &PracticeSession::EndQuickReveal);
  connect(&window_, &TForm1::SurfacePointerMoved, &view_, &PracticeView::HideReveal);
  // Showing or hiding the toolbar changes the view's height, so the scroll bar's range is synced
  // again.
  connect(&window_, &TForm1::ToolbarToggled, this,
          [this] { SyncScrollBar(view_, *window_.MainScrollBar()); });
  // Settings are saved once, as the window closes.
  connect(&window_, &TForm1::Closing, this, &PracticeSession::SaveSettings);
}

void PracticeSession::ConnectView() {
  ScrollBar& bar = *window_.MainScrollBar();
  LinkScrollBar(view_, bar);
  // A scroll moves the visible line numbers, so the gutter is rebuilt before the bar follows.
  connect(&view_, &PracticeView::Scrolled, this, [this, &bar] {
    RebuildGutter();
    FollowView(view_, bar);
  });
  connect(&view_, &PracticeView::Resized, this, [this] {
    // Resizes are ignored until ShowStep sets view_ready_, and also while Render swaps lines.
    if (!view_ready_) return;
    Rewrap();
    Render(false);
  });
  connect(&view_, &PracticeView::PointerMoved, this, &PracticeSession::OnPointerMoved);
  connect(&view_, &PracticeView::PointerPressed, this,
          [this](QPoint, int row, int text_x, Qt::MouseButton) {
            if (show_on_click_) RevealAt(row, text_x);
          });
  connect(&view_, &PracticeView::PointerReleased, &view_, &PracticeView::HideReveal);
  connect(&view_, &PracticeView::PointerLeft, &view_, &PracticeView::HideReveal);
}

// --- Start-up, settings and close -------------------------------------------------

// Lays the frame and the text area out now rather than at the next event, so a
// re-wrap that follows sees the view's real width.
void PracticeSession::SettleLayout() {
  window_.LayoutPass();
  window_.TextArea()->layout()->activate();
}

void PracticeSession::ShowStep() {
  // Renders are held back so that the text load and each settings step cost no render until the
  // settings are in place.
  render_suspended_ = true;
  // The window's real size is laid out before the first text is wrapped.
  SettleLayout();
  // Runs only while view_ready_ is still false and the collection has entries. The entry at
  // position 1 is loaded as a default that saved settings may replace.
  if (!view_ready_ && files_.Collection.EntryCount() > 0) {
    files_.Collection.MoveTo(1);
    LoadSelectedText();
  }
  view_ready_ = true;
  // Settings are applied only when they were loaded and not yet applied; ApplySettings marks them
  // Applied.
  const bool apply = files_.Settings.ApplyState == SettingsApplyState::Loaded;
  if (apply) ApplySettings();
  render_suspended_ = false;
  // Without saved settings nothing has rendered yet: show the text as it will be
  // practised, caption included, from the first moment.
  if (!apply) Render(true);
  // A message about damaged files waits until the text is on screen.
  TellDamage();
}

void PracticeSession::ApplySettings() {
  // The plan is made only for settings still waiting to be applied, so take it
  // before marking them applied.
  const std::vector<SettingsApplyStep> plan =
      SettingsApplyPlan(files_.Settings, files_.Collection.EntryCount());
  files_.Settings.ApplyState = SettingsApplyState::Applied;
  // Changes to the window's place are gathered in this rectangle and applied together, so the
  // window moves and resizes once.
  QRect place = window_.geometry();
  bool place_changed = false;
  // The saved place is set before the text is wrapped for the view's width.
  const auto apply_place = [&] {
    if (!place_changed) return;
    window_.setGeometry(place);
    // The saved coordinates may lie off every current screen, so the window is pulled back onto
    // one.
    BringOntoScreen();
    place_changed = false;
  };
  // Steps run in the plan's order. A LoadSelectedText step applies any pending place first, and
  // the final apply_place catches a place set after it.
  for (const SettingsApplyStep& step : plan) {
    const std::int32_t v = step.Value;
    switch (step.Action) {
      case SettingsApplyAction::ShowToolbar:
        window_.SetToolbarShown(v != 0);
        break;
      case SettingsApplyAction::SetHints:
        hints_ = v != 0;
        break;
      case SettingsApplyAction::SwitchSpreadEvenlyOn:
        window_.SetSpreadEvenly(true);
        engine_.SetSpreadEvenly(true);
        break;
      case SettingsApplyAction::StoreMaskMode:
        engine_.SetMode(static_cast<MaskMode>(v));
        break;
      case SettingsApplyAction::SetTrackMax:
        engine_.SetAmountMaximum(v);
        // The track bar follows the new maximum at once.
        ShowAmount();
        break;
      case SettingsApplyAction::SetLeft:
        place.moveLeft(v);
        place_changed = true;
        break;
      case SettingsApplyAction::SetTop:
        place.moveTop(v);
        place_changed = true;
        break;
      case SettingsApplyAction::SetWidth:
        place.setWidth(v);
        place_changed = true;
        break;
      case SettingsApplyAction::SetHeight:
        place.setHeight(v);
        place_changed = true;
        break;
      case SettingsApplyAction::SetBackgroundPicture:
        SetBackgroundPicture(v);
        break;
      case SettingsApplyAction::SetFontColor:
        font_color_ = v;
        view_.SetTextColor(ColorFromCode(v));
        break;
      case SettingsApplyAction::SetBackgroundColor:
        background_color_ = v;
        view_.SetBackgroundColor(ColorFromCode(v));
        break;
      case SettingsApplyAction::SetShowLine:
        show_line_ = v != 0;
        break;
      case SettingsApplyAction::SetLineNumbers:
        line_numbers_ = v != 0;
        window_.Gutter()->setVisible(line_numbers_);
        break;
      case SettingsApplyAction::SetShowOnClick:
        show_on_click_ = v != 0;
        break;
      case SettingsApplyAction::AddBold:
        view_.SetBold(true);
        break;
      case SettingsApplyAction::AddItalic:
        view_.SetItalic(true);
        break;
      case SettingsApplyAction::SetFontSize:
        view_.SetFontSize(v);
        break;
      case SettingsApplyAction::SelectItem:
        // The saved item counts from 0 and collection positions count from 1, which matches the
        // subtraction in CollectSettings.
        files_.Collection.MoveTo(v + 1);
        break;
      case SettingsApplyAction::LoadSelectedText:
        apply_place();
        // The frame is laid out at its final size before the text is wrapped.
        SettleLayout();
        LoadSelectedText();
        break;
      case SettingsApplyAction::Maximize:
        // Full screen is only entered here, never left, so a window already in full screen stays
        // that way. The text is then re-wrapped for the new width.
        if (!window_.IsFullScreen()) window_.ToggleFullScreen();
        SettleLayout();
        Rewrap();
        break;
      case SettingsApplyAction::MarkOptions:
        break;  // The options panel reads the options when it opens.
      case SettingsApplyAction::SelectMode:
        // Renders are let through from here on, so a render that the window's mode selection sets
        // off is not dropped.
        render_suspended_ = false;
        window_.SelectMode(v);
        break;
      case SettingsApplyAction::SetTrackPosition:
        // When the value differs, the slider's valueChanged reaches OnAmountChanged, which renders
        // if the engine's held position changed.
        window_.AmountTrackBar()->setValue(v);
        break;
    }
  }
  apply_place();
}

void PracticeSession::BringOntoScreen() {
  const QRect place = window_.geometry();
  const QList<QScreen*> screens = QGuiApplication::screens();
  // With no screens reported there is nothing to fit the window to.
  if (screens.isEmpty()) return;
  QScreen* nearest = screens.front();
  int best = INT_MAX;
  // Returns at the first screen that shows at least 100 by 50 pixels of the window. Otherwise it
  // remembers the screen whose centre is nearest by Manhattan distance.
  for (QScreen* screen : screens) {
    const QRect area = screen->availableGeometry();
    if (area.intersects(place)) {
      const QRect shared = area.intersected(place);
      // Enough of the window to grab and move it is on this screen.
      if (shared.width() >= 100 && shared.height() >= 50) return;
    }
    const QPoint centre = area.center() - place.center();
    const int distance = centre.manhattanLength();
    if (distance < best) {
      best = distance;
      nearest = screen;
    }
  }
  const QRect area = nearest->availableGeometry();
  QRect moved = place;
  // The size shrinks to fit the screen's available area, but never below the window's minimum
  // size.
  moved.setSize(place.size().boundedTo(area.size()).expandedTo(window_.minimumSize()));
  // For example, an 800-wide window with its left edge at -900 on an area from 0 to 1919 is
  // clamped between 0 and 1919 - 800 + 1 = 1120, so it lands at 0.
  moved.moveLeft(std::clamp(place.left(), area.left(), area.right() - moved.width() + 1));
  moved.moveTop(std::clamp(place.top(), area.top(), area.bottom() - moved.height() + 1));
  window_.setGeometry(moved);
}

AppSettings PracticeSession::CollectSettings() const {
  // Starts from the loaded settings, so fields this session does not track keep their saved
  // values.
  AppSettings settings = files_.Settings;
  // The place comes from NormalGeometry, while full screen is stored separately in Maximized.
  const QRect place = window_.NormalGeometry();
  settings.Left = place.left();
  settings.Top = place.top();
  settings.Width = place.width();
  settings.Height = place.height();
  settings.FontSize = view_.FontSize();
  settings.Maximized = window_.IsFullScreen() ? 1 : 0;
  // Collection positions count from 1 and the saved item counts from 0; the max keeps it at 0 or
  // above.
  settings.Item = std::max(0, files_.Collection.CurrentPosition() - 1);
  settings.Bold = view_.Bold();
  settings.Italic = view_.Italic();
  settings.LineNumbers = line_numbers_;
  settings.ShowLine = show_line_;
  settings.ShowOnClick = show_on_click_;
  settings.FontColor = font_color_;
  settings.BackgroundColor = background_color_;
  settings.BackgroundImageIndex = background_image_index_;
  settings.CurrentLabel = static_cast<std::int32_t>(engine_.Mode());
  settings.Uniform = engine_.SpreadEvenly();
  settings.TrackPosition = engine_.GetAmount().Position();
  settings.TrackMax = engine_.GetAmount().Maximum();
  settings.Toolbar = window_.IsToolbarShown();
  settings.Hints = hints_;
  return settings;
}

void PracticeSession::SaveSettings() {
  files_.Settings = CollectSettings();
  // Whether the window is in its ordinary state is passed to Save along with the path.
  const bool normal = !window_.IsFullScreen() && !window_.isMinimized();
  // Only StorageError is caught here, and its message goes to stderr.
  try {
    files_.Settings.Save(files_.Folder.SettingsFilePath(), normal);
  } catch (const StorageError& error) {
    // The window is going away: there is no one left to tell but the terminal.
    std::fprintf(stderr, "Versetta: the settings could not be saved: %s\n", error.what());
  }
}

void PracticeSession::TellDamage() {
  const std::string message = files_.Report.UserMessage();
  if (message.empty()) return;
  // After the window shows, so the message sits over it.
  QTimer::singleShot(0, &window_, [this, message] {
    QMessageBox::information(&window_, QStringLiteral("Versetta"), QString::fromStdString(message));
  });
}

// --- The render path ----------------------------------------------------------------

void PracticeSession::LoadSelectedText() {
  // An empty collection leaves the current text and view unchanged.
  if (files_.Collection.EntryCount() == 0) return;
  TextEntry entry = files_.Collection.EntryAt();
  LoadText(entry.Title, std::move(entry.Body));
}

void PracticeSession::LoadText(const std::u16string& title, std::u16string body) {
  window_.TitleLabel()->setText(ToQString(title));
  engine_.SetText(std::move(body));
  view_.SetFirstVisibleLine(0);
  Rewrap();
  Render(true);
}

void PracticeSession::Rewrap() {
  view_.RewrapStarted();
  engine_.Rewrap(view_.MakeWidthFunction(), view_.ClientTextWidth());
  // Unlike Render, the wrap runs even while suspended. The view then shows unmasked lines, so it
  // has rows of the right width before the first render.
  if (render_suspended_) {
    // Not rendered yet: the view shows the plain display lines meanwhile.
    view_.SetLines(engine_.UnmaskedLines());
  }
}

void PracticeSession::Render(bool reselect) {
  if (render_suspended_) return;
  // While this is false, the Resized handler ignores resizes caused by the line swap.
  view_ready_ = false;
  const int first_line = view_.FirstVisibleLine();
  view_.BeginUpdate();
  RenderResult shown = engine_.Render(reselect);
  if (quick_reveal_active_) {
    // Keep showing everything; the new masked text comes back when Space is let go.
    saved_lines_ = std::move(shown.lines);
    view_.SetLines(engine_.UnmaskedLines());
  } else {
    // The view hands back the rows it replaced, and the engine takes them for reuse.
    engine_.RecycleLines(view_.SetLines(std::move(shown.lines)));
  }
  view_ready_ = true;
  view_.SetFirstVisibleLine(first_line);
  view_.EndUpdate();
  // The engine's range or position may have moved during this render, so the track bar is
  // refreshed only when one of them did.
  if (shown.amount_changed || shown.amount_range_changed) ShowAmount();
  ScrollBar& bar = *window_.MainScrollBar();
  SyncScrollBar(view_, bar);
  FollowView(view_, bar);
  RebuildGutter();
  // Focus goes to the view only when the window is active, so a render in an inactive window does
  // not move focus.
  if (window_.isActiveWindow()) view_.setFocus();
  window_.WordCountLabel()->setText(
      ToQString(quick_reveal_active_ ? engine_.QuickRevealLabel() : shown.word_count_label));
}

void PracticeSession::ShowAmount() {
  // The track bar follows the engine's range without reporting a change of its own.
  QSlider& slider = *window_.AmountTrackBar();
  // Blocking stops setRange and setValue from emitting valueChanged, which would re-enter
  // OnAmountChanged and render again.
  const QSignalBlocker quiet(slider);
  const Amount& amount = engine_.GetAmount();
  slider.setRange(amount.Minimum(), amount.Maximum());
  slider.setValue(amount.Position());
}

void PracticeSession::OnAmountChanged(int position) {
  // engine_.SetAmount returns whether the held position changed; only then is a new selection
  // drawn. The bar is always reset to what the engine kept.
  if (engine_.SetAmount(position)) Render(true);
  ShowAmount();
}

// --- Commands -----------------------------------------------------------------------

void PracticeSession::SelectMode(int mode) {
  // Modes run from 1 to 8 and wrap at both ends. Up from mode 1 asks for 0, which becomes 8; Down
  // from 8 asks for 9, which becomes 1.
  if (mode < 1) mode = 8;
  if (mode > 8) mode = 1;
  window_.SelectMode(mode);
}

std::size_t PracticeSession::TopWord() const {
  std::size_t words = 0;
  const auto top = static_cast<std::size_t>(view_.FirstVisibleLine());
  // The tokens of the rows above the top row, plus one, give the number (counted from 1) of the
  // first word on top.
  for (std::size_t row = 0; row < top; ++row) words += engine_.TokenCount(row);
  return words + 1;
}

void PracticeSession::ChangeFontSize(int step) {
  const std::size_t top_word = TopWord();
  const int current = view_.FontSize();
  // A zero step resets the size to kFontSizeReset. A positive or negative step moves the size by
  // one point, unless that would pass kFontSizeMax or kFontSizeMin, in which case the size stays
  // the same.
  int size = kFontSizeReset;
  if (step > 0) size = current + 1 > kFontSizeMax ? current : current + 1;
  if (step < 0) size = current - 1 < kFontSizeMin ? current : current - 1;
  view_.SetFontSize(size);
  Rewrap();
  Render(false);
  // Bring the word that was first on the top row back to the top.
  const auto rows = static_cast<std::size_t>(view_.DisplayLineCount());
  std::size_t words = 0;
  std::size_t row = 0;
  // Walks the new wrap until the running token total reaches the saved word. If the total never
  // reaches it, row ends at the row count.
  for (; row < rows; ++row) {
    words += engine_.TokenCount(row);
    if (words >= top_word) break;
  }
  view_.SetFirstVisibleLine(static_cast<int>(row));
}

void PracticeSession::SetLineNumbers(bool on) {
  line_numbers_ = on;
  window_.Gutter()->setVisible(on);
  SettleLayout();  // the view takes the freed width before the re-wrap
  Rewrap();
  Render(false);
}

void PracticeSession::SetShowLine(bool on) {
  show_line_ = on;
  Render(false);
}

void PracticeSession::SetShowOnClick(bool on) {
  show_on_click_ = on;
  // A reveal box left over from hovering or clicking is hidden, because the rule has changed.
  view_.HideReveal();
  Render(false);
}

void PracticeSession::StartQuickReveal() {
  if (quick_reveal_active_) return;  // a held Space repeats its press
  quick_reveal_active_ = true;
  // The top line is kept across the swap, so the reader stays in place.
  const int first_line = view_.FirstVisibleLine();
  view_.BeginUpdate();
  // The masked rows on show are kept, so EndQuickReveal can put them back without a render.
  saved_lines_ = view_.Lines();
  view_.SetLines(engine_.UnmaskedLines());
  view_.SetFirstVisibleLine(first_line);
  view_.EndUpdate();
  window_.WordCountLabel()->setText(ToQString(engine_.QuickRevealLabel()));
}

void PracticeSession::EndQuickReveal() {
  if (!quick_reveal_active_) return;
  quick_reveal_active_ = false;
  const int first_line = view_.FirstVisibleLine();
  view_.BeginUpdate();
  view_.SetLines(std::move(saved_lines_));
  // saved_lines_ is cleared after the move, so it is known to be empty until the next reveal.
  saved_lines_.clear();
  view_.SetFirstVisibleLine(first_line);
  view_.EndUpdate();
  // The caption goes back to the engine's current word count.
  window_.WordCountLabel()->setText(ToQString(engine_.WordCountLabel()));
}

// --- Reveal and gutter --------------------------------------------------------------

void PracticeSession::OnPointerMoved(QPoint pos, int row, int text_x) {
  RebuildGutter();
  // Processing stops here for a repeated position, or when hover reveal is off because click
  // reveal is on. last_pointer_ changes only after a reveal was tried.
  if (pos == last_pointer_ || show_on_click_) return;
  RevealAt(row, text_x);
  last_pointer_ = pos;
}

void PracticeSession::RevealAt(int row, int text_x) {
  // Negative rows and points left of the margin hit no word.
  if (row < 0 || text_x + PracticeView::kMargin < 0) return;
  const WordHit hit = engine_.WordAt(static_cast<std::size_t>(row), text_x, show_line_);
  if (hit.found) {
    view_.ShowReveal(row, hit.left, ToQString(hit.text));
  } else {
    view_.HideReveal();
  }
}

void PracticeSession::RebuildGutter() {
  LineNumberGutter& gutter = *window_.Gutter();
  // Visibility follows line_numbers_ on every rebuild, and the numbers are rebuilt only while
  // shown.
  gutter.setVisible(line_numbers_);
  if (line_numbers_) gutter.Rebuild(view_);
}

void PracticeSession::SetBackgroundPicture(int index) {
  background_image_index_ = index;
  // Any non-negative index draws a picture and a negative one clears it. The picture is rendered
  // anew on every call.
  if (index >= 0) {
    view_.SetBackgroundPicture(SchemePicture(index));
  } else {
    view_.ClearBackgroundPicture();
  }
}

// --- Keys -----------------------------------------------------------------------------

bool PracticeSession::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
      // The window's first Show starts ShowStep once; the flag keeps later shows from running it
      // again.
      if (watched == &window_ && !shown_once_) {
        shown_once_ = true;
        ShowStep();
      }
      break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* widget = qobject_cast<QWidget*>(watched);
      // Keys aimed at widgets of other windows, or at objects that are not widgets, pass through
      // untouched.
      if (widget == nullptr || widget->window() != &window_) break;
      auto* key = static_cast<QKeyEvent*>(event);
      // The handler's result is returned directly, so a key it takes as a command stops here.
      return event->type() == QEvent::KeyPress ? HandleKeyPress(key) : HandleKeyRelease(key);
    }
    case QEvent::MouseMove: {
      // The pointer over any other part of the program hides the reveal box.
      auto* widget = qobject_cast<QWidget*>(watched);
      // The view, its reveal box, separate top-level windows and widgets of other windows are all
      // exempt.
      if (widget != nullptr && widget != &view_ && widget != window_.Reveal() &&
          widget->isWindow() == false && widget->window() == &window_) {
        view_.HideReveal();
      }
      break;
    }
    default:
      break;
  }
  // Everything not handled above goes to the base filter, which lets the event through.
  return QObject::eventFilter(watched, event);
}

// Keys are commands whatever the modifiers; the keypad's + - * are told apart from
// the main keyboard's, which are no commands. A key that is a command is used up, so
// the focused control does not act on it a second time.
bool PracticeSession::HandleKeyPress(QKeyEvent* event) {
  // Read once for the three font keys. On the main keyboard those keys return false and are left
  // to the focused control.
  const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
  // The current mode number, which the toggle pairs below switch between and the arrow keys step
  // from.
  const int mode = static_cast<int>(engine_.Mode());
  QSlider& amount = *window_.AmountTrackBar();
  switch (event->key()) {
    case Qt::Key_F11:
      window_.ToggleFullScreen();
      return true;
    case Qt::Key_C:
      SelectMode(5);
      return true;
    case Qt::Key_A:
      SelectMode(1);
      return true;
    case Qt::Key_B:
      SelectMode(6);
      return true;
    case Qt::Key_L:
      SelectMode(4);
      return true;
    case Qt::Key_E:
      window_.ToggleSpreadEvenly();
      return true;
    case Qt::Key_N:
      SetLineNumbers(!line_numbers_);
      return true;
    case Qt::Key_W:
      SetShowLine(!show_line_);
      return true;
    case Qt::Key_H:
      SetShowOnClick(!show_on_click_);
      return true;
    case Qt::Key_S:
      // S alternates between modes 7 and 8, and from any other mode goes to 7. F does the same
      // with 2 and 3.
      SelectMode(mode == 7 ? 8 : 7);
      return true;
    case Qt::Key_F:
      SelectMode(mode == 2 ? 3 : 2);
      return true;
    case Qt::Key_Right:
      // The slider clamps the value to its range, and its valueChanged carries the change to
      // OnAmountChanged.
      amount.setValue(amount.value() + 1);
      return true;
    case Qt::Key_Left:
      amount.setValue(amount.value() - 1);
      return true;
    case Qt::Key_Up:
      // Up and Down step the mode, wrapping through SelectMode's 1-to-8 range.
      SelectMode(mode - 1);
      return true;
    case Qt::Key_Down:
      SelectMode(mode + 1);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      window_.ToggleToolbar();
      return true;
    case Qt::Key_Space:
      StartQuickReveal();
      return true;
    case Qt::Key_Plus:
      if (!keypad) return false;
      ChangeFontSize(+1);
      return true;
    case Qt::Key_Minus:
      if (!keypad) return false;
      ChangeFontSize(-1);
      return true;
    case Qt::Key_Asterisk:
      if (!keypad) return false;
      // Keypad * passes 0, which resets the font size.
      ChangeFontSize(0);
      return true;
    default:
      // Keys not listed return false and reach the focused control.
      return false;
  }
}

bool PracticeSession::HandleKeyRelease(QKeyEvent* event) {
  if (event->key() != Qt::Key_Space) return false;
  // Auto-repeated releases of a held Space are ignored, so the reveal lasts until the real
  // release. Every Space release is taken either way.
  if (!event->isAutoRepeat()) EndQuickReveal();
  return true;
}

}  // namespace versetta
