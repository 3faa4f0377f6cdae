// The practice session with panels laid over the text area: where the panel host
// puts them, which opening hides which, where the focus goes, and which keys are
// commands and which reach the panel's own controls. Stand-in panels (line edits)
// take the place of the real ones.
#define QTEST_QPA_MOUSE_HANDLING
#include "app/practice_session.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "practice/key_router.h"
#include "practice/panel_host.h"
#include "practice/practice_controller.h"
#include "practice/practice_window.h"
#include "view/practice_view.h"

using versetta::KeyCommand;
using versetta::MaskMode;
using versetta::Panel;
using versetta::PanelHost;
using versetta::PracticeSession;
using versetta::PracticeWindow;

namespace {

// The handler that was in place before initTestCase installed DropMaskWarnings; each message not
// about window masks is handed on to it, so other warnings still print.
QtMessageHandler default_handler = nullptr;

// Swallows only messages whose text contains the window-mask phrase; any other message reaches the
// previous handler with its type and context unchanged.
void DropMaskWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.contains("does not support setting window masks")) return;
  default_handler(type, context, text);
}

// A line edit that remembers every key that reached it.
class KeyLog : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  // Qt key codes in the order they arrived; KeysWithAPanelShown reads it to tell a key the panel
  // received from one the session took as a command.
  QList<int> keys;

 protected:
  // Records the key first, then lets the line edit handle it as usual, so typing still changes the
  // edit's text.
  void keyPressEvent(QKeyEvent* event) override {
    keys << event->key();
    QLineEdit::keyPressEvent(event);
  }
};

// What the practice keys can change, to tell a command that ran from a key
// that went on to a panel.
struct Practice {
  // One snapshot of what a practice command can change; mode holds the MaskMode as an int and
  // amount the engine's amount position, both read in State.
  int mode = 0;
  int amount = 0;
  int font_size = 0;
  bool toolbar = false;
  bool line_numbers = false;
  bool full_screen = false;
  bool quick_reveal = false;
  bool help = false;
  // The defaulted comparison covers every field, so a command that changes any one of them makes
  // two snapshots differ; the tests use !(a == b) to mean that a command ran.
  bool operator==(const Practice&) const = default;
};

}  // namespace

class PracticeSessionTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before every test function: it installs the message filter and keeps the application
  // from quitting when the window goes away in cleanup.
  void initTestCase();
  void init();
  void cleanup();

  void KeysWithAPanelShown_data();
  void KeysWithAPanelShown();
  void TypingReachesALineEditOverTheText();
  void KeyTableHasOneCommandPerKey();

  void PanelsTakeTheTextAreasPlace();
  void OptionsSitInsideAndGoOnResize();
  void OpeningRules();
  void FocusGoesBackWhenAPanelCloses();

 private:
  KeyLog* AddPanel(Panel which, const char* name);
  Practice State() const;
  QWidget* TextArea() const { return window_->TextArea(); }

  // A temporary folder whose path the session gets as its data directory; it is reset last in
  // cleanup, after the window.
  std::unique_ptr<QTemporaryDir> data_;
  std::unique_ptr<PracticeWindow> window_;
  PracticeSession* session_ = nullptr;
  KeyLog* panels_[4] = {};
};

void PracticeSessionTest::initTestCase() {
  default_handler = qInstallMessageHandler(DropMaskWarnings);
  QApplication::setQuitOnLastWindowClosed(false);
}

