// The message box over the real main window: its answers to keys, clicks and the
// window system's close, where it sits, and that it keeps every key.
#include "dialogs_fixture.h"

using namespace dialogs_test;
using namespace Qt::StringLiterals;

namespace {

using Caption = std::optional<QString>;

// What the user does to the message box.
enum class Act { Escape, Enter, Space, ClickFirst, ClickSecond, WindowClose };

// What the message box showed while it was up.
struct Seen {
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
  int label_height_needed = 0;
  bool stayed_open = false;  // the act did not close it
};

// Keys go to the box's window handle rather than to a widget, so the box's own key handling picks
// the answer; clicks land at each button's centre. WindowClose closes the window handle as the
// window system would, pressing no button.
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
  // The driver runs this callback while the modal InfoDialog is up, so every field recorded in
  // `seen` is what showed while ShowInfo waited. The keys in `first_keys` go in before `act`, so a
  // test can check that they neither close the box nor reach the window behind it.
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
    // heightForWidth at the label's present width is the height the wrapped message needs;
    // comparing it with the label's real height shows whether any line is cut off.
    seen.label_height_needed = label->heightForWidth(label->width());
    for (int key : first_keys) QTest::keyClick(box.windowHandle(), Qt::Key(key));
    Press(box, act);
    // An act that leaves the box open would keep ShowInfo waiting forever; rejecting it lets the
    // call return, and stayed_open lets the test fail on it instead of hanging.
    if (box.isVisible()) {
      seen.stayed_open = true;
      box.reject();
    }
  });
  // ShowInfo returns only after the box closes; in the rows below it gives 1 for Enter, Space or
  // the first button and 0 for Esc, a window close or the second button.
  return ShowInfo(message, first, second);
}

}  // namespace

// Qt Test can carry a column type through addColumn and QFETCH only once it is a declared
// metatype, so the optional caption and Act need these two lines.
Q_DECLARE_METATYPE(Caption)
Q_DECLARE_METATYPE(Act)

class MessageBoxTest : public QObject, public DialogsFixture {
  Q_OBJECT

 private slots:
  // The slots Qt Test calls by name hand over to DialogsFixture's set-up and tear-down, which
  // supply the window_, session_ and info_ these tests use for each row.
  void initTestCase() { InitTestCase(); }
  void init() { Init(); }
  void cleanup() { Cleanup(); }

  void AnswersAndButtons_data();
  void AnswersAndButtons();
  void ThreeAnswers_data();
  void ThreeAnswers();
  void LongMessageWrapsInsideTheBox_data();
  void LongMessageWrapsInsideTheBox();
  void CentredOnTheMainWindowWhereverItIs();
  void KeysInTheBoxNeverReachTheWindow();
};

// ---- The message box ----

