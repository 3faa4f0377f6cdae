// The message box, the help panel and the About box against the real main
// window and practice session in a temporary data folder: the answers of the
// message box to keys, clicks and the window system's close; where it sits and
// that it keeps every key; the help text, its scroll bar, its buttons; the
// About box and its link.
#define QTEST_QPA_MOUSE_HANDLING
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>

#include "app/companion_window.h"
#include "app/practice_session.h"
#include "check/check_controller.h"
#include "dialogs/about_box.h"
#include "dialogs/help_panel.h"
#include "dialogs/info_dialog.h"
#include "dialogs/url_opener.h"
#include "practice/panel_host.h"
#include "practice/practice_controller.h"
#include "practice/practice_window.h"
#include "view/scroll_bar.h"

using versetta::AboutBox;
using versetta::CompanionWindow;
using versetta::HelpPanel;
using versetta::InfoDialog;
using versetta::MaskMode;
using versetta::Panel;
using versetta::PracticeSession;
using versetta::PracticeWindow;
using versetta::ScrollBar;
using versetta::ShowInfo;

using namespace Qt::StringLiterals;

namespace {

// Set once in initTestCase to the handler that was in place before; DropMaskWarnings passes every
// message it keeps on to it.
QtMessageHandler default_handler = nullptr;

// Drops any message, of any type, whose text holds this phrase, so window-mask warnings do not
// fill the test log; everything else reaches the earlier handler.
void DropMaskWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.contains("does not support setting window masks")) return;
  default_handler(type, context, text);
}

using Caption = std::optional<QString>;

// What the user does to the message box.
enum class Act { Escape, Enter, Space, ClickFirst, ClickSecond, WindowClose };

// What the message box showed while it was up.
struct Seen {
  // Stays false unless the driver ran, so a test can tell a box that never showed from one that
  // showed and was answered.
  bool shown = false;
  bool first_shown = false;
  bool second_shown = false;
  QString first_caption;
  QString second_caption;
  QRect geometry;
  QRect label;
  QRect first_geometry;
  QRect second_geometry;
  QString message;
  // Height the label would need at its current width for the whole message; compared with the
  // label's real height it shows whether a line is cut off, and with the font's line spacing how
  // many lines the message wraps to.
  int label_height_needed = 0;
  bool stayed_open = false;  // the act did not close it
};

// Runs `act` on the first modal widget of type T as soon as it shows, once.
template <typename T>
class ModalDriver : public QObject {
 public:
  // The zero-interval timer runs inside the modal box's own event loop, so the driver sees the box
  // while ShowInfo or ShowChoice is still blocked; acted_ is set before act_ so a nested loop in
  // act_ cannot call it twice.
  explicit ModalDriver(std::function<void(T&)> act) : act_(std::move(act)) {
    connect(&poll_, &QTimer::timeout, this, [this] {
      auto* box = qobject_cast<T*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible() || acted_) return;
      acted_ = true;
      act_(*box);
    });
    poll_.start(0);
  }
  bool Acted() const { return acted_; }

 private:
  std::function<void(T&)> act_;
  QTimer poll_;
  bool acted_ = false;
};

// Keys go to the box's QWindow, so they are delivered as a key from the window system would be and
// reach the box's focus widget. Clicks land in a button's centre. WindowClose closes the QWindow
// directly, as a title-bar close would, without touching any button.
void Press(InfoDialog& box, Act act) {
  auto* first = box.findChild<QWidget*>("firstButton");
  auto* second = box.findChild<QWidget*>("secondButton");
  switch (act) {
    case Act::Escape:
      QTest::keyClick(box.windowHandle(), Qt::Key_Escape);
      break;
    case Act::Enter:
      QTest::keyClick(box.windowHandle(), Qt::Key_Return);
      break;
    case Act::Space:
      QTest::keyClick(box.windowHandle(), Qt::Key_Space);
      break;
    case Act::ClickFirst:
      QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, first->rect().center());
      break;
    case Act::ClickSecond:
      QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, second->rect().center());
      break;
    case Act::WindowClose:
      box.windowHandle()->close();
      break;
  }
}

// Asks through ShowInfo and answers with `act` (after the keys in `first_keys`).
int AskAndAnswer(const QString& message, const Caption& first, const Caption& second, Act act,
                 Seen& seen, const QList<int>& first_keys = {}) {
  // ShowInfo below blocks until the box closes, so everything about the box is read here while it
  // is up; after Press the box may already be hidden.
  ModalDriver<InfoDialog> driver([&](InfoDialog& box) {
    auto* label = box.findChild<QLabel*>("messageLabel");
    auto* first_button = box.findChild<QAbstractButton*>("firstButton");
    auto* second_button = box.findChild<QAbstractButton*>("secondButton");
    seen.shown = true;
    seen.first_shown = first_button->isVisible();
    seen.second_shown = second_button->isVisible();
    seen.first_caption = first_button->text();
    seen.second_caption = second_button->text();
    seen.geometry = box.geometry();
    seen.label = label->geometry();
    seen.first_geometry = first_button->geometry();
    seen.second_geometry = second_button->geometry();
    seen.message = label->text();
    seen.label_height_needed = label->heightForWidth(label->width());
    for (int key : first_keys) QTest::keyClick(box.windowHandle(), Qt::Key(key));
    Press(box, act);
    // If the act left the box open, it is rejected here so that ShowInfo returns and the test goes
    // on; stayed_open then tells the test that the act alone did not close it.
    if (box.isVisible()) {
      seen.stayed_open = true;
      box.reject();
    }
  });
  // A null Caption leaves that button hidden, which AnswersAndButtons checks through first_shown
  // and second_shown.
  return ShowInfo(message, first, second);
}

