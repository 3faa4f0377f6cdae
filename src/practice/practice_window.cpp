/*
 * Builds a frameless main window and draws its own rounded frame. The frame's background and lines
 * are painted directly on the window, while FrameLayout::ForSize places the title picture, the
 * picture buttons, the toolbar toggle, the resize grip and the text area on every resize. The text
 * area stacks the title bar, a row of gutter, practice view and scroll bar, and the toolbar.
 * Clicks and presses on these children are forwarded as this window's own signals, and every
 * status tip that reaches the window is re-emitted as HintChanged. The constructor fixes the setup
 * order: the accessibility installs come first, then the widgets, then the accessibility naming,
 * then the first layout pass.
 */
#include "practice/practice_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <QStatusTipEvent>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "practice/key_router.h"
#include "practice/picture_keys.h"
#include "practice/practice_title_bar.h"
#include "practice/practice_toolbar.h"
#include "view/accessible_practice_view.h"
#include "view/line_number_gutter.h"
#include "view/practice_view.h"
#include "view/reveal_box.h"
#include "view/scroll_bar.h"
#include "widgets/panel_look.h"
#include "widgets/picture_button.h"
#include "widgets/pressable_control.h"
#include "widgets/svg_picture.h"
#include "widgets/window_system.h"

namespace versetta {

namespace {

// Width in pixels of each frame line drawn by DrawFrameLine.
constexpr int kFrameLineWidth = 2;
// Delay in milliseconds of the single-shot timer that runs SnapToWorkArea.
constexpr int kSnapSettleMs = 150;

// Describes one frame button. When Key is empty, Hint is used as the status tip unchanged.
struct ButtonDesign {
  const char* Name;
  const char* Picture;
  const char* Hint;  // %1 is the key's name, when there is one
  std::optional<KeyCommand> Key;
  const char* Spoken;  // the short name a screen reader gives the button
};

// In the order of FrameLayout::Button.
constexpr std::array<ButtonDesign, FrameLayout::kButtonCount> kButtons{{
    {"closeButton", ":/pictures/close.svg", "Close the application", std::nullopt, "Close"},
    {"fontUpButton", ":/pictures/font_up.svg", "Increase font    [ %1 ]", KeyCommand::FontLarger,
     "Larger font"},
    {"fontDownButton", ":/pictures/font_down.svg", "Decrease font  [ %1 ]", KeyCommand::FontSmaller,
     "Smaller font"},
    {"quickRevealButton", ":/pictures/quick_reveal.svg",
     "Quickly reveal the text while the mouse is down   [%1]", KeyCommand::StartQuickReveal,
     "Reveal all"},
    {"collectionButton", ":/pictures/collection.svg", "Show available texts in collection",
     std::nullopt, "Your texts"},
    {"addTextButton", ":/pictures/add_text.svg",
     "Add new text to the collection from the clipboard", std::nullopt, "New text from clipboard"},
    {"editTextButton", ":/pictures/edit_text.svg", "Edit the current text", std::nullopt,
     "Edit text"},
    {"helpButton", ":/pictures/help.svg", "Info and keyboard shortcuts", std::nullopt, "Help"},
    {"optionsButton", ":/pictures/options.svg", "Display options", std::nullopt, "Display options"},
}};

// A frame line of the given width drawn just inside `bounds`.
void DrawFrameLine(QPainter& painter, const QRect& bounds, const QColor& colour) {
  const int w = kFrameLineWidth;
  painter.fillRect(QRect(bounds.left(), bounds.top(), bounds.width(), w), colour);
  // Each edge is a w-pixel strip inside bounds. With bounds from (0,0) and a height of 50,
  // bottom() is 49, so the bottom strip starts at 49 - 2 + 1 = 48 and covers rows 48 and 49.
  painter.fillRect(QRect(bounds.left(), bounds.bottom() - w + 1, bounds.width(), w), colour);
  painter.fillRect(QRect(bounds.left(), bounds.top(), w, bounds.height()), colour);
  painter.fillRect(QRect(bounds.right() - w + 1, bounds.top(), w, bounds.height()), colour);
}

}  // namespace

PracticeWindow::PracticeWindow(QWidget* parent) : QWidget(parent) {
  // Before any control is made: an interface made for a control is kept for its life.
  InstallControlAccessibility();
  InstallPracticeViewAccessibility();
  // SetupWindow runs first, so the Wayland translucency attribute is set before anything could
  // create the native window.
  SetupWindow();
  SetupPictures();
  SetupTextArea();
  SetupButtons();
  // Runs only after every control and its status tip exist.
  SetupAccessibility();
  // Gives the frame widgets made above their first geometry. Later passes come from resizeEvent.
  LayoutPass();
}

void PracticeWindow::SetupAccessibility() {
  NamePictureKeys(*this);
  DescribeFromHints(*this);
}

void PracticeWindow::SetupWindow() {
  // With no window-manager frame, this widget draws the frame itself in paintEvent.
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setWindowTitle("Versetta");
  setMinimumSize(FrameLayout::kMinimumSize);
  resize(FrameLayout::kDesignedSize);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::black);
  setPalette(colours);
  // paintEvent covers its whole clip with black itself, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // A Wayland compositor cuts no shape out of a window: the corners outside the
  // rounded frame are left transparent instead. Set before the native window exists.
  if (OnWayland()) setAttribute(Qt::WA_TranslucentBackground);
  setMouseTracking(true);
  snap_timer_ = new QTimer(this);
  snap_timer_->setSingleShot(true);
  snap_timer_->setInterval(kSnapSettleMs);
  connect(snap_timer_, &QTimer::timeout, this, &PracticeWindow::SnapToWorkArea);
}