void MessageBoxTest::AnswersAndButtons_data() {
  QTest::addColumn<Caption>("first");
  QTest::addColumn<Caption>("second");
  QTest::addColumn<Act>("act");
  QTest::addColumn<int>("answer");

  const Caption ok = u"Ok"_s;
  const Caption yes = u"Yes"_s;
  const Caption cancel = u"Cancel"_s;
  // An empty optional means the box shows no such button. Enter and Space still answer 1 then:
  // "only second: Enter" gives 1, although clicking the only button shown gives 0.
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

void MessageBoxTest::AnswersAndButtons() {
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
  // A missing caption hides its button instead of showing it blank, and a given one shows it.
  QCOMPARE(seen.first_shown, first.has_value());
  QCOMPARE(seen.second_shown, second.has_value());
  if (first) QCOMPARE(seen.first_caption, *first);
  if (second) QCOMPARE(seen.second_caption, *second);
  // info_ is the box ShowInfo used; it is read after closing, so Answer() must still hold the
  // answer it returned.
  QVERIFY(!info_->isVisible());
  QCOMPARE(info_->Answer(), answer);
}

void MessageBoxTest::ThreeAnswers_data() {
  QTest::addColumn<QString>("press");  // a button's object name, or a key's name
  QTest::addColumn<int>("answer");
  // The middle button answers with its own constant, while Esc and Enter answer 0 and 1, as they
  // do in a two-button box.
  QTest::newRow("first") << u"firstButton"_s << 1;
  QTest::newRow("middle") << u"middleButton"_s << InfoDialog::kMiddle;
  QTest::newRow("second") << u"secondButton"_s << 0;
  QTest::newRow("Esc") << u"Esc"_s << 0;
  QTest::newRow("Enter") << u"Enter"_s << 1;
}

void MessageBoxTest::ThreeAnswers() {
  QFETCH(QString, press);
  QFETCH(int, answer);
  QList<QRect> places;
  QStringList captions;
  ModalDriver<InfoDialog> driver([&](InfoDialog& box) {
    for (const char* name : {"firstButton", "middleButton", "secondButton"}) {
      auto* button = box.findChild<QAbstractButton*>(name);
      // Only visible buttons add a place, so the three places checked below prove all three were
      // shown. Captions are read from every button, shown or not.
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
  // The three captions fill the first, middle and second buttons in that order, as the caption
  // check after it confirms.
  QCOMPARE(versetta::ShowChoice(u"Keep your changes to the text?"_s, u"Save"_s, u"Discard"_s,
                                u"Cancel"_s),
           answer);
  QCOMPARE(captions, (QStringList{u"Save"_s, u"Discard"_s, u"Cancel"_s}));
  // Three apart, in reading order, inside the box, the second in its usual place.
  QCOMPARE(places.size(), 3);
  QVERIFY(places[0].right() < places[1].left() && places[1].right() < places[2].left());
  QVERIFY(places[0].left() > 0 && places[2].right() < InfoDialog::kSize.width() - 1);
  // The third button sits where a two-button box puts its second button, the rectangle checked
  // again near the end of the long-message test.
  QCOMPARE(places[2], QRect(131, 72, 60, 25));
  // A box of two buttons after it has them where they always are, and no middle one.
  Seen next;
  AskAndAnswer(u"Delete selected items?"_s, u"Yes"_s, u"Cancel"_s, Act::Escape, next);
  QCOMPARE(next.first_geometry, QRect(62, 72, 60, 25));
  // The box is reused, so after a three-button question ShowInfo must hide the middle button again
  // instead of keeping the earlier layout.
  QVERIFY(info_->findChild<QWidget*>("middleButton")->isHidden());
}

void MessageBoxTest::LongMessageWrapsInsideTheBox_data() {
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

void MessageBoxTest::LongMessageWrapsInsideTheBox() {
  QFETCH(QString, message);
  QFETCH(bool, fits);
  const QRect main = window_->geometry();
  Seen seen;
  QCOMPARE(AskAndAnswer(message, u"Ok"_s, std::nullopt, Act::Enter, seen), 1);
  QCOMPARE(seen.message, message);
  // A needed height above two line spacings can only be reached with three wrapped lines or more.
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
  QCOMPARE(seen.geometry.topLeft(),
           QPoint(main.left() + main.width() / 2 - 198 / 2,
                  main.top() + main.height() / 2 - seen.geometry.height() / 2));

  // The next short message has the designed size again.
  Seen next;
  AskAndAnswer(u"Delete selected items?"_s, u"Yes"_s, u"Cancel"_s, Act::Escape, next);
  // Only the size is reset for the short message; a box that stayed taller after the paragraph
  // would fail here.
  QCOMPARE(next.geometry.size(), QSize(198, 104));
  QCOMPARE(next.first_geometry, QRect(62, 72, 60, 25));
  QCOMPARE(next.second_geometry, QRect(131, 72, 60, 25));
}

void MessageBoxTest::CentredOnTheMainWindowWhereverItIs() {
  for (const QPoint place : {QPoint(100, 60), QPoint(470, 290), QPoint(3, 400)}) {
    window_->move(place);
    // The window system moves the window asynchronously, so the test waits until the geometry
    // shows the new place before reading it.
    QTRY_COMPARE(window_->geometry().topLeft(), place);
    const QRect main = window_->geometry();
    Seen seen;
    AskAndAnswer(u"Please select something first !"_s, u"Ok"_s, std::nullopt, Act::Enter, seen);
    // The designed size of 198 by 104 is assumed here, since this short message fits it.
    QCOMPARE(seen.geometry.topLeft(), QPoint(main.left() + main.width() / 2 - 198 / 2,
                                             main.top() + main.height() / 2 - 104 / 2));
  }
}

void MessageBoxTest::KeysInTheBoxNeverReachTheWindow() {
  // The mode and the toolbar state are read first, so any key that slipped past the box to the
  // window shows up as a change afterwards.
  const MaskMode mode = session_->Practice().Mode();
  const bool toolbar = window_->IsToolbarShown();
  Seen seen;
  // Mode keys, F11 and the arrows, then Esc to close.
  AskAndAnswer(u"Accessible from main screen only"_s, u"Ok"_s, std::nullopt, Act::Escape, seen,
               {Qt::Key_C, Qt::Key_B, Qt::Key_Down, Qt::Key_F11, Qt::Key_N});
  // The keys sent ahead did not close the box; only the Esc that followed did.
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
  // C now changes the mode, so the unchanged mode earlier came from the box keeping the key, not
  // from the window ignoring it.
  QCOMPARE(session_->Practice().Mode(), MaskMode::CoverText);
}

QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
