// What assistive technology and the keyboard alone get of the real window and its
// panels, offscreen, in a temporary data folder: every control that takes the
// focus or a click has a role and a name; the named controls answer as the table
// says, and their actions do what a click does; the practice view's text never
// holds a word it hides; Tab reaches every control of a panel and Escape closes
// it; the Ctrl keys click their pictures and leave the practice keys as they are.
// (Offscreen there is no accessibility bridge to hear events: what is announced is
// heard over the real bus by tests/smoke/accessibility_smoke.sh.)
#define QTEST_QPA_MOUSE_HANDLING
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "app/practice_session.h"
#include "check/check_controller.h"
#include "practice/panel_host.h"
#include "practice/practice_controller.h"
#include "session_window.h"
#include "view/practice_view.h"

using versetta::MaskMode;
using versetta::Panel;
using namespace Qt::StringLiterals;

namespace {

// The text every case practises: no word of it is shorter than three letters, so a
// hidden word's text cannot turn up by chance inside a placeholder.
const std::u16string kBody = u"Mary owned little lamb\r\nwhose fleece shone white\r\n";
const QStringList kWords{u"Mary"_s,  u"owned"_s,  u"little"_s, u"lamb"_s,
                         u"whose"_s, u"fleece"_s, u"shone"_s,  u"white"_s};

QAccessibleInterface* Accessible(QObject* object) {
  return QAccessible::queryAccessibleInterface(object);
}

bool Clickable(const QWidget& widget) {
  return widget.cursor().shape() == Qt::PointingHandCursor ||
         qobject_cast<const QAbstractButton*>(&widget) != nullptr;
}

bool IsControl(const QWidget& widget) {
  // A list's or text box's viewport is part of it, not a control of its own.
  const auto* area = qobject_cast<const QAbstractScrollArea*>(widget.parentWidget());
  if (area != nullptr && area->viewport() == &widget) return false;
  return widget.isVisible() && widget.isEnabled() &&
         (widget.focusPolicy() != Qt::NoFocus || Clickable(widget));
}

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void EveryControlHasARoleAndAName();
  void ControlsAnswerAsTheTableSays_data();
  void ControlsAnswerAsTheTableSays();
  void ActionsDoWhatAClickDoes();
  void TheViewNeverReadsAHiddenWord_data();
  void TheViewNeverReadsAHiddenWord();
  void TabReachesEveryPanelControlAndEscapeClosesIt_data();
  void TabReachesEveryPanelControlAndEscapeClosesIt();
  void CtrlKeysClickTheirPicturesAndLeaveThePracticeKeys();

 private:
  QWidget* Child(const char* name) const { return w_->Child(name); }
  versetta::PracticeController& Practice() const { return w_->session->Practice(); }
  QWidget* PanelOf(Panel which) const { return w_->session->Panels().Widget(which); }
  void Open(Panel which);
  QString ViewText() const;

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<versetta::test::SessionWindow> w_;
};

void AccessibilityTest::init() {
  versetta::test::QuietMaskWarnings();
  dir_ = std::make_unique<QTemporaryDir>();
  w_ = std::make_unique<versetta::test::SessionWindow>(dir_->path());
  QVERIFY(QTest::qWaitForWindowActive(&w_->window));
  Practice().LoadText(u"Lamb", kBody);
}

void AccessibilityTest::cleanup() {
  w_.reset();
  dir_.reset();
}

void AccessibilityTest::Open(Panel which) {
  const char* picture = which == Panel::Browser  ? "collectionButton"
                        : which == Panel::Editor ? "editTextButton"
                        : which == Panel::Help   ? "helpButton"
                                                 : "optionsButton";
  QWidget* button = Child(picture);
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
  QTRY_VERIFY(PanelOf(which)->isVisible());
}

QString AccessibilityTest::ViewText() const {
  QAccessibleTextInterface* text = Accessible(w_->window.View())->textInterface();
  return text == nullptr ? QString() : text->text(0, text->characterCount());
}

