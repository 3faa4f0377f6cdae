/*
 * Builds the help panel: a top bar with Close, About and Open Application Folder buttons above a
 * read-only, wrapping text view with its own scroll bar. The view shows the fixed help lines, a
 * laptop font-key line, the later key lines and the picture-button key lines. HelpText returns
 * only the fixed lines. resizeEvent lays out every child by hand and then syncs the scroll helper.
 */
#include "dialogs/help_panel.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QUrl>
#include <array>

#include "dialogs/url_opener.h"
#include "practice/key_router.h"
#include "practice/picture_keys.h"
#include "view/plain_text_scroll.h"
#include "view/scroll_bar.h"
#include "view/sync_scroll_bar.h"
#include "widgets/flat_button.h"
#include "widgets/panel_look.h"

namespace versetta {
namespace {

// The view and the scroll bar start below this height.
constexpr int kTopBarHeight = 41;
// The view gets the panel's width less this.
constexpr int kBarWidth = 26;

// Line 4 is one paragraph that the view wraps; lines 15 to 32 line up their
// keys in the fixed-width font.
constexpr std::array<const char16_t*, 32> kHelpLines{{
    u"",
    u"Memorize faster by Practicing Recalling instead of Repeating",
    u"",
    u"This is the most important idea behind of any type of text memorization. Just reading "
    u"something you want to memorize fires different connections in your brain than the act of "
    u"recalling. This is how you learn and memorize faster–by practicing recalling, not repeating. "
    u"What this means is that simply reading a particular piece of text again and again is not "
    u"going to be the shortest path to memorization. What you need is let your brain practice "
    u"recalling the text and in doing so strengthen the same pathways that will fire when you need "
    u"to remember the text later on. You can’t practice recalling until the information is at "
    u"least partially contained in your long term memory. That means that you should read the text "
    u"couple of times to get acquainted with it and then you can start using different tools that "
    u"Versetta provides. Not only it is fun but it also makes the process of committing the text "
    u"into your long term memory much faster and deeper.",
    u"",
    u"Use it to:",
    u" ",
    u"-      Memorize: poems, scripts, monologues, speeches...",
    u"-      Memorize: song lyrics, jokes and one liners... ",
    u"-      Study for exams",
    u"-      Practice foreign languages",
    u"-      Have fun",
    u"Keyboard shortcuts:",
    u"",
    u"Show all               [ A ]    Cover text      [ C ]",
    u"First letter           [ F ]    Beginnings      [ B ]",
    u"First letter & blanks  [ F ]    Scramble words  [ S ]",
    u"Blanks                 [ L ]    Scramble inside [ S ]",
    u"",
    u"Spread evenly          [ E ]",
    u"",
    u"Cycle through modes    [ Up,Down ]",
    u"Amount (track bar)     [ Left,Right ]",
    u"",
    u"Quick reveal           [ Space ]",
    u"Increase/Decrease font [ + - ]",
    u"Tool bar               [ Enter ]",
    u"Full screen            [ F11 ]",
    u"Text collection        [ M ]",
    u"Show line numbers      [ N ]",
    u"Reveal line/word       [ W ]",
    u"Reveal on click/hover  [ H ]",
}};

// The keypad's font keys, and under them in the view those of a keyboard without one.
constexpr std::size_t kFontKeysLine = 25;
// Shown only in the view, under the keypad font line; HelpText leaves it out.
constexpr const char16_t* kLaptopFontKeys = u"Font size on a laptop  [ Ctrl+= Ctrl+- Ctrl+0 ]";

// The width the shortcut lines give their captions.
constexpr int kCaptionWidth = 23;

// The keys that came with the recall check, paper and the desktop's help key, under
// the others; the check's key is the key table's.
QStringList LaterKeyLines() {
  // A negative field width pads the caption on the right to 23 characters, so the brackets line up
  // with the table above: "Help" gets 19 spaces before "[ F1 ]", as "Show all" gets 15.
  const auto line = [](const char* caption, const QString& keys) {
    return QStringLiteral("%1[ %2 ]").arg(QString::fromLatin1(caption), -kCaptionWidth).arg(keys);
  };
  // The leading empty string becomes a blank line once the lines are joined.
  return {
      QString(),
      line("Recall check", KeyName(KeyCommand::StartCheck)),
      line("  give a word up", QStringLiteral("Tab")),
      line("  end the check", QStringLiteral("Esc")),
      line("Print the view", QStringLiteral("Ctrl+P")),
      line("Help", QStringLiteral("F1")),
  };
}

void Paint(QWidget& widget, const QColor& colour) {
  // Without auto-fill, the Window colour set below would not be painted behind the widget.
  widget.setAutoFillBackground(true);
  QPalette colours = widget.palette();
  colours.setColor(QPalette::Window, colour);
  widget.setPalette(colours);
}

}  // namespace

HelpPanel::HelpPanel(const QString& data_folder, QWidget* parent)
    : QWidget(parent), data_folder_(data_folder) {
  setObjectName(QStringLiteral("helpPanel"));
  Paint(*this, look::kPanel);
  SetupTopBar();
  SetupView();
}

HelpPanel::~HelpPanel() = default;

QString HelpPanel::HelpText() {
  QString text;
  // Every line, the last included, ends with CR LF, so the 32 lines give 32 line ends.
  for (const char16_t* line : kHelpLines) text += QString::fromUtf16(line) + QStringLiteral("\r\n");
  return text;
}

void HelpPanel::SetupTopBar() {
  top_bar_ = new QWidget(this);
  top_bar_->setObjectName(QStringLiteral("helpTopBar"));
  Paint(*top_bar_, look::kBar);

  auto* close = new FlatButton(QStringLiteral("Close"), top_bar_);
  close->setObjectName(QStringLiteral("helpCloseButton"));
  // Close and About sit at fixed spots from the left; the folder button is placed from the right
  // edge in resizeEvent.
  close->setGeometry(3, 5, 74, 25);
  close->TakeTabFocus();
  // Close only hides the panel, which stays alive to be shown again.
  connect(close, &QPushButton::clicked, this, &QWidget::hide);

  auto* about = new FlatButton(QStringLiteral("About"), top_bar_);
  about->setObjectName(QStringLiteral("aboutButton"));
  about->setGeometry(83, 5, 74, 25);
  about->TakeTabFocus();
  // About is passed on as a signal; the panel does not show the box itself.
  connect(about, &QPushButton::clicked, this, &HelpPanel::AboutRequested);

  auto* open_folder = new FlatButton(QStringLiteral("Open Application Folder"), top_bar_);
  open_folder->setObjectName(QStringLiteral("openFolderButton"));
  QFont small = open_folder->font();
  small.setFamily(QStringLiteral("Arial"));
  small.setPixelSize(11);
  open_folder->setFont(small);
  open_folder->resize(121, 25);
  open_folder->TakeTabFocus();
  connect(open_folder, &QPushButton::clicked, this, &HelpPanel::OpenDataFolder);
  // Kept so that resizeEvent can move the button with the panel's width.
  open_folder_ = open_folder;
}

void HelpPanel::SetupView() {
  view_ = new QPlainTextEdit(this);
  view_->setObjectName(QStringLiteral("helpText"));
  view_->setAccessibleName(QStringLiteral("Help"));
  view_->setReadOnly(true);
  view_->setFrameShape(QFrame::NoFrame);
  view_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  view_->setContextMenuPolicy(Qt::NoContextMenu);
  // The monospace hint keeps the shortcut columns aligned where Courier New is missing.
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(13);
  view_->setFont(font);
  QPalette colours = view_->palette();
  colours.setColor(QPalette::Base, look::kPanel);
  colours.setColor(QPalette::Text, look::kSilver);
  view_->setPalette(colours);
  // Shown as lines; the text's own line ends are CR LF.
  QString shown;
  for (std::size_t line = 0; line < kHelpLines.size(); ++line) {
    shown += QString::fromUtf16(kHelpLines[line]) + QLatin1Char('\n');
    // Index 25 is the "Increase/Decrease font" line, so the laptop keys appear right under the
    // keypad ones.
    if (line == kFontKeysLine) shown += QString::fromUtf16(kLaptopFontKeys) + QLatin1Char('\n');
  }
  // The join leaves the last later line without a break, so one is added before the picture-key
  // lines.
  shown += LaterKeyLines().join(QLatin1Char('\n')) + QLatin1Char('\n');
  // The picture buttons' keys follow under a heading of their own.
  shown += PictureKeyHelpLines().join(QLatin1Char('\n'));
  view_->setPlainText(shown);

  bar_ = new ScrollBar(this);
  bar_->setObjectName(QStringLiteral("helpScrollBar"));
  bar_->setFixedWidth(kBarWidth);
  bar_->SetTrackColor(look::kPanel);
  // Built on view_ and attached to bar_, so both have to exist first.
  scroll_ = std::make_unique<PlainTextScroll>(*view_);
  scroll_->Attach(*bar_);
}

void HelpPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Every child is placed from the panel's size; the folder button keeps 3 pixels from the right
  // edge.
  top_bar_->setGeometry(0, 0, width(), kTopBarHeight);
  open_folder_->move(width() - open_folder_->width() - 3, 5);
  view_->setGeometry(0, kTopBarHeight, width() - kBarWidth, height() - kTopBarHeight);
  bar_->setGeometry(width() - kBarWidth, kTopBarHeight, kBarWidth, height() - kTopBarHeight);
  // Sync runs after the new geometry is set, so it sees the view and the bar at their new sizes.
  scroll_->Sync();
}

void HelpPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  scroll_->Sync();
}

void HelpPanel::OpenDataFolder() const {
  // Only a folder that is still there; one the user removed opens nothing.
  if (!QFileInfo(data_folder_).isDir()) return;
  // Opened as a local file URL.
  OpenUrl(QUrl::fromLocalFile(data_folder_));
}

}  // namespace versetta