// Thirty-two lines joined with CRLF and ended by one more, so the text holds 32 CRLFs, the count
// HelpTextLineByLine checks. The empty and single-space strings are lines of their own.
const QString kHelpText =
    QStringList{
        u""_s,
        u"Memorize faster by Practicing Recalling instead of Repeating"_s,
        u""_s,
        u"This is the most important idea behind of any type of text memorization. Just reading "
        u"something you want to memorize fires different connections in your brain than the act of "
        u"recalling. This is how you learn and memorize faster\u2013by practicing recalling, not "
        u"repeating. What this means is that simply reading a particular piece of text again and "
        u"again is not going to be the shortest path to memorization. What you need is let your "
        u"brain practice recalling the text and in doing so strengthen the same pathways that will "
        u"fire when you need to remember the text later on. You can\u2019t practice recalling "
        u"until "
        u"the information is at least partially contained in your long term memory. That means "
        u"that "
        u"you should read the text couple of times to get acquainted with it and then you can "
        u"start "
        u"using different tools that Versetta provides. Not only it is fun but it also makes the "
        u"process of committing the text into your long term memory much faster and deeper."_s,
        u""_s,
        u"Use it to:"_s,
        u" "_s,
        u"-      Memorize: poems, scripts, monologues, speeches..."_s,
        u"-      Memorize: song lyrics, jokes and one liners... "_s,
        u"-      Study for exams"_s,
        u"-      Practice foreign languages"_s,
        u"-      Have fun"_s,
        u"Keyboard shortcuts:"_s,
        u""_s,
        u"Show all               [ A ]    Cover text      [ C ]"_s,
        u"First letter           [ F ]    Beginnings      [ B ]"_s,
        u"First letter & blanks  [ F ]    Scramble words  [ S ]"_s,
        u"Blanks                 [ L ]    Scramble inside [ S ]"_s,
        u""_s,
        u"Spread evenly          [ E ]"_s,
        u""_s,
        u"Cycle through modes    [ Up,Down ]"_s,
        u"Amount (track bar)     [ Left,Right ]"_s,
        u""_s,
        u"Quick reveal           [ Space ]"_s,
        u"Increase/Decrease font [ + - ]"_s,
        u"Tool bar               [ Enter ]"_s,
        u"Full screen            [ F11 ]"_s,
        u"Text collection        [ M ]"_s,
        u"Show line numbers      [ N ]"_s,
        u"Reveal line/word       [ W ]"_s,
        u"Reveal on click/hover  [ H ]"_s,
    }
        .join(u"\r\n"_s) +
    u"\r\n"_s;

// The smallest rectangle of `area` holding every pixel of `shot` that `painted` says
// is drawn over the ground.
QRect PaintedBounds(const QImage& shot, const QRect& area,
                    const std::function<bool(const QColor&)>& painted) {
  // Starts as a null QRect. Uniting a null rect with a one-pixel rect gives that pixel, so bounds
  // starts at the first painted pixel and then grows around each later one; it stays null when
  // nothing is painted.
  QRect bounds;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (painted(QColor(shot.pixel(x, y)))) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

// One wheel notch is an angle delta of 120, and a negative y scrolls the content down. No pixel
// delta is given, so the widget scrolls by the angle. The event is sent straight to the widget,
// not through the window system.
void SendWheel(QWidget* widget, int delta_y) {
  const QPointF pos = widget->rect().center();
  QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, delta_y), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &event);
}

}  // namespace

// QTest data columns and QFETCH need these types registered with the meta-type system.
Q_DECLARE_METATYPE(Caption)
Q_DECLARE_METATYPE(Act)

class DialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void AnswersAndButtons_data();
  void AnswersAndButtons();
  void LongMessageWrapsInsideTheBox_data();
  void LongMessageWrapsInsideTheBox();
  void MessageKeepsAnEvenMargin_data();
  void MessageKeepsAnEvenMargin();
  void CentredOnTheMainWindowWhereverItIs();
  void KeysInTheBoxNeverReachTheWindow();
  void ThreeAnswers_data();
  void ThreeAnswers();

  void HelpTextLineByLine();
  void HelpOverASmallWindowScrollsByItsBar();
  void WheelAndKeysMoveTheBarWithTheView();
  void OpenFolderOnlyWhileItExists();
  void HelpClosesByItsButtonAndEsc();
  void F1OpensTheHelpWhateverShows_data();
  void F1OpensTheHelpWhateverShows();
  void AboutBoxOverHelp();
  void AboutLinkClosesTheBoxThenOpens();
  void AboutBoxKeepsAMargin();

 private:
  HelpPanel* Help() const {
    return qobject_cast<HelpPanel*>(session_->Panels().Widget(Panel::Help));
  }
  ScrollBar* HelpBar() const { return Help()->Bar(); }
  QPlainTextEdit* HelpView() const { return Help()->View(); }
  // The program's About box, made with the panels.
  AboutBox* About() const { return window_->findChild<AboutBox*>("aboutBox"); }
  int HelpTopRow() const { return HelpView()->verticalScrollBar()->value(); }
  void OpenHelp();
  void KeyToWindow(Qt::Key key);

  std::unique_ptr<QTemporaryDir> data_;
  std::unique_ptr<PracticeWindow> window_;
  std::unique_ptr<CompanionWindow> companion_;
  PracticeSession* session_ = nullptr;
  InfoDialog* info_ = nullptr;
  QList<QUrl> opened_;
};