void PracticeWindow::SetupPictures() {
  background_ = new QSvgRenderer(QStringLiteral(":/pictures/background.svg"), this);
  title_picture_ = new SvgPicture(QStringLiteral(":/pictures/title.svg"), this);
  title_picture_->setObjectName("titlePicture");
}

void PracticeWindow::SetupTextArea() {
  text_area_ = new QWidget(this);
  text_area_->setObjectName("textArea");
  text_area_->setAutoFillBackground(true);
  QPalette colours = text_area_->palette();
  colours.setColor(QPalette::Window, Qt::white);
  text_area_->setPalette(colours);
  // Presses inside the text area never reach the frame's move and resize.
  text_area_->setAttribute(Qt::WA_NoMousePropagation);

  // The title bar and toolbar must exist before the column layout below adds them.
  SetupTitleBar();
  SetupToolbar();

  gutter_ = new LineNumberGutter(text_area_);
  gutter_->setObjectName("lineNumberGutter");
  gutter_->setFixedWidth(LineNumberGutter::kWidth);
  view_ = new PracticeView(text_area_);
  view_->setObjectName("practiceView");
  view_->setAccessibleName("Practice text");
  scroll_bar_ = new ScrollBar(text_area_);
  scroll_bar_->setObjectName("practiceScrollBar");
  scroll_bar_->setFixedWidth(ScrollBar::kWidth);
  // A hidden bar keeps its place, so showing or hiding it never moves a line break.
  QSizePolicy bar_policy = scroll_bar_->sizePolicy();
  bar_policy.setRetainSizeWhenHidden(true);
  scroll_bar_->setSizePolicy(bar_policy);
  // Where the bar hides, the text area shows the view's background, not its own white.
  text_area_->installEventFilter(this);
  // When the bar is hidden, eventFilter paints the view's background into the bar's place. That
  // place must be repainted whenever the view's background or scroll position changes.
  const auto repaint_bar_place = [this] { text_area_->update(scroll_bar_->geometry()); };
  connect(view_, &PracticeView::BackgroundChanged, text_area_, repaint_bar_place);
  connect(view_, &PracticeView::Scrolled, text_area_, repaint_bar_place);
  reveal_box_ = new RevealBox(text_area_);
  reveal_box_->setObjectName("revealBox");
  reveal_box_->hide();
  // The reveal box is a child of the text area but in no layout, so it floats over the text
  // wherever the view places it.
  view_->SetRevealBox(reveal_box_);

  auto* middle = new QHBoxLayout;
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(0);
  middle->addWidget(gutter_);
  // Stretch 1 gives the view all the width left between the fixed-width gutter and scroll bar.
  middle->addWidget(view_, 1);
  middle->addWidget(scroll_bar_);

  auto* column = new QVBoxLayout(text_area_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(title_bar_);
  // The title bar and toolbar keep their fixed heights, and the middle row takes the rest.
  column->addLayout(middle, 1);
  column->addWidget(toolbar_);
}

void PracticeWindow::SetupTitleBar() {
  title_bar_ = new PracticeTitleBar(text_area_);
  connect(title_bar_, &PracticeTitleBar::ExportClicked, this, &PracticeWindow::ExportClicked);
  connect(title_bar_, &PracticeTitleBar::CheckClicked, this, &PracticeWindow::CheckClicked);
}

void PracticeWindow::SetupToolbar() {
  toolbar_ = new PracticeToolbar(text_area_);
  connect(toolbar_, &PracticeToolbar::ModePressed, this, &PracticeWindow::ModePressed);
  connect(toolbar_, &PracticeToolbar::SpreadEvenlyPressed, this,
          &PracticeWindow::SpreadEvenlyPressed);
  connect(toolbar_, &PracticeToolbar::AmountMoved, this, &PracticeWindow::AmountMoved);
}

void PracticeWindow::SetupButtons() {
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    const ButtonDesign& design = kButtons[i];
    auto* button = new PictureButton(design.Picture, this);
    button->setObjectName(design.Name);
    button->setStatusTip(design.Key ? HintWithKeys(design.Hint, {*design.Key})
                                    : QString::fromLatin1(design.Hint));
    button->setAccessibleName(QString::fromLatin1(design.Spoken));
    buttons_[i] = button;
  }
  const auto button = [this](FrameLayout::Button which) {
    return buttons_[static_cast<std::size_t>(which)];
  };
  // Closing goes through QWidget::close, so closeEvent runs and emits Closing.
  connect(button(FrameLayout::kClose), &PictureButton::Clicked, this, &QWidget::close);
  // The font buttons act on press rather than on click.
  connect(button(FrameLayout::kFontUp), &PictureButton::Pressed, this,
          &PracticeWindow::FontUpPressed);
  connect(button(FrameLayout::kFontDown), &PictureButton::Pressed, this,
          &PracticeWindow::FontDownPressed);
  // Quick reveal uses the press and release pair, so the reveal lasts only while the button is
  // held.
  connect(button(FrameLayout::kQuickReveal), &PictureButton::Pressed, this,
          &PracticeWindow::QuickRevealPressed);
  connect(button(FrameLayout::kQuickReveal), &PictureButton::Released, this,
          &PracticeWindow::QuickRevealReleased);
  // These five buttons share one route through RunButton.
  for (const auto which : {FrameLayout::kCollection, FrameLayout::kAddText, FrameLayout::kEditText,
                           FrameLayout::kHelp, FrameLayout::kOptions}) {
    connect(button(which), &PictureButton::Clicked, this, [this, which] { RunButton(which); });
  }

  toolbar_toggle_ = new PictureButton(QStringLiteral(":/pictures/toolbar_toggle.svg"), this);
  toolbar_toggle_->setObjectName("toolbarToggle");
  toolbar_toggle_->setAccessibleName("Show or hide the toolbar");
  toolbar_toggle_->setStatusTip(
      HintWithKeys("Show/Hide the toolbar  [%1]", {KeyCommand::ToggleToolbar}));
  connect(toolbar_toggle_, &PictureButton::Pressed, this, &PracticeWindow::ToggleToolbar);

  grip_ = new SvgPicture(QStringLiteral(":/pictures/grip.svg"), this);
  grip_->setObjectName("resizeGrip");
  grip_->setStatusTip("Drag to resize the window");
}

