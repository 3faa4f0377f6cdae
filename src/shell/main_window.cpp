/*
 * Builds and runs the frameless main window. The constructor sets up the window, its pictures, the
 * text area with title bar and toolbar, and the button column, and then LayoutPass places them all
 * from a FrameLayout for the current size and cuts the rounded shape. Presses on labels, the
 * slider and picture buttons only become signals, and other code drives the frame back through
 * setters such as SetTitle, SetWordCount, MarkMode and ShowAmount. A press on the bare surface
 * starts a window-manager move or resize, or a drag that follows the pointer when the window
 * manager refuses. Full screen is taken from what the window system reports through a filter on
 * the native window, not from what was asked for.
 */
#include "shell/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusTipEvent>
#include <QStyleHints>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "view/line_number_gutter.h"
#include "view/practice_view.h"
#include "view/reveal_box.h"
#include "view/scroll_bar.h"
#include "widgets/amount_slider.h"
#include "widgets/gradient_panel.h"
#include "widgets/mode_label.h"
#include "widgets/picture_button.h"
#include "widgets/svg_picture.h"

namespace versetta {

namespace {

const QColor kTitleBarColour(40, 40, 40);
const QColor kSilver(192, 192, 192);
const QColor kToolbarTop(128, 128, 128);
const QColor kToolbarBottom(41, 41, 41);
const QColor kGreyFrameColour(73, 73, 73);
constexpr int kTitleBarHeight = 16;
constexpr int kTitleBarInset = 2;
constexpr int kTitlePictureGap = 6;  // between the export and the check pictures
constexpr int kTitleFontPixels = 11;
constexpr int kToolbarHeight = 84;
constexpr int kFrameLineWidth = 2;
// Time without further window-manager moves before the window is snapped into the work area; each
// move restarts the single-shot timer, so the snap comes once the moves stop.
constexpr int kSnapSettleMs = 150;

// A toolbar label's object name, its status-tip hint and its top-left place inside the toolbar, in
// pixels.
struct LabelDesign {
  const char* Name;
  const char* Hint;
  QPoint Place;
};

// Indexed by MaskMode - 1; the captions are the modes' own.
constexpr std::array<LabelDesign, kModeCount> kModeLabels{{
    {"Label7", "Show full text  [ A ]", {3, 5}},
    {"Label1", "Show only the first leter of each word  [ F ]", {3, 23}},
    {"Label2",
     "Show the first letter of each word and indicate the length of the word with blanks  [ F ]",
     {3, 41}},
    {"Label9", "Replace some words with blanks  [ L ]", {3, 60}},
    {"Label3", "Cover some words [ C ]", {174, 5}},
    {"Label6", "Show the beginning of each line  [ B ]", {174, 23}},
    {"Label4", "Scramble each word letters  [ S ]", {174, 41}},
    {"Label5",
     "Scramble each word letters but keep the first and the last letter in place  [ S ]",
     {174, 60}},
}};

// Unlike the mode labels, this caption does not come from ModeCaption.
constexpr const char* kSpreadEvenlyCaption = "Spread evenly";
constexpr LabelDesign kSpreadEvenlyLabel{
    "Label10",
    "If checked masked words are spread more evenly instead of randomly  [ E ]",
    {330, 6}};

// In toolbar coordinates: x 330 puts the track bar in the same column as the spread-evenly label
// at (330, 6), below it at y 32.
constexpr QRect kAmountTrackBarPlace{330, 32, 151, 20};
constexpr const char* kAmountHint = "Amount of the effect  [ Left, Right ]";

// A frame button's object name, the resource path of its SVG picture and its status-tip hint.
struct ButtonDesign {
  const char* Name;
  const char* Picture;
  const char* Hint;
};

// In the order of FrameLayout::Button.
constexpr std::array<ButtonDesign, FrameLayout::kButtonCount> kButtons{{
    {"CloseButton", ":/pictures/close.svg", "Close the application"},
    {"FontUpButton", ":/pictures/font_up.svg", "Increase font    [ + ]"},
    {"FontDownButton", ":/pictures/font_down.svg", "Decrease font  [ - ]"},
    {"Image10", ":/pictures/quick_reveal.svg",
     "Quickly reveal the text while the mouse is down   [Space]"},
    {"Image6", ":/pictures/collection.svg", "Show available texts in collection"},
    {"Image7", ":/pictures/add_text.svg", "Add new text to the collection from the clipboard"},
    {"Image8", ":/pictures/edit_text.svg", "Edit the current text"},
    {"Image9", ":/pictures/help.svg", "Info and keyboard shortcuts"},
    {"Image11", ":/pictures/options.svg", "Display options"},
}};

// A frame line of the given width drawn just inside `bounds`.
void DrawFrameLine(QPainter& painter, const QRect& bounds, const QColor& colour) {
  // Each edge is a strip w pixels thick. QRect::bottom() and right() are inclusive, hence the + 1:
  // for bounds (0, 0, 100, 50), bottom() is 49 and the bottom strip covers rows 48 and 49. The
  // corners are filled twice with the same colour.
  const int w = kFrameLineWidth;
  painter.fillRect(QRect(bounds.left(), bounds.top(), bounds.width(), w), colour);
  painter.fillRect(QRect(bounds.left(), bounds.bottom() - w + 1, bounds.width(), w), colour);
  painter.fillRect(QRect(bounds.left(), bounds.top(), w, bounds.height()), colour);
  painter.fillRect(QRect(bounds.right() - w + 1, bounds.top(), w, bounds.height()), colour);
}

QFont TitleBarFont() {
  // The size is given in pixels rather than points, so the text stays within the 16-pixel title
  // bar.
  QFont font("Courier New");
  font.setPixelSize(kTitleFontPixels);
  return font;
}

}  // namespace

// The order matters: the text area must exist before its title bar and toolbar are built inside
// it, and LayoutPass comes last because it sets the geometry of widgets made by every step before
// it.
TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  SetupWindow();
  SetupPictures();
  SetupTextArea();
  SetupButtons();
  LayoutPass();
}