void DialogsTest::initTestCase() {
  // The previous handler is kept for forwarding. Quitting on the last closed window is turned off,
  // so closing boxes and destroying windows between tests never asks the application to quit.
  default_handler = qInstallMessageHandler(DropMaskWarnings);
  QApplication::setQuitOnLastWindowClosed(false);
}

// A fresh data folder and window for each test function, so files written by one test cannot
// change the next.
void DialogsTest::init() {
  data_ = std::make_unique<QTemporaryDir>();
  QVERIFY(data_->isValid());
  opened_.clear();
  versetta::SetUrlOpener([this](const QUrl& url) {
    opened_ << url;
    return true;
  });
  window_ = std::make_unique<PracticeWindow>();
  session_ = new PracticeSession(*window_, data_->path().toStdString());
  companion_ = std::make_unique<CompanionWindow>();
  info_ = new InfoDialog(window_.get());
  session_->SetUpPanels(*companion_);
  window_->move(100, 60);
  window_->show();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  QTRY_VERIFY(session_->PanelsBuilt());
  QVERIFY(About() != nullptr);
}

// The window goes before its data folder, and the opener is cleared last because the lambda
// installed in init refers to this test object.
void DialogsTest::cleanup() {
  window_.reset();
  companion_.reset();
  session_ = nullptr;
  data_.reset();
  versetta::SetUrlOpener({});
}

// Opens help by its picture button rather than F1, which F1OpensTheHelpWhateverShows covers; QTRY
// retries because the panel may show only after events are processed.
void DialogsTest::OpenHelp() {
  auto* picture = window_->findChild<QWidget*>("helpButton");
  QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, picture->rect().center());
  QTRY_VERIFY(Help()->isVisible());
}

// Sends to the focused widget only when it belongs to the main window, otherwise to the window
// itself, so a key lands where a real key press would.
void DialogsTest::KeyToWindow(Qt::Key key) {
  QWidget* focused = QApplication::focusWidget();
  QWidget* target =
      focused != nullptr && focused->window() == window_.get() ? focused : window_.get();
  QTest::keyClick(target, key);
}

// ---- The message box ----

void DialogsTest::AnswersAndButtons_data() {
  // Answer 1 means the first button or its keys; 0 means the second button, Esc or the window
  // system's close. Enter and Space answer 1 even when the first button is hidden, as the rows
  // with only a second button or none show; a missing Caption leaves that button out.
  QTest::addColumn<Caption>("first");
  QTest::addColumn<Caption>("second");
  QTest::addColumn<Act>("act");
  QTest::addColumn<int>("answer");

  const Caption ok = u"Ok"_s;
  const Caption yes = u"Yes"_s;
  const Caption cancel = u"Cancel"_s;
  const Caption none;
  QTest::newRow("Ok: Esc") << ok << none << Act::Escape << 0;
  QTest::newRow("Ok: Enter") << ok << none << Act::Enter << 1;
  QTest::newRow("Ok: Space") << ok << none << Act::Space << 1;
  QTest::newRow("Ok: click") << ok << none << Act::ClickFirst << 1;
  QTest::newRow("Ok: closed") << ok << none << Act::WindowClose << 0;
  QTest::newRow("Yes/Cancel: Esc") << yes << cancel << Act::Escape << 0;
  QTest::newRow("Yes/Cancel: Enter") << yes << cancel << Act::Enter << 1;
  QTest::newRow("Yes/Cancel: Space") << yes << cancel << Act::Space << 1;
  QTest::newRow("Yes/Cancel: click Yes") << yes << cancel << Act::ClickFirst << 1;
  QTest::newRow("Yes/Cancel: click Cancel") << yes << cancel << Act::ClickSecond << 0;
  QTest::newRow("Yes/Cancel: closed") << yes << cancel << Act::WindowClose << 0;
  QTest::newRow("only second: Enter") << none << cancel << Act::Enter << 1;
  QTest::newRow("only second: click it") << none << cancel << Act::ClickSecond << 0;
  QTest::newRow("no buttons: Space") << none << none << Act::Space << 1;
  QTest::newRow("no buttons: Esc") << none << none << Act::Escape << 0;
}