void AccessibilityTest::EveryControlHasARoleAndAName() {
  // The window alone, then with each panel over it, then the check's summary.
  const auto walk = [](QWidget& root, const QString& where) {
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
      if (!IsControl(*widget)) continue;
      QAccessibleInterface* iface = Accessible(widget);
      const QString what = where + u": "_s + widget->objectName();
      QVERIFY2(iface != nullptr, qPrintable(what));
      const QAccessible::Role role = iface->role();
      QVERIFY2(role != QAccessible::NoRole && role != QAccessible::Client &&
                   role != QAccessible::Pane && role != QAccessible::StaticText,
               qPrintable(what + u" has no role of a control"_s));
      QVERIFY2(!iface->text(QAccessible::Name).trimmed().isEmpty(),
               qPrintable(what + u" has no name"_s));
    }
  };
  walk(w_->window, u"window"_s);
  for (const Panel which : {Panel::Browser, Panel::Editor, Panel::Help, Panel::Options}) {
    Open(which);
    walk(w_->window, QString::number(static_cast<int>(which)));
    PanelOf(which)->hide();
  }
  QTest::keyClick(w_->window.View(), Qt::Key_T);
  for (int i = 0; i < kWords.size(); ++i) QTest::keyClick(w_->window.View(), Qt::Key_Tab);
  QTRY_VERIFY(w_->session->Check()->SummaryShown());
  walk(*w_->session->Check()->Summary(), u"summary"_s);
}

void AccessibilityTest::ControlsAnswerAsTheTableSays_data() {
  QTest::addColumn<int>("panel");  // -1: none
  QTest::addColumn<QString>("control");
  QTest::addColumn<int>("role");
  QTest::addColumn<QString>("name");
  const auto row = [](int panel, const char* control, QAccessible::Role role, const QString& name) {
    QTest::newRow(control) << panel << QString::fromLatin1(control) << static_cast<int>(role)
                           << name;
  };
  using A = QAccessible;
  row(-1, "closeButton", A::Button, u"Close"_s);
  row(-1, "fontUpButton", A::Button, u"Larger font"_s);
  row(-1, "fontDownButton", A::Button, u"Smaller font"_s);
  row(-1, "quickRevealButton", A::Button, u"Reveal all"_s);
  row(-1, "collectionButton", A::Button, u"Your texts"_s);
  row(-1, "addTextButton", A::Button, u"New text from clipboard"_s);
  row(-1, "editTextButton", A::Button, u"Edit text"_s);
  row(-1, "helpButton", A::Button, u"Help"_s);
  row(-1, "optionsButton", A::Button, u"Display options"_s);
  row(-1, "toolbarToggle", A::Button, u"Show or hide the toolbar"_s);
  row(-1, "exportPicture", A::Button, u"Save as HTML"_s);
  row(-1, "checkPicture", A::Button, u"Check yourself"_s);
  row(-1, "showAllLabel", A::RadioButton, u"Show all"_s);
  row(-1, "firstLetterBlanksLabel", A::RadioButton, u"First letter & blanks"_s);
  row(-1, "coverTextLabel", A::RadioButton, u"Cover text"_s);
  row(-1, "spreadEvenlyLabel", A::CheckBox, u"Spread evenly"_s);
  row(-1, "amountSlider", A::Slider, u"Amount hidden"_s);
  row(-1, "practiceView", A::EditableText, u"Practice text"_s);
  const int browser = static_cast<int>(Panel::Browser);
  row(browser, "titleList", A::List, u"Titles"_s);
  row(browser, "filterBox", A::EditableText, u"Type part of a title"_s);
  row(browser, "deleteButton", A::Button, u"Delete selected"_s);
  const int editor = static_cast<int>(Panel::Editor);
  row(editor, "titleBox", A::EditableText, u"Title"_s);
  row(editor, "editorBody", A::EditableText, u"Text"_s);
  row(editor, "acceptButton", A::Button, u"Accept"_s);
  const int options = static_cast<int>(Panel::Options);
  row(options, "boldOption", A::CheckBox, u"Bold"_s);
  row(options, "hintsOption", A::CheckBox, u"Show hints"_s);
  row(options, "optionsCloseButton", A::Button, u"Close"_s);
  const int help = static_cast<int>(Panel::Help);
  row(help, "aboutButton", A::Button, u"About"_s);
  row(help, "helpText", A::EditableText, u"Help"_s);
}

void AccessibilityTest::ControlsAnswerAsTheTableSays() {
  QFETCH(int, panel);
  QFETCH(QString, control);
  QFETCH(int, role);
  QFETCH(QString, name);
  if (panel >= 0) Open(static_cast<Panel>(panel));
  QWidget* widget = w_->window.findChild<QWidget*>(control);
  QVERIFY(widget != nullptr);
  QAccessibleInterface* iface = Accessible(widget);
  QCOMPARE(static_cast<int>(iface->role()), role);
  QCOMPARE(iface->text(QAccessible::Name), name);
  // The description is what the hint box shows, where the control has a hint.
  if (!widget->statusTip().isEmpty()) {
    QCOMPARE(iface->text(QAccessible::Description), widget->statusTip());
  }
}