void TForm1::SetupWindow() {
  // Without a system frame, the window moves and resizes itself from its own mouse events.
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setWindowTitle("Versetta");
  setMinimumSize(FrameLayout::kMinimumSize);
  resize(FrameLayout::kDesignedSize);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::black);
  setPalette(colours);
  // paintEvent covers its whole region, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Tracking delivers moves with no button held, which become SurfacePointerMoved.
  setMouseTracking(true);
  snap_timer_ = new QTimer(this);
  snap_timer_->setSingleShot(true);
  snap_timer_->setInterval(kSnapSettleMs);
  connect(snap_timer_, &QTimer::timeout, this, &TForm1::SnapToWorkArea);
}

void TForm1::SetupPictures() {
  // The background is rendered from the SVG on each paint, at the window's current size.
  background_ = new QSvgRenderer(QStringLiteral(":/pictures/background.svg"), this);
  title_picture_ = new SvgPicture(QStringLiteral(":/pictures/title.svg"), this);
  title_picture_->setObjectName("TitlePicture");
}

void TForm1::SetupTextArea() {
  text_area_ = new QWidget(this);
  text_area_->setObjectName("Panel1");
  text_area_->setAutoFillBackground(true);
  QPalette colours = text_area_->palette();
  colours.setColor(QPalette::Window, Qt::white);
  text_area_->setPalette(colours);
  // Presses inside the text area never reach the frame's move and resize.
  text_area_->setAttribute(Qt::WA_NoMousePropagation);

  // Both build their widgets as children of text_area_, so they must follow its creation, and they
  // must precede the column layout below that adds them.
  SetupTitleBar();
  SetupToolbar();

  // Only the view stretches; the gutter and the scroll bar keep fixed widths.
  gutter_ = new LineNumberGutter(text_area_);
  gutter_->setObjectName("PlusMemoU2");
  gutter_->setFixedWidth(LineNumberGutter::kWidth);
  view_ = new PracticeView(text_area_);
  view_->setObjectName("PlusMemoU1");
  scroll_bar_ = new ScrollBar(text_area_);
  scroll_bar_->setObjectName("ALScrollBar1");
  scroll_bar_->setFixedWidth(ScrollBar::kWidth);
  // A hidden bar keeps its place, so showing or hiding it never moves a line break.
  QSizePolicy bar_policy = scroll_bar_->sizePolicy();
  bar_policy.setRetainSizeWhenHidden(true);
  scroll_bar_->setSizePolicy(bar_policy);
  // Where the bar hides, the text area shows the view's background, not its own white.
  text_area_->installEventFilter(this);
  // Only the bar's rectangle is repainted, because that is where eventFilter draws the view's
  // background while the bar is hidden.
  const auto repaint_bar_place = [this] { text_area_->update(scroll_bar_->geometry()); };
  connect(view_, &PracticeView::BackgroundChanged, text_area_, repaint_bar_place);
  connect(view_, &PracticeView::Scrolled, text_area_, repaint_bar_place);
  // Hidden at the start and handed to the view, which holds a pointer to it.
  reveal_box_ = new RevealBox(text_area_);
  reveal_box_->setObjectName("ALPanel1");
  reveal_box_->hide();
  view_->SetRevealBox(reveal_box_);

  auto* middle = new QHBoxLayout;
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(0);
  middle->addWidget(gutter_);
  middle->addWidget(view_, 1);
  middle->addWidget(scroll_bar_);

  // The title bar stays on top and the toolbar at the bottom; the middle row takes stretch 1, so
  // it absorbs the toolbar's 84 pixels when the toolbar is hidden.
  auto* column = new QVBoxLayout(text_area_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(title_bar_);
  column->addLayout(middle, 1);
  column->addWidget(toolbar_);
}

void TForm1::SetupTitleBar() {
  title_bar_ = new QWidget(text_area_);
  title_bar_->setObjectName("TntPanel1");
  title_bar_->setFixedHeight(kTitleBarHeight);
  title_bar_->setAutoFillBackground(true);
  QPalette colours = title_bar_->palette();
  colours.setColor(QPalette::Window, kTitleBarColour);
  colours.setColor(QPalette::WindowText, kSilver);
  title_bar_->setPalette(colours);
  title_bar_->setFont(TitleBarFont());

  export_picture_ = new PictureButton(QStringLiteral(":/pictures/export_html.svg"), title_bar_);
  export_picture_->setObjectName("Image14");
  // Square at the title bar's height.
  export_picture_->setFixedSize(16, 16);
  export_picture_->setStatusTip("Save current view as a html file");
  connect(export_picture_, &PictureButton::Clicked, this, &TForm1::ExportClicked);

  check_picture_ = new PictureButton(QStringLiteral(":/pictures/check.svg"), title_bar_);
  check_picture_->setObjectName("CheckPicture");
  check_picture_->setFixedSize(16, 16);
  check_picture_->setStatusTip("Check yourself: type the first letter of each hidden word  [ T ]");
  connect(check_picture_, &PictureButton::Clicked, this, &TForm1::CheckClicked);

  title_label_ = new QLabel(title_bar_);
  title_label_->setObjectName("TitleLabel");
  title_label_->setTextFormat(Qt::PlainText);
  title_label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  word_count_label_ = new QLabel(title_bar_);
  word_count_label_->setObjectName("Label8");
  word_count_label_->setTextFormat(Qt::PlainText);
  word_count_label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  word_count_label_->setStatusTip("Number of words in the text / number of masked words");
  // Its size is fixed to its text's (see SetWordCount), so a new caption of the same
  // width repaints the label alone rather than laying the whole window out again.
  word_count_label_->setFixedHeight(kTitleBarHeight);
  // Starts at the width of the still empty label; SetWordCount widens it as captions arrive.
  word_count_label_->setFixedWidth(word_count_label_->sizeHint().width());

  // The export picture keeps the same inset from the left edge as the word count
  // keeps from the right.
  auto* row = new QHBoxLayout(title_bar_);
  row->setContentsMargins(kTitleBarInset, 0, kTitleBarInset, 0);
  row->setSpacing(0);
  row->addWidget(export_picture_);
  row->addSpacing(kTitlePictureGap);
  row->addWidget(check_picture_);
  // Stretch 1 gives the title all the width left between the pictures and the word count.
  row->addWidget(title_label_, 1);
  row->addWidget(word_count_label_);
}

void TForm1::SetupToolbar() {
  toolbar_ = new GradientPanel(kToolbarTop, kToolbarBottom, text_area_);
  toolbar_->setObjectName("Panel3");
  toolbar_->setFixedHeight(kToolbarHeight);

  // Label index i stands for mode number i + 1. For example, index 3 is mode 4, whose design is
  // "Label9" at (3, 60).
  for (std::size_t i = 0; i < kModeLabels.size(); ++i) {
    const LabelDesign& design = kModeLabels[i];
    const MaskMode mode = *ModeFromNumber(static_cast<int>(i) + 1);
    const std::string_view caption = ModeCaption(mode);
    auto* label = new ModeLabel(QString::fromUtf8(caption.data(), caption.size()), toolbar_);
    label->setObjectName(design.Name);
    label->setStatusTip(design.Hint);
    label->move(design.Place);
    // The mode is captured by value, so each label reports its own mode.
    connect(label, &ModeLabel::Pressed, this, [this, mode] { emit ModePressed(mode); });
    mode_labels_[i] = label;
  }
  // Marks ShowAll until a mode is set from outside.
  MarkMode(MaskMode::ShowAll);

  spread_evenly_label_ = new ModeLabel(kSpreadEvenlyCaption, toolbar_);
  spread_evenly_label_->setObjectName(kSpreadEvenlyLabel.Name);
  spread_evenly_label_->setStatusTip(kSpreadEvenlyLabel.Hint);
  spread_evenly_label_->move(kSpreadEvenlyLabel.Place);
  connect(spread_evenly_label_, &ModeLabel::Pressed, this, &TForm1::SpreadEvenlyPressed);

  amount_slider_ = new AmountSlider(toolbar_);
  amount_slider_->setObjectName("suiTrackBar1");
  amount_slider_->setStatusTip(kAmountHint);
  amount_slider_->setGeometry(kAmountTrackBarPlace);
  // Only moves the user makes reach AmountMoved, since ShowAmount blocks the slider's signals.
  connect(amount_slider_, &QSlider::valueChanged, this, &TForm1::AmountMoved);
}

void TForm1::SetupButtons() {
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    const ButtonDesign& design = kButtons[i];
    // These buttons are children of the window itself, not the text area, and LayoutPass places
    // them from layout_.Buttons. Index i of buttons_ holds button i, so the enum works as an
    // index.
    auto* button = new PictureButton(design.Picture, this);
    button->setObjectName(design.Name);
    button->setStatusTip(design.Hint);
    buttons_[i] = button;
  }
  const auto button = [this](FrameLayout::Button which) {
    return buttons_[static_cast<std::size_t>(which)];
  };
  // close() goes on to closeEvent, which emits Closing.
  connect(button(FrameLayout::kClose), &PictureButton::Clicked, this, &QWidget::close);
  // Font and quick-reveal buttons act on the press, not the click; quick reveal also reports the
  // release, so the text can stay revealed while the button is held.
  connect(button(FrameLayout::kFontUp), &PictureButton::Pressed, this, &TForm1::FontUpPressed);
  connect(button(FrameLayout::kFontDown), &PictureButton::Pressed, this, &TForm1::FontDownPressed);
  connect(button(FrameLayout::kQuickReveal), &PictureButton::Pressed, this,
          &TForm1::QuickRevealPressed);
  connect(button(FrameLayout::kQuickReveal), &PictureButton::Released, this,
          &TForm1::QuickRevealReleased);
  // These five buttons act on a full click and go through RunButton.
  for (const auto which : {FrameLayout::kCollection, FrameLayout::kAddText, FrameLayout::kEditText,
                           FrameLayout::kHelp, FrameLayout::kOptions}) {
    connect(button(which), &PictureButton::Clicked, this, [this, which] { RunButton(which); });
  }

  toolbar_toggle_ = new PictureButton(QStringLiteral(":/pictures/toolbar_toggle.svg"), this);
  toolbar_toggle_->setObjectName("ToolbarToggle");
  toolbar_toggle_->setStatusTip("Show/Hide the toolbar  [Enter]");
  connect(toolbar_toggle_, &PictureButton::Pressed, this, &TForm1::ToggleToolbar);

  // Only a picture: resizing starts from a press in FrameLayout's resize zone, wherever the grip
  // sits.
  grip_ = new SvgPicture(QStringLiteral(":/pictures/grip.svg"), this);
  grip_->setObjectName("ResizeGrip");
  grip_->setStatusTip("Drag to resize the window");
}