void DialogsTest::AnswersAndButtons() {
  QFETCH(Caption, first);
  QFETCH(Caption, second);
  QFETCH(Act, act);
  QFETCH(int, answer);

  // Each asking starts unanswered: a confirmation before does not carry over.
  Seen before;
  QCOMPARE(
      AskAndAnswer(u"Delete selected items?"_s, u"Yes"_s, u"Cancel"_s, Act::ClickFirst, before), 1);

  Seen seen;
  QCOMPARE(AskAndAnswer(u"There are no texts in the list."_s, first, second, act, seen), answer);
  QVERIFY(seen.shown);
  QVERIFY(!seen.stayed_open);
  QCOMPARE(seen.message, u"There are no texts in the list."_s);
  QCOMPARE(seen.first_shown, first.has_value());
  QCOMPARE(seen.second_shown, second.has_value());
  if (first) QCOMPARE(seen.first_caption, *first);
  if (second) QCOMPARE(seen.second_caption, *second);
  // The box ShowInfo used is the one made in init: it is hidden again and still holds the answer
  // that ShowInfo returned.
  QVERIFY(!info_->isVisible());
  QCOMPARE(info_->Answer(), answer);
}

void DialogsTest::ThreeAnswers_data() {
  QTest::addColumn<QString>("press");  // a button's object name, or a key's name
  QTest::addColumn<int>("answer");
  QTest::newRow("first") << u"firstButton"_s << 1;
  QTest::newRow("middle") << u"middleButton"_s << InfoDialog::kMiddle;
  QTest::newRow("second") << u"secondButton"_s << 0;
  QTest::newRow("Esc") << u"Esc"_s << 0;
  QTest::newRow("Enter") << u"Enter"_s << 1;
}

void DialogsTest::ThreeAnswers() {
  QFETCH(QString, press);
  QFETCH(int, answer);
  QList<QRect> places;
  QStringList captions;
  // Captions are taken from all three buttons but places only from visible ones, so three
  // rectangles in places shows that all three were visible.
  ModalDriver<InfoDialog> driver([&](InfoDialog& box) {
    for (const char* name : {"firstButton", "middleButton", "secondButton"}) {
      auto* button = box.findChild<QAbstractButton*>(name);
      if (button->isVisible()) places << button->geometry();
      captions << button->text();
    }
    if (press == u"Esc"_s || press == u"Enter"_s) {
      QTest::keyClick(box.windowHandle(), press == u"Esc"_s ? Qt::Key_Escape : Qt::Key_Return);
    } else {
      auto* button = box.findChild<QWidget*>(press);
      QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }
  });
  QCOMPARE(versetta::ShowChoice(u"Keep your changes to the text?"_s, u"Save"_s, u"Discard"_s,
                                u"Cancel"_s),
           answer);
  QCOMPARE(captions, (QStringList{u"Save"_s, u"Discard"_s, u"Cancel"_s}));
  // Three apart, in reading order, inside the box, the second in its usual place.
  QCOMPARE(places.size(), 3);
  QVERIFY(places[0].right() < places[1].left() && places[1].right() < places[2].left());
  QVERIFY(places[0].left() > 0 && places[2].right() < InfoDialog::kSize.width() - 1);
  // The last button keeps the two-button box's second place: 60 wide at x 131. The first button of
  // a two-button box sits at 62, so the pair leaves a 9-pixel gap (62 + 60 = 122, then 131).
  QCOMPARE(places[2], QRect(131, 72, 60, 25));
  // A box of two buttons after it has them where they always are, and no middle one.
  Seen next;
  AskAndAnswer(u"Delete selected items?"_s, u"Yes"_s, u"Cancel"_s, Act::Escape, next);
  // A two-button asking after a three-button one has its first button back at 62 and no middle
  // button, so the three-button layout is not kept.
  QCOMPARE(next.first_geometry, QRect(62, 72, 60, 25));
  QVERIFY(info_->findChild<QWidget*>("middleButton")->isHidden());
}

void DialogsTest::LongMessageWrapsInsideTheBox_data() {
  QTest::addColumn<QString>("message");
  QTest::addColumn<bool>("fits");
  QTest::newRow("four lines") << u"Please select something first ! Then press the button again, "
                                 u"or press Esc to go back to the list."_s
                              << true;
  // As long as what the program tells of a damaged collection.
  QTest::newRow("a paragraph")
      << u"Your collection, texts.dat, could not be read completely (the last text ends before "
         u"its length). The texts that could be read are in the list. The file as it was is "
         u"kept as \"texts.dat.damaged\" in the data folder, so nothing in it is lost."_s
      << false;
}