void PracticeWindow::SetTitle(const QString& title) { title_bar_->SetTitle(title); }

void PracticeWindow::SetReviewDue(bool due) { title_bar_->SetDueMark(due); }

void PracticeWindow::SetWordCount(const QString& caption) { title_bar_->SetWordCount(caption); }

void PracticeWindow::MarkMode(MaskMode mode) { toolbar_->MarkMode(mode); }

void PracticeWindow::MarkSpreadEvenly(bool on) { toolbar_->MarkSpreadEvenly(on); }

void PracticeWindow::ShowAmount(int minimum, int maximum, int position) {
  toolbar_->ShowAmount(minimum, maximum, position);
}

void PracticeWindow::SetLineNumbersShown(bool shown) { gutter_->setVisible(shown); }

// Maps a button to the signal it stands for. For kQuickReveal, the press and release are emitted
// one right after the other, so the reveal ends at once on this path.
void PracticeWindow::RunButton(FrameLayout::Button button) {
  switch (button) {
    case FrameLayout::kClose:
      close();
      break;
    case FrameLayout::kFontUp:
      emit FontUpPressed();
      break;
    case FrameLayout::kFontDown:
      emit FontDownPressed();
      break;
    case FrameLayout::kQuickReveal:
      emit QuickRevealPressed();
      emit QuickRevealReleased();
      break;
    case FrameLayout::kCollection:
      emit CollectionClicked();
      break;
    case FrameLayout::kAddText:
      emit AddTextClicked();
      break;
    case FrameLayout::kEditText:
      emit EditTextClicked();
      break;
    case FrameLayout::kHelp:
      emit HelpClicked();
      break;
    case FrameLayout::kOptions:
      emit OptionsClicked();
      break;
  }
}