void TForm1::SetTitle(const QString& title) { title_label_->setText(title); }

// Courier New is monospaced, so a caption of the same length keeps its width and nothing is
// refixed. Going from "99 / 9" to "100 / 9" adds one character, and the width is fixed anew.
void TForm1::SetWordCount(const QString& caption) {
  word_count_label_->setText(caption);
  const int width = word_count_label_->sizeHint().width();
  if (width != word_count_label_->width()) word_count_label_->setFixedWidth(width);
}

// Label i is marked when i + 1 equals the mode's number. With a number from 1 to 8, exactly one
// label is marked.
void TForm1::MarkMode(MaskMode mode) {
  for (std::size_t i = 0; i < mode_labels_.size(); ++i) {
    mode_labels_[i]->SetMarked(static_cast<int>(i) + 1 == static_cast<int>(mode));
  }
}

void TForm1::MarkSpreadEvenly(bool on) { spread_evenly_label_->SetMarked(on); }

void TForm1::ShowAmount(int minimum, int maximum, int position) {
  // The track bar follows the practice without reporting a move of its own.
  const QSignalBlocker quiet(amount_slider_);
  // The range is set first, so the position is checked against the new range.
  amount_slider_->setRange(minimum, maximum);
  amount_slider_->setValue(position);
}