void DialogsTest::LongMessageWrapsInsideTheBox() {
  QFETCH(QString, message);
  QFETCH(bool, fits);
  const QRect main = window_->geometry();
  Seen seen;
  QCOMPARE(AskAndAnswer(message, u"Ok"_s, std::nullopt, Act::Enter, seen), 1);
  QCOMPARE(seen.message, message);
  // The needed height is compared with two line spacings of the label's font: more than two means
  // three lines or more.
  const int line = QFontMetrics(info_->findChild<QLabel*>("messageLabel")->font()).lineSpacing();
  QVERIFY2(seen.label_height_needed > 2 * line, "the message wraps onto three lines or more");
  // All of it shows, above the buttons, inside the box.
  QVERIFY2(seen.label_height_needed <= seen.label.height(),
           qPrintable(QString::number(seen.label_height_needed)));
  QVERIFY(QRect(QPoint(0, 0), seen.geometry.size()).contains(seen.label));
  QVERIFY(seen.first_geometry.top() > seen.label.bottom());
  QVERIFY(QRect(QPoint(0, 0), seen.geometry.size()).contains(seen.first_geometry));
  // The designed size while the message fits it; only taller, never wider.
  QCOMPARE(seen.geometry.width(), 198);
  if (fits) {
    QCOMPARE(seen.geometry.size(), QSize(198, 104));
  } else {
    QVERIFY(seen.geometry.height() > 104);
  }
  // The box is centred on the main window with integer halves. For example, a main window at x 100
  // and 640 wide puts the box at 100 + 320 - 99 = 321; y is worked out the same way with the box's
  // possibly taller height.
  QCOMPARE(seen.geometry.topLeft(),
           QPoint(main.left() + main.width() / 2 - 198 / 2,
                  main.top() + main.height() / 2 - seen.geometry.height() / 2));

  // The next short message has the designed size again.
  Seen next;
  // A taller box does not leave its height behind: the next short message gets 198 by 104, with
  // the buttons at their usual places.
  AskAndAnswer(u"Delete selected items?"_s, u"Yes"_s, u"Cancel"_s, Act::Escape, next);
  QCOMPARE(next.geometry.size(), QSize(198, 104));
  QCOMPARE(next.first_geometry, QRect(62, 72, 60, 25));
  QCOMPARE(next.second_geometry, QRect(131, 72, 60, 25));
}

void DialogsTest::CentredOnTheMainWindowWhereverItIs() {
  // Includes a place 3 pixels from the screen's left. The move is awaited with QTRY because the
  // window system may apply it later.
  for (const QPoint place : {QPoint(100, 60), QPoint(470, 290), QPoint(3, 400)}) {
    window_->move(place);
    QTRY_COMPARE(window_->geometry().topLeft(), place);
    const QRect main = window_->geometry();
    Seen seen;
    AskAndAnswer(u"Please select something first !"_s, u"Ok"_s, std::nullopt, Act::Enter, seen);
    // With the designed height of 104, the top is the main window's vertical middle minus 52.
    QCOMPARE(seen.geometry.topLeft(), QPoint(main.left() + main.width() / 2 - 198 / 2,
                                             main.top() + main.height() / 2 - 104 / 2));
  }
}

// The keys sent inside the box match the window's own shortcuts in the help text (C cover text, B
// beginnings, Down cycles modes, F11 full screen, N line numbers). The mode, the toolbar and full
// screen are then compared with their values from before.
void DialogsTest::KeysInTheBoxNeverReachTheWindow() {
  const MaskMode mode = session_->Practice().Mode();
  const bool toolbar = window_->IsToolbarShown();
  Seen seen;
  // Mode keys, F11 and the arrows, then Esc to close.
  AskAndAnswer(u"Accessible from main screen only"_s, u"Ok"_s, std::nullopt, Act::Escape, seen,
               {Qt::Key_C, Qt::Key_B, Qt::Key_Down, Qt::Key_F11, Qt::Key_N});
  QVERIFY(!seen.stayed_open);
  QCOMPARE(session_->Practice().Mode(), mode);
  QCOMPARE(window_->IsToolbarShown(), toolbar);
  QVERIFY(!window_->IsFullScreen());
  // Enter confirmed the box and did not toggle the toolbar behind it.
  AskAndAnswer(u"Accessible from main screen only"_s, u"Ok"_s, std::nullopt, Act::Enter, seen);
  QCOMPARE(window_->IsToolbarShown(), toolbar);
  // The window answers its keys again.
  QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
  KeyToWindow(Qt::Key_C);
  QCOMPARE(session_->Practice().Mode(), MaskMode::CoverText);
}

// ---- The help panel ----

void DialogsTest::HelpTextLineByLine() {
  QCOMPARE(HelpPanel::HelpText(), kHelpText);
  // There are 32 line ends, one after each of the 32 lines of kHelpText.
  QCOMPARE(HelpPanel::HelpText().count(u"\r\n"_s), 32);
  // The view shows the same lines with the laptop's font keys under the keypad's, then
  // the picture buttons' keys under a heading of their own, read-only, in the
  // fixed-width font.
  QString shown = kHelpText;
  // The view's plain text has LF between blocks and no CR, hence the replace. The trailing line
  // end of kHelpText plus the empty first entry of the list below give one blank line before the
  // recall-check line, and the shown text ends without a line end.
  shown.replace(u"\r\n"_s, u"\n"_s);
  shown.replace(
      u"Increase/Decrease font [ + - ]\n"_s,
      u"Increase/Decrease font [ + - ]\nFont size on a laptop  [ Ctrl+= Ctrl+- Ctrl+0 ]\n"_s);
  shown +=
      QStringList{
          u""_s,
          u"Recall check           [ T ]"_s,
          u"  give a word up       [ Tab ]"_s,
          u"  end the check        [ Esc ]"_s,
          u"Print the view         [ Ctrl+P ]"_s,
          u"Help                   [ F1 ]"_s,
          u""_s,
          u"Picture buttons:"_s,
          u""_s,
          u"Close Versetta         [ Ctrl+Q ]"_s,
          u"New text (clipboard)   [ Ctrl+V ]"_s,
          u"Edit the text          [ Ctrl+D ]"_s,
          u"Help and shortcuts     [ Ctrl+I ]"_s,
          u"Display options        [ Ctrl+O ]"_s,
          u"Save view as HTML      [ Ctrl+X ]"_s,
      }
          .join(u'\n');
  QCOMPARE(HelpView()->toPlainText(), shown);
  QVERIFY(HelpView()->isReadOnly());
  // QFontInfo reports the font actually matched, so fixedPitch checks that the view really draws
  // in a fixed-width face, not only that one was asked for.
  QCOMPARE(HelpView()->font().pixelSize(), 13);
  QVERIFY(QFontInfo(HelpView()->font()).fixedPitch());
}