void AccessibilityTest::ActionsDoWhatAClickDoes() {
  const auto press = [](QWidget* widget) {
    QAccessibleActionInterface* actions = Accessible(widget)->actionInterface();
    QVERIFY(actions != nullptr);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
  };
  // A mode: made current and told as checked, the one before no longer.
  QAccessibleInterface* show_all = Accessible(Child("showAllLabel"));
  QVERIFY(show_all->state().checked);
  // A press runs once the reader's call has returned, as a click would.
  press(Child("coverTextLabel"));
  QTRY_COMPARE(Practice().Mode(), MaskMode::CoverText);
  QVERIFY(Accessible(Child("coverTextLabel"))->state().checked);
  QVERIFY(!show_all->state().checked);
  // "Spread evenly" switches, and says so.
  QAccessibleInterface* spread = Accessible(Child("spreadEvenlyLabel"));
  QVERIFY(spread->state().checkable && !spread->state().checked);
  press(Child("spreadEvenlyLabel"));
  QTRY_VERIFY(spread->state().checked);
  // The amount reports its value and takes one.
  QAccessibleValueInterface* amount = Accessible(Child("amountSlider"))->valueInterface();
  QVERIFY(amount != nullptr);
  amount->setCurrentValue(4);
  QCOMPARE(Practice().Engine().GetAmount().Position(), 4);
  QCOMPARE(amount->currentValue().toInt(), 4);
  // A picture opens what it opens; an option label switches its option.
  press(Child("optionsButton"));
  QTRY_VERIFY(PanelOf(Panel::Options)->isVisible());
  QVERIFY(!Practice().OptionOn(versetta::DisplayOption::Bold));
  press(PanelOf(Panel::Options)->findChild<QWidget*>("boldOption"));
  QTRY_VERIFY(Practice().OptionOn(versetta::DisplayOption::Bold));
  QVERIFY(Accessible(PanelOf(Panel::Options)->findChild<QWidget*>("boldOption"))->state().checked);
  // A dialog is named by its message.
  press(Child("collectionButton"));
  QTRY_VERIFY(PanelOf(Panel::Browser)->isVisible());
  PanelOf(Panel::Browser)->findChild<QAbstractItemView*>("titleList")->clearSelection();
  QString named;
  QTimer poll;
  connect(&poll, &QTimer::timeout, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr || !box->isVisible()) return;
    poll.stop();
    named = Accessible(box)->text(QAccessible::Name);
    QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
  });
  poll.start(0);
  // A push button's press action clicks it a moment later, as a key would.
  press(PanelOf(Panel::Browser)->findChild<QWidget*>("deleteButton"));
  QTRY_COMPARE(named, u"Please select something first !"_s);
}

void AccessibilityTest::TheViewNeverReadsAHiddenWord_data() {
  QTest::addColumn<MaskMode>("mode");
  QTest::addColumn<QString>("placeholder");
  QTest::newRow("Cover text") << MaskMode::CoverText << u"[hidden, 6 letters]"_s;
  QTest::newRow("Blanks") << MaskMode::Blanks << u"[blank]"_s;
  QTest::newRow("First letter & blanks") << MaskMode::FirstLetterBlanks << u"l[blank]"_s;
  QTest::newRow("Beginnings") << MaskMode::Beginnings << u"[blank]"_s;
}

void AccessibilityTest::TheViewNeverReadsAHiddenWord() {
  QFETCH(MaskMode, mode);
  QFETCH(QString, placeholder);
  Practice().SelectMode(mode);
  // Everything hidden: the whole amount, or from the first word on in "Beginnings".
  Practice().SetAmount(mode == MaskMode::Beginnings ? 1 : 10);
  const QString spoken = ViewText();
  QVERIFY2(spoken.contains(placeholder), qPrintable(spoken));
  for (const QString& word : kWords) {
    if (mode == MaskMode::Beginnings && (word == u"Mary"_s || word == u"whose"_s)) continue;
    QVERIFY2(!spoken.contains(word, Qt::CaseInsensitive), qPrintable(word + u" in "_s + spoken));
  }
  QCOMPARE(spoken.count(u'\n'), Practice().Engine().Lines().size() - 1);
  // Space shows everything, and the reader hears everything.
  QTest::keyPress(w_->window.View(), Qt::Key_Space);
  QVERIFY(ViewText().contains(u"fleece"_s));
  QTest::keyRelease(w_->window.View(), Qt::Key_Space);
  QVERIFY(!ViewText().contains(u"fleece"_s));
  // A check covers every asked word in the same way and names the one asked by its place.
  Practice().SelectMode(MaskMode::ShowAll);
  QTest::keyClick(w_->window.View(), Qt::Key_T);
  const QString asked = ViewText();
  QVERIFY2(asked.contains(u"[hidden, 4 letters, asked]"_s), qPrintable(asked));
  for (const QString& word : kWords) QVERIFY2(!asked.contains(word), qPrintable(asked));
  QCOMPARE(Accessible(w_->window.View())->text(QAccessible::Description), u"word 1 of 8"_s);
  // A wrong letter leaves the word missed, said as such and not only in red.
  QTest::keyClick(w_->window.View(), Qt::Key_X);
  QVERIFY2(ViewText().contains(u"[missed: Mary] [hidden, 5 letters, asked]"_s),
           qPrintable(ViewText()));
  QCOMPARE(Accessible(w_->window.View())->text(QAccessible::Description), u"word 2 of 8"_s);
}