// The order matters: the folder and the window must exist before the session that takes them, and
// the session before AddPanel, which registers each panel with the session's panel host.
void PracticeSessionTest::init() {
  data_ = std::make_unique<QTemporaryDir>();
  window_ = std::make_unique<PracticeWindow>();
  session_ = new PracticeSession(*window_, data_->path().toStdString());
  for (const auto& [which, name] : {std::pair{Panel::Editor, "Editor"},
                                    {Panel::Browser, "Browser"},
                                    {Panel::Help, "Help"},
                                    {Panel::Options, "Options"}}) {
    panels_[static_cast<int>(which)] = AddPanel(which, name);
  }
  window_->move(100, 60);
  window_->show();
  // The focus checks compare QApplication::focusWidget, so the window has to be active before any
  // test function starts.
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void PracticeSessionTest::cleanup() {
  window_.reset();
  session_ = nullptr;
  data_.reset();
}

// A panel starts without a parent widget at 285 by 205; once it opens, the host decides its parent
// and place, as PanelsTakeTheTextAreasPlace and OptionsSitInsideAndGoOnResize check.
KeyLog* PracticeSessionTest::AddPanel(Panel which, const char* name) {
  // Held elsewhere until it opens, as the companion window holds the real panels.
  auto* panel = new KeyLog;
  panel->setObjectName(QString::fromLatin1(name));
  panel->resize(285, 205);
  // Without a parent to free it, each panel's lifetime is tied to the window's; deleteLater defers
  // the deletion to a later pass of the event loop.
  connect(window_.get(), &QObject::destroyed, panel, &QObject::deleteLater);
  session_->Panels().Add(which, panel);
  return panel;
}

// Reads each snapshot field from the practice controller, the window and the panel host, so two
// calls around a key show whether that key ran a command.
Practice PracticeSessionTest::State() const {
  const versetta::PracticeController& practice = session_->Practice();
  Practice p;
  p.mode = static_cast<int>(practice.Mode());
  p.amount = practice.Engine().GetAmount().Position();
  p.font_size = window_->View()->FontSize();
  p.toolbar = window_->IsToolbarShown();
  p.line_numbers = practice.Options().LineNumbers;
  p.full_screen = window_->IsFullScreen();
  p.quick_reveal = practice.QuickRevealActive();
  p.help = session_->Panels().IsShown(Panel::Help);
  return p;
}

// Each row opens one panel, or none for -1, sends one key with its modifiers, and says whether the
// key must run a command or reach the focused control.
void PracticeSessionTest::KeysWithAPanelShown_data() {
  QTest::addColumn<int>("panel");  // -1: none
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<bool>("command");  // else the key reaches the focused control

  const int none = -1;
  const int editor = static_cast<int>(Panel::Editor);
  const int browser = static_cast<int>(Panel::Browser);
  const int help = static_cast<int>(Panel::Help);
  const int options = static_cast<int>(Panel::Options);
  const int keypad = Qt::KeypadModifier;
  // With the editor or browser open, these keys all go to the panel's line edit, C among them,
  // which sets the cover mode once the editor is closed in TypingReachesALineEditOverTheText.
  for (const auto& [name, panel] : {std::pair{"editor", editor}, {"browser", browser}}) {
    for (const auto& [key_name, key] : {std::pair{"C", int(Qt::Key_C)},
                                        {"A", Qt::Key_A},
                                        {"S", Qt::Key_S},
                                        {"M", Qt::Key_M},
                                        {"N", Qt::Key_N},
                                        {"Space", Qt::Key_Space},
                                        {"Enter", Qt::Key_Return},
                                        {"Left", Qt::Key_Left},
                                        {"Down", Qt::Key_Down},
                                        {"Escape", Qt::Key_Escape}}) {
      QTest::addRow("%s: %s goes to the panel", name, key_name) << panel << key << 0 << false;
    }
    // Plus goes to the panel even with the keypad modifier set, the modifier that makes * a
    // font-size key when no panel is open.
    QTest::addRow("%s: keypad + goes to the panel", name)
        << panel << int(Qt::Key_Plus) << keypad << false;
    QTest::addRow("%s: F11 is still full screen", name) << panel << int(Qt::Key_F11) << 0 << true;
  }
  // Help leaves the practice keys working: C and Right still change the practice, and Escape
  // closes help, which shows in the help field.
  QTest::newRow("help: C still covers the text") << help << int(Qt::Key_C) << 0 << true;
  QTest::newRow("help: Right still moves the amount") << help << int(Qt::Key_Right) << 0 << true;
  QTest::newRow("help: Escape closes it") << help << int(Qt::Key_Escape) << 0 << true;
  QTest::newRow("options: N switches the line numbers") << options << int(Qt::Key_N) << 0 << true;
  QTest::newRow("options: Ctrl+Enter hides the toolbar")
      << options << int(Qt::Key_Return) << int(Qt::ControlModifier) << true;
  // With no panel, only the keypad counts for font keys: the main keyboard's plus changes nothing,
  // and neither does Escape without help open, nor X.
  QTest::newRow("none: keypad * is a font size") << none << int(Qt::Key_Asterisk) << keypad << true;
  QTest::newRow("none: the main keyboard's + is not") << none << int(Qt::Key_Plus) << 0 << false;
  QTest::newRow("none: Escape with no help open is not")
      << none << int(Qt::Key_Escape) << 0 << false;
  QTest::newRow("none: X is not") << none << int(Qt::Key_X) << 0 << false;
}

// Opens the row's panel and waits for the focus to land on it, then clicks the key at the focused
// widget and compares snapshots taken before and after.
void PracticeSessionTest::KeysWithAPanelShown() {
  QFETCH(int, panel);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(bool, command);
  QWidget* target = window_->View();
  KeyLog* log = nullptr;
  if (panel >= 0) {
    // Open reports whether the panel could be shown; the focus may move to it a moment later,
    // hence the waiting comparison.
    QVERIFY(session_->Panels().Open(static_cast<Panel>(panel)));
    log = panels_[panel];
    QTRY_COMPARE(QApplication::focusWidget(), log);
    target = log;
  } else {
    QTRY_COMPARE(QApplication::focusWidget(), window_->View());
  }
  const Practice before = State();
  // The key goes to the focused widget, as a real key press would, so a command has to be picked
  // out before the line edit handles the key.
  QTest::keyClick(target, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
  // Full screen changes once the window system reports it, a moment after the key.
  if (command) {
    QTRY_VERIFY(!(State() == before));
  } else {
    QVERIFY(State() == before);
  }
  // With no panel there is no log; otherwise a command key must not reach the line edit, and any
  // other key must.
  if (log != nullptr) QCOMPARE(log->keys.contains(key), !command);
}

// The sentence holds letters such as C, S, M and N, yet the edit gets every character and the
// practice snapshot stays the same.
void PracticeSessionTest::TypingReachesALineEditOverTheText() {
  QVERIFY(session_->Panels().Open(Panel::Editor));
  KeyLog* edit = panels_[static_cast<int>(Panel::Editor)];
  QTRY_COMPARE(QApplication::focusWidget(), edit);
  const Practice before = State();
  QTest::keyClicks(edit, "Cats and a Lamb, Seen by Moonlight");
  // Left puts the cursor before the final t, so Backspace deletes the h: "Moonlight" becomes
  // "Moonligt", showing the editing keys worked inside the line edit.
  QTest::keyClick(edit, Qt::Key_Left);
  QTest::keyClick(edit, Qt::Key_Backspace);
  QCOMPARE(edit->text(), QStringLiteral("Cats and a Lamb, Seen by Moonligt"));
  QVERIFY(State() == before);
  // Closed, the same letters are commands again.
  session_->Panels().Close(Panel::Editor);
  // Focus returns to the view once the editor is closed; the check waits in case the move comes
  // later.
  QTRY_COMPARE(QApplication::focusWidget(), window_->View());
  QTest::keyClick(window_->View(), Qt::Key_C);
  QCOMPARE(session_->Practice().Mode(), MaskMode::CoverText);
  // The hidden editor's text does not gain the C, so the key reached the view only.
  QVERIFY(!edit->text().endsWith('C'));
}

// Keys are compared as (key, keypad-only) pairs, so one key may have two rows as long as only one
// of them is keypad-only.
void PracticeSessionTest::KeyTableHasOneCommandPerKey() {
  // A key matches at most one row, and every practice command has a key.
  QSet<QPair<int, bool>> keys;
  QSet<int> commands;
  for (const versetta::KeyBinding& binding : versetta::PracticeKeyTable()) {
    QVERIFY2(!keys.contains({binding.Key, binding.KeypadOnly}), "a key bound twice");
    keys.insert({binding.Key, binding.KeypadOnly});
    commands.insert(static_cast<int>(binding.Command));
  }
  // These four commands are raised without a table row, so the loop below requires them to be
  // absent from the table and every other command to be present.
  const QList<KeyCommand> not_in_table{KeyCommand::HideHelp, KeyCommand::ShowHelp,
                                       KeyCommand::ToggleFullScreen, KeyCommand::EndQuickReveal};
  // Walks every value from 0 up to and including FontReset, so a command with no row, or one of
  // these four with a row, fails at its own value.
  for (int c = 0; c <= static_cast<int>(KeyCommand::FontReset); ++c) {
    QCOMPARE(commands.contains(c), !not_in_table.contains(static_cast<KeyCommand>(c)));
  }
}

// Browser and help become children of the window with the text area's exact geometry, and must
// keep it through a resize and a trip into and out of full screen.
void PracticeSessionTest::PanelsTakeTheTextAreasPlace() {
  PanelHost& panels = session_->Panels();
  for (const Panel which : {Panel::Browser, Panel::Help}) {
    QVERIFY(panels.Open(which));
    QWidget* panel = panels.Widget(which);
    QCOMPARE(panel->parentWidget(), window_.get());
    QCOMPARE(panel->geometry(), TextArea()->geometry());
  }
  // A larger window and full screen carry both along, help still on top.
  window_->resize(1000, 700);
  // The panels follow the text area through later layout events, so this waits; once the browser
  // has caught up, help is expected to match as well.
  QTRY_COMPARE(panels.Widget(Panel::Browser)->geometry(), TextArea()->geometry());
  QCOMPARE(panels.Widget(Panel::Help)->geometry(), TextArea()->geometry());
  window_->ToggleFullScreen();
  QTRY_VERIFY(window_->IsFullScreen());
  QTRY_COMPARE(panels.Widget(Panel::Help)->geometry(), TextArea()->geometry());
  // childAt returns the topmost child at the text area's centre, which shows help stacked above
  // the browser.
  QCOMPARE(window_->childAt(TextArea()->geometry().center()), panels.Widget(Panel::Help));
  window_->ToggleFullScreen();
  QTRY_COMPARE(panels.Widget(Panel::Browser)->geometry(), TextArea()->geometry());
}

// Options becomes a child of the text area itself; with an area 800 wide and a panel 285 wide, x
// comes to 400 - 142 = 258, and its bottom edge sits at half the area's height.
void PracticeSessionTest::OptionsSitInsideAndGoOnResize() {
  PanelHost& panels = session_->Panels();
  QVERIFY(panels.Open(Panel::Options));
  QWidget* options = panels.Widget(Panel::Options);
  QCOMPARE(options->parentWidget(), TextArea());
  // Centred across, its bottom edge on the area's middle line.
  QCOMPARE(options->x(), TextArea()->width() / 2 - options->width() / 2);
  QCOMPARE(options->y() + options->height(), TextArea()->height() / 2);
  // Switching line numbers lays the frame out again but changes no size: it stays.
  QTest::keyClick(options, Qt::Key_N);
  // N, sent while options has the focus, toggles the line numbers; the panel must still be shown
  // after that.
  QVERIFY(panels.IsShown(Panel::Options));
  QList<Panel> closed;
  // Records each Closed signal; the resize below must close options and report exactly that one
  // panel, once.
  connect(&panels, &PanelHost::Closed, this, [&closed](Panel which) { closed << which; });
  window_->resize(window_->width() + 40, window_->height());
  QTRY_VERIFY(!panels.IsShown(Panel::Options));
  QCOMPARE(closed, QList<Panel>{Panel::Options});
}

// Which panels may share the text area: help and options together, the browser alone, help over
// the browser or the editor, the editor over the browser, but not the browser over the editor.
void PracticeSessionTest::OpeningRules() {
  PanelHost& panels = session_->Panels();
  // Lists the shown panels in a fixed order joined by spaces, so the expected strings do not
  // depend on the order of opening.
  const auto shown = [&panels] {
    QStringList names;
    for (const auto& [which, name] : {std::pair{Panel::Editor, "editor"},
                                      {Panel::Browser, "browser"},
                                      {Panel::Help, "help"},
                                      {Panel::Options, "options"}}) {
      if (panels.IsShown(which)) names << name;
    }
    return names.join(' ');
  };
  QVERIFY(panels.Open(Panel::Help));
  QVERIFY(panels.Open(Panel::Options));
  QCOMPARE(shown(), QStringLiteral("help options"));
  // Opening the browser hides both help and options.
  QVERIFY(panels.Open(Panel::Browser));
  QCOMPARE(shown(), QStringLiteral("browser"));
  QVERIFY(panels.Open(Panel::Help));
  QCOMPARE(shown(), QStringLiteral("browser help"));
  // Opening the editor hides help but keeps the browser, which lies beneath the editor, as the
  // centre check shows.
  QVERIFY(panels.Open(Panel::Editor));
  QCOMPARE(shown(), QStringLiteral("editor browser"));
  QCOMPARE(window_->childAt(TextArea()->geometry().center()), panels.Widget(Panel::Editor));
  // The browser cannot open over the editor.
  panels.Close(Panel::Browser);
  // With the editor shown, Open refuses the browser and returns false, and the shown set stays as
  // it was.
  QVERIFY(!panels.Open(Panel::Browser));
  QCOMPARE(shown(), QStringLiteral("editor"));
  QVERIFY(panels.Open(Panel::Help));
  QCOMPARE(shown(), QStringLiteral("editor help"));
  QCOMPARE(window_->childAt(TextArea()->geometry().center()), panels.Widget(Panel::Help));
}

// Focus follows the newest panel as panels open, stays put through a full-screen switch, and falls
// back to the panel below, then to the view, as panels close.
void PracticeSessionTest::FocusGoesBackWhenAPanelCloses() {
  PanelHost& panels = session_->Panels();
  QWidget* view = window_->View();
  QTRY_COMPARE(QApplication::focusWidget(), view);
  QVERIFY(panels.Open(Panel::Browser));
  QTRY_COMPARE(QApplication::focusWidget(), panels.Widget(Panel::Browser));
  QVERIFY(panels.Open(Panel::Editor));
  QTRY_COMPARE(QApplication::focusWidget(), panels.Widget(Panel::Editor));
  // A render while a panel holds the focus leaves it there.
  QTest::keyClick(panels.Widget(Panel::Editor), Qt::Key_F11);
  QTRY_VERIFY(window_->IsFullScreen());
  QCOMPARE(QApplication::focusWidget(), panels.Widget(Panel::Editor));
  // The panel closing itself, as its own "Close" does.
  panels.Widget(Panel::Editor)->hide();
  // Hidden directly rather than through Close, so the host has to notice by itself and pass the
  // focus to the browser underneath.
  QTRY_COMPARE(QApplication::focusWidget(), panels.Widget(Panel::Browser));
  panels.Close(Panel::Browser);
  QTRY_COMPARE(QApplication::focusWidget(), view);
}

QTEST_MAIN(PracticeSessionTest)
#include "practice_session_test.moc"