void DialogsTest::HelpOverASmallWindowScrollsByItsBar() {
  // At the minimum size the help text is longer than the view, so the bar shows and its maximum is
  // above zero.
  window_->resize(window_->minimumSize());
  QTRY_COMPARE(window_->size(), window_->minimumSize());
  OpenHelp();
  QCOMPARE(Help()->parentWidget(), window_.get());
  QCOMPARE(Help()->geometry(), window_->TextArea()->geometry());
  ScrollBar* bar = HelpBar();
  QVERIFY(bar->isVisible());
  QCOMPARE(bar->width(), 26);
  // The bar is 26 pixels wide, and its right edge is on the panel's last column.
  QCOMPARE(bar->geometry().right(), Help()->width() - 1);
  QVERIFY(bar->Maximum() > 0);
  QCOMPARE(bar->Position(), 0);

  // Dragging the thumb down scrolls the text with it, step by step.
  const QPoint grab = bar->ThumbRect().center();
  QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, grab);
  // The thumb moves 3 pixels at a time, and the text's first row must match the bar's position
  // after each move, not only at the end.
  for (int y = grab.y() + 1; y < bar->height(); y += 3) {
    QTest::mouseMove(bar, QPoint(grab.x(), y));
    QCOMPARE(HelpTopRow(), bar->Position());
  }
  QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(grab.x(), bar->height() - 1));
  QCOMPARE(bar->Position(), bar->Maximum());
  QCOMPARE(HelpTopRow(), bar->Maximum());
  // The last line is in sight.
  const QPoint bottom_left(1, HelpView()->viewport()->height() - 2);
  QCOMPARE(HelpView()->cursorForPosition(bottom_left).blockNumber(), HelpView()->blockCount() - 1);

  // In a window that holds the whole text the bar goes: it is fitted on each
  // size change.
  window_->resize(window_->width() + 300, window_->height() + 500);
  QTRY_COMPARE(Help()->geometry(), window_->TextArea()->geometry());
  QTRY_VERIFY(!bar->isVisible());
  QCOMPARE(HelpTopRow(), 0);
  QCOMPARE(HelpView()->cursorForPosition(QPoint(1, 1)).blockNumber(), 0);
  // And it comes back when the window is small again.
  window_->resize(window_->minimumSize());
  QTRY_VERIFY(bar->isVisible());
  QVERIFY(bar->Maximum() > 0);
}

void DialogsTest::WheelAndKeysMoveTheBarWithTheView() {
  window_->resize(window_->minimumSize());
  OpenHelp();
  ScrollBar* bar = HelpBar();
  QVERIFY(bar->Maximum() > 0);

  // One notch down must move the view by at least a row, and the bar must follow it.
  SendWheel(HelpView()->viewport(), -120);
  QVERIFY(HelpTopRow() > 0);
  QCOMPARE(bar->Position(), HelpTopRow());
  // One turn of the wheel moves a page at most.
  for (int turn = 0; turn < 3; ++turn) SendWheel(HelpView()->viewport(), -120 * 50);
  QCOMPARE(HelpTopRow(), bar->Maximum());
  QCOMPARE(bar->Position(), bar->Maximum());

  // The keys go to the view itself, so it is given focus first.
  HelpView()->setFocus();
  QTest::keyClick(HelpView(), Qt::Key_PageUp);
  QVERIFY(HelpTopRow() < bar->Maximum());
  QCOMPARE(bar->Position(), HelpTopRow());
  // Home takes the view to the top, and the bar with it.
  QTest::keyClick(HelpView(), Qt::Key_Home);
  QCOMPARE(HelpTopRow(), 0);
  QCOMPARE(bar->Position(), 0);
}

void DialogsTest::OpenFolderOnlyWhileItExists() {
  OpenHelp();
  // This is the data folder the session uses; it must exist before the first click.
  const QString folder = QString::fromStdString(session_->Files().Folder.Path().string());
  QVERIFY(QFileInfo(folder).isDir());
  auto* button = Help()->findChild<QWidget*>("openFolderButton");
  // The button's right edge sits 3 pixels in from the panel's right edge; for example, a panel 640
  // wide puts it at column 636.
  QCOMPARE(button->geometry().right(), Help()->width() - 1 - 3);
  QCOMPARE(button->size(), QSize(121, 25));

  // The click goes to the recording opener from init, which yields one URL: a local file naming
  // the data folder.
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
  QCOMPARE(opened_.size(), 1);
  QVERIFY(opened_[0].isLocalFile());
  QCOMPARE(QDir(opened_[0].toLocalFile()), QDir(folder));

  // Once the folder is removed, a click opens nothing more, and the help panel stays up.
  QVERIFY(QDir(folder).removeRecursively());
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
  QCOMPARE(opened_.size(), 1);
  QVERIFY(Help()->isVisible());
}