// isHidden reports the toolbar's own hidden state even while the window itself is not shown.
// isVisible would not.
bool PracticeWindow::IsToolbarShown() const { return !toolbar_->isHidden(); }

void PracticeWindow::SetToolbarShown(bool shown) {
  // Drawing waits until the text area has its new layout, so it never flickers
  // through the in-between state.
  setUpdatesEnabled(false);
  toolbar_->setVisible(shown);
  // Forces the layout now, so the view takes its new height before painting is enabled again.
  text_area_->layout()->activate();
  setUpdatesEnabled(true);
}

void PracticeWindow::ToggleToolbar() {
  SetToolbarShown(!IsToolbarShown());
  // Reports the state after the change.
  emit ToolbarToggled(IsToolbarShown());
}

// Recomputes every frame rectangle from the current size. In full screen the window shape gets no
// rounded corners.
void PracticeWindow::LayoutPass() {
  layout_ = FrameLayout::ForSize(size());
  title_picture_->setGeometry(layout_.TitlePicture);
  toolbar_toggle_->setGeometry(layout_.ToolbarToggle);
  text_area_->setGeometry(layout_.TextArea);
  for (int i = 0; i < FrameLayout::kButtonCount; ++i) {
    buttons_[static_cast<std::size_t>(i)]->setGeometry(
        layout_.Buttons[static_cast<std::size_t>(i)]);
  }
  grip_->setGeometry(layout_.Grip);
  SetWindowShape(IsFullScreen() ? 0 : FrameLayout::kCornerSize);
  update();
}

bool PracticeWindow::event(QEvent* event) {
  // The native window may have been made or replaced at these points, so its state is watched
  // again.
  if (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show) WatchWindowState();
  // By the time the window is active the window manager has placed it; its last
  // report of the place may have come before.
  if (event->type() == QEvent::WindowActivate) TakeShownPosition();
  // Status tips of all child widgets reach the window here. Returning true stops the event going
  // further once it has been re-emitted as HintChanged.
  if (event->type() == QEvent::StatusTip) {
    emit HintChanged(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QWidget::event(event);
}

bool PracticeWindow::eventFilter(QObject* watched, QEvent* event) {
  // Only spontaneous state changes, which come from the window system rather than from the
  // application, are taken as reported.
  if (watched == windowHandle() && event->type() == QEvent::WindowStateChange &&
      event->spontaneous()) {
    TakeReportedState(windowHandle()->windowStates());
  }
  // The hidden bar keeps its geometry because of setRetainSizeWhenHidden, so its place is still
  // valid to paint into.
  if (watched == text_area_ && event->type() == QEvent::Paint && scroll_bar_->isHidden() &&
      view_->isVisible()) {
    const QRect place = scroll_bar_->geometry();
    QPainter painter(text_area_);
    painter.setClipRect(static_cast<QPaintEvent*>(event)->rect());
    painter.translate(view_->pos());
    // The painter is shifted by the view's position, so the bar's place is shifted back into view
    // coordinates. A bar at x 500 with the view at x 20 becomes x 480.
    view_->PaintBackground(painter, place.translated(-view_->pos()));
  }
  return QWidget::eventFilter(watched, event);
}

void PracticeWindow::paintEvent(QPaintEvent* event) {
  // The text area paints all of its place itself: the frame's background is drawn
  // only around it, straight onto the window, without a picture of the whole.
  QPainter painter(this);
  // Leaves out the text area, which paints itself, and everything outside the window shape, such
  // as the corners outside the rounded frame.
  painter.setClipRegion((event->region() - QRegion(layout_.TextArea)).intersected(shape_));
  // Black sits under the background picture wherever the picture leaves gaps.
  painter.fillRect(rect(), Qt::black);
  painter.setRenderHint(QPainter::Antialiasing);
  background_->render(&painter, QRectF(rect()));
  painter.setRenderHint(QPainter::Antialiasing, false);
  // The black frame line is drawn first and the grey one after, so the grey line wins where the
  // two meet.
  DrawFrameLine(painter, layout_.BlackFrame, Qt::black);
  DrawFrameLine(painter, layout_.GreyFrame, look::kFrameGrey);
}

void PracticeWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The base resize handling runs first, then every frame rectangle is recomputed for the new
  // size.
  LayoutPass();
}

void PracticeWindow::closeEvent(QCloseEvent* event) {
  // Closing is emitted before the base handling of the close event.
  emit Closing();
  QWidget::closeEvent(event);
}

}  // namespace versetta