void AccessibilityTest::TabReachesEveryPanelControlAndEscapeClosesIt_data() {
  QTest::addColumn<Panel>("panel");
  QTest::newRow("browser") << Panel::Browser;
  QTest::newRow("editor") << Panel::Editor;
  QTest::newRow("help") << Panel::Help;
  QTest::newRow("options") << Panel::Options;
}

void AccessibilityTest::TabReachesEveryPanelControlAndEscapeClosesIt() {
  QFETCH(Panel, panel);
  Open(panel);
  QWidget* shown = PanelOf(panel);
  QSet<QWidget*> controls;
  for (QWidget* widget : shown->findChildren<QWidget*>()) {
    if (IsControl(*widget)) controls.insert(widget);
  }
  QVERIFY(!controls.isEmpty());
  QSet<QWidget*> reached;
  for (int i = 0; i < 3 * controls.size() + 3 && reached != controls; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    if (controls.contains(focus)) reached.insert(focus);
    // Focus always shows: the style marks a focused button, the painted ones a frame.
    QVERIFY(focus == nullptr || focus->hasFocus());
  }
  for (QWidget* control : controls) {
    QVERIFY2(reached.contains(control), qPrintable(control->objectName() + u" never reached"_s));
  }
  // Escape from a control of the panel closes it.
  QVERIFY(shown->isAncestorOf(QApplication::focusWidget()));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QTRY_VERIFY(!shown->isVisible());
}

void AccessibilityTest::CtrlKeysClickTheirPicturesAndLeaveThePracticeKeys() {
  QWidget* view = w_->window.View();
  QTest::keyClick(view, Qt::Key_O, Qt::ControlModifier);
  QTRY_VERIFY(PanelOf(Panel::Options)->isVisible());
  // Tabbed to an option, Space switches it rather than revealing the text.
  QWidget* first = nullptr;
  while (first == nullptr || first->objectName() != u"lineNumbersOption"_s) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    first = QApplication::focusWidget();
    QVERIFY(first != nullptr);
  }
  const bool numbers = Practice().Options().LineNumbers;
  QTest::keyClick(first, Qt::Key_Space);
  QCOMPARE(Practice().Options().LineNumbers, !numbers);
  QVERIFY(!Practice().QuickRevealActive());
  QTest::keyClick(first, Qt::Key_Escape);
  QTRY_VERIFY(!PanelOf(Panel::Options)->isVisible());

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::ControlModifier);
  QTRY_VERIFY(PanelOf(Panel::Help)->isVisible());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QTRY_VERIFY(!PanelOf(Panel::Help)->isVisible());
  // Ctrl with a practice letter is still that practice key.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(Practice().Mode(), MaskMode::CoverText);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
  QTRY_VERIFY(PanelOf(Panel::Editor)->isVisible());
  // While the editor takes the keys, no picture key acts.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
  QVERIFY(!PanelOf(Panel::Options)->isVisible());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QTRY_VERIFY(!PanelOf(Panel::Editor)->isVisible());
  // The help lists them under a heading of their own, each with its key.
  const QString help = PanelOf(Panel::Help)->findChild<QPlainTextEdit*>("helpText")->toPlainText();
  QVERIFY(help.contains(u"Picture buttons:"_s));
  QVERIFY(help.contains(u"[ Ctrl+O ]"_s) && help.contains(u"[ Ctrl+Q ]"_s));
  QCOMPARE(Accessible(Child("optionsButton"))
               ->actionInterface()
               ->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
           QStringList{u"Ctrl+O"_s});
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
  QTRY_VERIFY(!w_->window.isVisible());
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