void TForm1::SetLineNumbersShown(bool shown) { gutter_->setVisible(shown); }

void TForm1::RunButton(FrameLayout::Button button) {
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
    // A call here, unlike the button itself, reports the press and the release together.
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

// isHidden reflects the toolbar's own hidden flag, so the answer is right even before the window
// has been shown.
bool TForm1::IsToolbarShown() const { return !toolbar_->isHidden(); }

void TForm1::SetToolbarShown(bool shown) {
  // Drawing waits until the text area has its new layout, so it never flickers
  // through the in-between state.
  setUpdatesEnabled(false);
  toolbar_->setVisible(shown);
  // Applies the new layout now instead of at the next event-loop turn, so the redraw that follows
  // sees it.
  text_area_->layout()->activate();
  setUpdatesEnabled(true);
}

void TForm1::ToggleToolbar() {
  SetToolbarShown(!IsToolbarShown());
  // Reports the state after the change.
  emit ToolbarToggled(IsToolbarShown());
}

void TForm1::ToggleFullScreen() {
  // Any drag of our own ends here, so a later pointer move cannot move the window.
  drag_ = Drag::kNone;
  // Ask from the state the window really has. A request the window system never
  // answered still stands in windowState(), and asking for it again would be
  // taken for no change at all.
  const Qt::WindowStates others = windowState() & ~Qt::WindowFullScreen;
  // The state as last reported: the other flags, plus full screen only if full_screen_ says the
  // system is in it.
  const Qt::WindowStates real = full_screen_ ? others | Qt::WindowFullScreen : others;
  // This drops a full-screen request that was never answered. For example, the system reports
  // normal but windowState() still holds FullScreen: real clears it, and the next line asks for it
  // again as a real change.
  if (windowState() != real) setWindowState(real);
  // Kept so TakeReportedState can put the window back after full screen.
  if (!full_screen_) normal_geometry_ = geometry();
  setWindowState(real ^ Qt::WindowFullScreen);
}

void TForm1::WatchWindowState() {
  // The window system reports its state changes to the native window; full
  // screen is what it reports, not what was asked for.
  QWindow* window = windowHandle();
  // The native window can be created late or replaced, which is why this runs on Show and on
  // WinIdChange. watched_window_ keeps the filter from being installed twice on the same handle.
  if (window == nullptr || window == watched_window_) return;
  watched_window_ = window;
  window->installEventFilter(this);
}

void TForm1::TakeReportedState(Qt::WindowStates states) {
  const bool full_screen = states.testFlag(Qt::WindowFullScreen);
  // Reports with no change in the full-screen bit, such as other state changes, are ignored.
  if (full_screen == full_screen_) return;
  full_screen_ = full_screen;
  // Back from full screen: the earlier place, whatever the window manager recalls.
  if (!full_screen_ && normal_geometry_.isValid() && geometry() != normal_geometry_) {
    setGeometry(normal_geometry_);
  }
  // The shape switches between the full rectangle and the rounded corners.
  LayoutPass();
}

QRect TForm1::NormalGeometry() const {
  // While full screen, this returns the geometry saved before entering it.
  return IsFullScreen() && normal_geometry_.isValid() ? normal_geometry_ : geometry();
}

void TForm1::LayoutPass() {
  // Kept in layout_ because paintEvent draws the frame lines and clips by it.
  layout_ = FrameLayout::ForSize(size());
  title_picture_->setGeometry(layout_.TitlePicture);
  toolbar_toggle_->setGeometry(layout_.ToolbarToggle);
  text_area_->setGeometry(layout_.TextArea);
  for (int i = 0; i < FrameLayout::kButtonCount; ++i) {
    buttons_[static_cast<std::size_t>(i)]->setGeometry(
        layout_.Buttons[static_cast<std::size_t>(i)]);
  }
  grip_->setGeometry(layout_.Grip);
  // In full screen, a corner of 0 leaves the mask as the full rectangle.
  SetWindowShape(IsFullScreen() ? 0 : FrameLayout::kCornerSize);
  update();
}

void TForm1::SetWindowShape(int corner) {
  const int w = width();
  const int h = height();
  QRegion shape(0, 0, w, h);
  if (corner > 0) {
    // Cut each corner square away and put back its quarter of the corner ellipse.
    const int r = corner / 2;
    const QRegion squares = QRegion(0, 0, r, r) + QRegion(w - r, 0, r, r) +
                            QRegion(0, h - r, r, r) + QRegion(w - r, h - r, r, r);
    const QRegion ellipses = QRegion(0, 0, corner, corner, QRegion::Ellipse) +
                             QRegion(w - corner, 0, corner, corner, QRegion::Ellipse) +
                             QRegion(0, h - corner, corner, corner, QRegion::Ellipse) +
                             QRegion(w - corner, h - corner, corner, corner, QRegion::Ellipse);
    shape = shape.subtracted(squares).united(ellipses.intersected(squares));
  }
  // Outside the mask the window neither draws nor receives mouse presses.
  setMask(shape);
}

bool TForm1::event(QEvent* event) {
  if (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show) WatchWindowState();
  // Status tips travel up from the child under the pointer to the window. Here they become
  // HintChanged, and returning true stops them going any further.
  if (event->type() == QEvent::StatusTip) {
    emit HintChanged(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QWidget::event(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle() && event->type() == QEvent::WindowStateChange &&
      event->spontaneous()) {
    TakeReportedState(windowHandle()->windowStates());
  }
  // The filter returns false afterwards, so the text area still gets its own paint event.
  if (watched == text_area_ && event->type() == QEvent::Paint && scroll_bar_->isHidden() &&
      view_->isVisible()) {
    const QRect place = scroll_bar_->geometry();
    QPainter painter(text_area_);
    painter.setClipRect(static_cast<QPaintEvent*>(event)->rect());
    // The view paints in its own coordinates. With the view at (20, 16) and the bar at (500, 16),
    // the painter shifts by (20, 16) and the place becomes (480, 0).
    painter.translate(view_->pos());
    view_->PaintBackground(painter, place.translated(-view_->pos()));
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::paintEvent(QPaintEvent* event) {
  // The text area paints all of its place itself: the frame's background is drawn
  // only around it, straight onto the window, without a picture of the whole.
  QPainter painter(this);
  // The window's own region, minus the text area.
  painter.setClipRegion(event->region() - QRegion(layout_.TextArea));
  // Black shows wherever the background SVG is transparent.
  painter.fillRect(rect(), Qt::black);
  // Antialiasing is used for the SVG only; the frame lines are whole-pixel rectangles.
  painter.setRenderHint(QPainter::Antialiasing);
  background_->render(&painter, QRectF(rect()));
  painter.setRenderHint(QPainter::Antialiasing, false);
  DrawFrameLine(painter, layout_.BlackFrame, Qt::black);
  // Drawn after the black line, so the grey one wins wherever they overlap.
  DrawFrameLine(painter, layout_.GreyFrame, kGreyFrameColour);
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Every size change lays the frame out again and recuts the shape.
  LayoutPass();
}

void TForm1::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // Only window-manager moves are snapped here, once the timer runs out; moves of our own are
  // snapped as they happen in DragTo.
  if (system_moving_ && !IsFullScreen()) snap_timer_->start();
}

void TForm1::mousePressEvent(QMouseEvent* event) {
  // Only presses on the bare surface reach here, because the text area stops its presses from
  // propagating.
  event->accept();
  emit SurfacePressed();
  drag_ = Drag::kNone;
  system_moving_ = false;
  const QPoint global = event->globalPosition().toPoint();
  const bool second_press = IsSecondPress(*event);
  // A second press clears last_press_, so a third press starts a new pair instead of counting as
  // another second press.
  last_press_ = second_press ? LastPress{} : LastPress{event->timestamp(), global, event->button()};
  // A full-screen window stays where it is; the second press of a double-click
  // leaves the window where it is, so the double-click arrives as one.
  if (IsFullScreen() || second_press) return;
  // Where Qt believes the window stands can lag behind where the window
  // manager put it; the press tells the truth, and the move or resize the
  // window manager starts from it must match the pointer.
  const QPoint stands_at = global - event->position().toPoint();
  if (stands_at != pos()) move(stands_at);
  press_global_ = global;
  // The position inside the window decides between a move and a bottom-right resize.
  StartDrag(FrameLayout::IsResizeZone(event->position().toPoint(), size()));
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
  if (drag_ == Drag::kNone) {
    emit SurfacePointerMoved();
  } else {
    // With mouse tracking, moves without a drag only report the pointer.
    DragTo(event->globalPosition().toPoint());
  }
}

// This ends only a drag of our own; the window manager ends its own moves and resizes.
void TForm1::mouseReleaseEvent(QMouseEvent* /*event*/) { drag_ = Drag::kNone; }

void TForm1::mouseDoubleClickEvent(QMouseEvent* event) {
  drag_ = Drag::kNone;
  // Only the left button toggles full screen.
  if (event->button() == Qt::LeftButton) ToggleFullScreen();
}

bool TForm1::IsSecondPress(const QMouseEvent& press) const {
  const QStyleHints* hints = QGuiApplication::styleHints();
  // A press counts as the second of a double-click when it uses the same real button within the
  // double-click interval and distance. For example, with a 400 ms interval, presses at 1000 and
  // 1350 that are 3 pixels apart form a pair. The NoButton check means a cleared last_press_ never
  // matches.
  return last_press_.Button == press.button() && last_press_.Button != Qt::NoButton &&
         press.timestamp() - last_press_.Timestamp <
             static_cast<quint64>(hints->mouseDoubleClickInterval()) &&
         (press.globalPosition().toPoint() - last_press_.Global).manhattanLength() <=
             hints->mouseDoubleClickDistance();
}

void TForm1::closeEvent(QCloseEvent* event) {
  // The signal is emitted before the base class accepts the close.
  emit Closing();
  QWidget::closeEvent(event);
}

void TForm1::StartDrag(bool resize) {
  // Started at the press itself, so the window stays under the pointer exactly.
  QWindow* window = windowHandle();
  // The system resizes from the right and bottom edges, matching the bottom-right grip.
  const bool by_system =
      window != nullptr && (resize ? window->startSystemResize(Qt::RightEdge | Qt::BottomEdge)
                                   : window->startSystemMove());
  if (by_system) {
    // Only moves are snapped after they settle; a resize does not set the flag.
    system_moving_ = !resize;
    return;
  }
  // The window manager refused: follow the pointer ourselves.
  drag_ = resize ? Drag::kResize : Drag::kMove;
  // DragTo measures from this geometry and from press_global_.
  drag_start_geometry_ = geometry();
}

void TForm1::DragTo(QPoint global) {
  const QPoint delta = global - press_global_;
  if (drag_ == Drag::kMove) {
    const QRect target(drag_start_geometry_.topLeft() + delta, size());
    // The work area is that of the screen under the target's centre, or the window's current
    // screen when that centre lies off every screen.
    QScreen* target_screen = QGuiApplication::screenAt(target.center());
    if (target_screen == nullptr) target_screen = screen();
    move(FrameLayout::SnapToWorkArea(target, target_screen->availableGeometry()));
  } else if (drag_ == Drag::kResize) {
    // The size grows by the pointer's offset, and the minimum size set in SetupWindow still
    // applies.
    resize(drag_start_geometry_.size() + QSize(delta.x(), delta.y()));
  }
}

void TForm1::SnapToWorkArea() {
  if (IsFullScreen()) return;
  // The frame geometry is snapped, as the window manager places it.
  const QRect frame = frameGeometry();
  QScreen* frame_screen = QGuiApplication::screenAt(frame.center());
  if (frame_screen == nullptr) frame_screen = screen();
  const QPoint snapped = FrameLayout::SnapToWorkArea(frame, frame_screen->availableGeometry());
  // Moving only when needed stops the loop: this move fires moveEvent, which restarts the timer,
  // and the next snap finds nothing to change.
  if (snapped != frame.topLeft()) move(snapped);
}

}  // namespace versetta