void DialogsTest::HelpClosesByItsButtonAndEsc() {
  // Opening help hides no other panel and it lies on top; the host's rules
  // are tested with the practice session. Here: its own ways out.
  OpenHelp();
  auto* close = Help()->findChild<QWidget*>("helpCloseButton");
  // Close sits at x 3 and About at 83, both 74 wide: 3 + 74 = 77 leaves a 6-pixel gap between
  // them.
  QCOMPARE(close->geometry(), QRect(3, 5, 74, 25));
  QCOMPARE(Help()->findChild<QWidget*>("aboutButton")->geometry(), QRect(83, 5, 74, 25));
  QTest::mouseClick(close, Qt::LeftButton, Qt::NoModifier, close->rect().center());
  QVERIFY(!Help()->isVisible());
  QVERIFY(!session_->Panels().IsShown(Panel::Help));

  OpenHelp();
  // Esc is tried twice, once with focus in the help text and once on the window, and it closes
  // help either way.
  HelpView()->setFocus();
  KeyToWindow(Qt::Key_Escape);
  QVERIFY(!Help()->isVisible());

  OpenHelp();
  window_->setFocus();
  KeyToWindow(Qt::Key_Escape);
  QVERIFY(!Help()->isVisible());
}

void DialogsTest::F1OpensTheHelpWhateverShows_data() {
  QTest::addColumn<QString>("before");
  // An empty name opens nothing first. The others name a picture button to click, and "check"
  // starts a recall check by its key T.
  QTest::newRow("the practice view") << u""_s;
  QTest::newRow("the editor") << u"editTextButton"_s;
  QTest::newRow("the browser") << u"collectionButton"_s;
  QTest::newRow("a check") << u"check"_s;
}

void DialogsTest::F1OpensTheHelpWhateverShows() {
  QFETCH(QString, before);
  if (before == u"check"_s) {
    KeyToWindow(Qt::Key_T);
    QVERIFY(session_->Check()->Asking());
  } else if (!before.isEmpty()) {
    auto* picture = window_->findChild<QWidget*>(before);
    QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, picture->rect().center());
    // Waits until the opened panel takes the keys, so F1 is tested while a panel would otherwise
    // receive it.
    QTRY_VERIFY(session_->Panels().TakesKeys());
  }
  KeyToWindow(Qt::Key_F1);
  QTRY_VERIFY(Help()->isVisible());
  QVERIFY(session_->Panels().IsShown(Panel::Help));
  // Taken as the help key, not as an answer of the check.
  if (before == u"check"_s) QCOMPARE(session_->Check()->Check()->Current(), std::size_t{0});
}

void DialogsTest::MessageKeepsAnEvenMargin_data() {
  QTest::addColumn<QString>("message");
  QTest::newRow("one line") << u"Delete selected items?"_s;
  QTest::newRow("four lines") << u"Please select something first ! Then press the button again, "
                                 u"or press Esc to go back to the list."_s;
  QTest::newRow("a paragraph")
      << u"Your collection, texts.dat, could not be read completely (the last text ends before "
         u"its length). The texts that could be read are in the list. The file as it was is "
         u"kept as \"texts.dat.damaged\" in the data folder, so nothing in it is lost."_s;
}

void DialogsTest::MessageKeepsAnEvenMargin() {
  QFETCH(QString, message);
  // The smallest margin, in pixels, that the label and its painted letters must keep from the
  // gradient's edges.
  constexpr int kAtLeast = 6;
  QRect gradient;
  QRect label;
  QRect text;
  ModalDriver<InfoDialog> driver([&](InfoDialog& box) {
    auto* ground = box.findChild<QWidget*>("infoGradient");
    gradient = ground->geometry();
    label = box.findChild<QLabel*>("messageLabel")->geometry();
    // The message is white on a grey no lighter than silver: its strokes are the
    // light pixels over the gradient.
    const QImage shot = box.grab().toImage();
    // Pixels with a lightness above 200 count as letters. Silver has a lightness of 192, so the
    // grey underneath never counts.
    text = PaintedBounds(shot, gradient, [](const QColor& c) { return c.lightness() > 200; });
    // The box is rejected right after the measurement, so ShowInfo returns without any key or
    // click.
    box.reject();
  });
  ShowInfo(message, u"Ok"_s);
  // Acted makes sure the measurements above were taken and are not the empty rects they started
  // as.
  QVERIFY(driver.Acted());
  // Its room keeps the same margin from the left, the top and the right of the box.
  const int left = label.left() - gradient.left();
  QVERIFY2(left >= kAtLeast, qPrintable(QString::number(left)));
  // The top and right margins must equal the left one exactly; only the left margin is checked
  // against kAtLeast.
  QCOMPARE(label.top() - gradient.top(), left);
  QCOMPARE(gradient.right() - label.right(), left);
  // And the letters stay inside it, clear of the edges.
  QVERIFY(!text.isEmpty());
  QVERIFY2(text.left() - gradient.left() >= kAtLeast, qPrintable(QString::number(text.left())));
  QVERIFY2(text.top() - gradient.top() >= kAtLeast, qPrintable(QString::number(text.top())));
  QVERIFY2(gradient.right() - text.right() >= kAtLeast, qPrintable(QString::number(text.right())));
}

void DialogsTest::AboutBoxOverHelp() {
  OpenHelp();
  auto* about_button = Help()->findChild<QWidget*>("aboutButton");
  bool was_modal = false;
  QRect place;
  ModalDriver<AboutBox> driver([&](AboutBox& box) {
    // The box must be modal and also the active modal widget, so it blocks the window behind it;
    // Esc then answers it.
    was_modal = box.isModal() && QApplication::activeModalWidget() == &box;
    place = box.geometry();
    QTest::keyClick(box.windowHandle(), Qt::Key_Escape);
  });
  QTest::mouseClick(about_button, Qt::LeftButton, Qt::NoModifier, about_button->rect().center());
  QVERIFY(driver.Acted());
  QVERIFY(was_modal);
  QVERIFY(!About()->isVisible());
  // Centred on the main window; help stays open under it.
  const QRect main = window_->geometry();
  // Centres are compared, so a box of odd width or height is judged with the same integer halving
  // on both sides.
  QCOMPARE(place.center(),
           QRect(main.left() + main.width() / 2 - place.width() / 2,
                 main.top() + main.height() / 2 - place.height() / 2, place.width(), place.height())
               .center());
  QCOMPARE(About()->findChild<QWidget*>("aboutGradient")->size(), QSize(312, 130));
  QVERIFY(Help()->isVisible());
  // Closing by Esc opened no link.
  QVERIFY(opened_.isEmpty());

  // "Close" closes it as well.
  ModalDriver<AboutBox> closer([](AboutBox& box) {
    auto* close = box.findChild<QWidget*>("aboutCloseButton");
    QTest::mouseClick(close, Qt::LeftButton, Qt::NoModifier, close->rect().center());
  });
  QTest::mouseClick(about_button, Qt::LeftButton, Qt::NoModifier, about_button->rect().center());
  QVERIFY(closer.Acted());
  QVERIFY(!About()->isVisible());
  QVERIFY(Help()->isVisible());
}

void DialogsTest::AboutLinkClosesTheBoxThenOpens() {
  // The address must be valid and non-empty, because the test compares it with the URL that was
  // opened.
  QVERIFY(AboutBox::LinkAddress().isValid());
  QVERIFY(!AboutBox::LinkAddress().isEmpty());
  bool box_gone_when_opened = false;
  // This opener also notes whether the About box was already hidden when the URL was opened, and
  // the test requires that to be true.
  versetta::SetUrlOpener([&](const QUrl& url) {
    box_gone_when_opened = !About()->isVisible();
    opened_ << url;
    return true;
  });
  OpenHelp();
  ModalDriver<AboutBox> driver([](AboutBox& box) {
    auto* link = box.findChild<QLabel*>("linkLabel");
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, link->rect().center());
  });
  auto* about_button = Help()->findChild<QWidget*>("aboutButton");
  QTest::mouseClick(about_button, Qt::LeftButton, Qt::NoModifier, about_button->rect().center());
  QVERIFY(driver.Acted());
  QVERIFY(!About()->isVisible());
  // Exactly one URL was opened: the box's own address.
  QCOMPARE(opened_, QList<QUrl>{AboutBox::LinkAddress()});
  QVERIFY(box_gone_when_opened);
}

void DialogsTest::AboutBoxKeepsAMargin() {
  OpenHelp();
  QRect inside;
  QList<QRect> parts;
  ModalDriver<AboutBox> driver([&](AboutBox& box) {
    auto* gradient = box.findChild<QWidget*>("aboutGradient");
    // Measured in the gradient's own coordinates, starting at 0,0.
    inside = gradient->rect();
    for (const char* name : {"aboutPicture", "programNameLabel", "linkLabel", "aboutCloseButton"})
      parts << gradient->findChild<QWidget*>(name)->geometry();
    box.reject();
  });
  auto* about_button = Help()->findChild<QWidget*>("aboutButton");
  QTest::mouseClick(about_button, Qt::LeftButton, Qt::NoModifier, about_button->rect().center());
  QVERIFY(driver.Acted());
  // Picture, name, link and button stay four pixels or more inside the box's edges.
  for (const QRect& part : parts) {
    // Each part must lie inside the gradient shrunk by 4 pixels on every side; with the 312 by 130
    // gradient, the allowed area runs from 4,4 to 307,125.
    QVERIFY2(inside.adjusted(4, 4, -4, -4).contains(part), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                          .arg(part.x())
                                                                          .arg(part.y())
                                                                          .arg(part.width())
                                                                          .arg(part.height())));
  }
}

// Builds the QApplication that the widgets need and runs each private slot as a test.
QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
