// The help panel and the About box over the real main window: the help text, its
// scroll bar, its buttons, F1; the About box and its link.
#include "dialogs_fixture.h"

using namespace dialogs_test;
using namespace Qt::StringLiterals;

namespace {

// The exact help text HelpPanel::HelpText() must return: 32 lines joined by CR LF, with one more
// CR LF after the last. That gives 31 separators from the join plus the trailing one, which makes
// the 32 that HelpTextLineByLine counts.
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
  // A default QRect is null, and uniting it with a 1x1 rect gives that rect, so the union grows
  // pixel by pixel. If no pixel passes `painted`, the result stays null and isEmpty() is true.
  QRect bounds;
  // Both loops include bottom() and right(), which for a QRect are the last row and column inside
  // it (top + height - 1).
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (painted(QColor(shot.pixel(x, y)))) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

// Builds a wheel event at the widget's centre with only an angle delta, no pixel delta and no
// inversion. sendEvent delivers it synchronously, so its effect can be checked right after the
// call. A negative delta_y scrolls toward later rows.
void SendWheel(QWidget* widget, int delta_y) {
  const QPointF pos = widget->rect().center();
  QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, delta_y), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &event);
}

}  // namespace

// QtTest calls initTestCase once, then init and cleanup around every test function and every data
// row; each simply forwards to the fixture.
class HelpPanelTest : public QObject, public DialogsFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { InitTestCase(); }
  void init() { Init(); }
  void cleanup() { Cleanup(); }

  void HelpTextLineByLine();
  void HelpOverASmallWindowScrollsByItsBar();
  void WheelAndKeysMoveTheBarWithTheView();
  void OpenFolderOnlyWhileItExists();
  void HelpClosesByItsButtonAndEsc();
  void F1OpensTheHelpWhateverShows_data();
  void F1OpensTheHelpWhateverShows();
  void MessageKeepsAnEvenMargin_data();
  void MessageKeepsAnEvenMargin();
  void AboutBoxOverHelp();
  void AboutLinkClosesTheBoxThenOpens();
  void AboutBoxKeepsAMargin();
};

// ---- The help panel ----

void HelpPanelTest::HelpTextLineByLine() {
  QCOMPARE(HelpPanel::HelpText(), kHelpText);
  // 32 lines of the help text, each ended by CR LF.
  QCOMPARE(HelpPanel::HelpText().count(u"\r\n"_s), 32);
  // The view shows the same lines with the laptop's font keys under the keypad's, then
  // the picture buttons' keys under a heading of their own, read-only, in the
  // fixed-width font.
  QString shown = kHelpText;
  // The view's plain text separates blocks with a bare newline. The text's trailing CR LF
  // therefore becomes a trailing newline, and with the empty first element of the list below it
  // yields one blank line before "Recall check".
  shown.replace(u"\r\n"_s, u"\n"_s);
  // The laptop font keys come right under the keypad's line, not at the end.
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
  // The view must hold exactly the text built above, with nothing else.
  QCOMPARE(HelpView()->toPlainText(), shown);
  QVERIFY(HelpView()->isReadOnly());
  // pixelSize() returns a value only when the font's size was set in pixels.
  QCOMPARE(HelpView()->font().pixelSize(), 13);
  QVERIFY(QFontInfo(HelpView()->font()).fixedPitch());
}

void HelpPanelTest::HelpOverASmallWindowScrollsByItsBar() {
  // The resize may reach the window later, so the size is polled until it matches.
  window_->resize(window_->minimumSize());
  QTRY_COMPARE(window_->size(), window_->minimumSize());
  OpenHelp();
  QCOMPARE(Help()->parentWidget(), window_.get());
  // The panel is a child of the main window and lies exactly over its text area.
  QCOMPARE(Help()->geometry(), window_->TextArea()->geometry());
  ScrollBar* bar = HelpBar();
  QVERIFY(bar->isVisible());
  QCOMPARE(bar->width(), 26);
  // A 26-pixel bar whose right edge is the panel's last column (width - 1).
  QCOMPARE(bar->geometry().right(), Help()->width() - 1);
  QVERIFY(bar->Maximum() > 0);
  QCOMPARE(bar->Position(), 0);

  // Dragging the thumb down scrolls the text with it, step by step.
  const QPoint grab = bar->ThumbRect().center();
  QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, grab);
  // The thumb is dragged down 3 pixels at a time, and after every move the view's top row must
  // equal the bar's position.
  for (int y = grab.y() + 1; y < bar->height(); y += 3) {
    QTest::mouseMove(bar, QPoint(grab.x(), y));
    QCOMPARE(HelpTopRow(), bar->Position());
  }
  // Releasing at the bar's last pixel leaves both the bar and the view at the bar's maximum.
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
  // With nothing to scroll the bar hides, and the view returns to its first row.
  QTRY_VERIFY(!bar->isVisible());
  QCOMPARE(HelpTopRow(), 0);
  QCOMPARE(HelpView()->cursorForPosition(QPoint(1, 1)).blockNumber(), 0);
  // And it comes back when the window is small again.
  window_->resize(window_->minimumSize());
  QTRY_VERIFY(bar->isVisible());
  QVERIFY(bar->Maximum() > 0);
}

void HelpPanelTest::WheelAndKeysMoveTheBarWithTheView() {
  window_->resize(window_->minimumSize());
  OpenHelp();
  ScrollBar* bar = HelpBar();
  QVERIFY(bar->Maximum() > 0);

  // One notch of -120 scrolls down and the bar follows.
  SendWheel(HelpView()->viewport(), -120);
  QVERIFY(HelpTopRow() > 0);
  QCOMPARE(bar->Position(), HelpTopRow());
  // One turn of the wheel moves a page at most.
  for (int turn = 0; turn < 3; ++turn) SendWheel(HelpView()->viewport(), -120 * 50);
  QCOMPARE(HelpTopRow(), bar->Maximum());
  QCOMPARE(bar->Position(), bar->Maximum());

  HelpView()->setFocus();
  QTest::keyClick(HelpView(), Qt::Key_PageUp);
  // Page Up from the end leaves the view above its maximum, and the bar matches the new row.
  QVERIFY(HelpTopRow() < bar->Maximum());
  QCOMPARE(bar->Position(), HelpTopRow());
  // Home takes the view to the top, and the bar with it.
  QTest::keyClick(HelpView(), Qt::Key_Home);
  QCOMPARE(HelpTopRow(), 0);
  QCOMPARE(bar->Position(), 0);
}

void HelpPanelTest::OpenFolderOnlyWhileItExists() {
  OpenHelp();
  // The data folder the session uses, which the button should open.
  const QString folder = QString::fromStdString(session_->Files().Folder.Path().string());
  QVERIFY(QFileInfo(folder).isDir());
  auto* button = Help()->findChild<QWidget*>("openFolderButton");
  // The button stands 3 pixels in from the panel's right edge.
  QCOMPARE(button->geometry().right(), Help()->width() - 1 - 3);
  QCOMPARE(button->size(), QSize(121, 25));

  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
  // opened_ records each URL handed to the opener; one click gives one local file URL for the data
  // folder.
  QCOMPARE(opened_.size(), 1);
  QVERIFY(opened_[0].isLocalFile());
  QCOMPARE(QDir(opened_[0].toLocalFile()), QDir(folder));

  // With the folder removed, a second click adds no URL and leaves the panel open.
  QVERIFY(QDir(folder).removeRecursively());
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
  QCOMPARE(opened_.size(), 1);
  QVERIFY(Help()->isVisible());
}

void HelpPanelTest::HelpClosesByItsButtonAndEsc() {
  // Opening help hides no other panel and it lies on top; the host's rules
  // are tested with the practice session. Here: its own ways out.
  OpenHelp();
  auto* close = Help()->findChild<QWidget*>("helpCloseButton");
  // Close and About sit in one row 5 pixels from the top: close ends at 3 + 74 = 77, and About
  // starts at 83, leaving 6 pixels between them.
  QCOMPARE(close->geometry(), QRect(3, 5, 74, 25));
  QCOMPARE(Help()->findChild<QWidget*>("aboutButton")->geometry(), QRect(83, 5, 74, 25));
  QTest::mouseClick(close, Qt::LeftButton, Qt::NoModifier, close->rect().center());
  QVERIFY(!Help()->isVisible());
  QVERIFY(!session_->Panels().IsShown(Panel::Help));

  OpenHelp();
  HelpView()->setFocus();
  // Esc closes help both with the focus in the help view and with it on the main window.
  KeyToWindow(Qt::Key_Escape);
  QVERIFY(!Help()->isVisible());

  OpenHelp();
  window_->setFocus();
  KeyToWindow(Qt::Key_Escape);
  QVERIFY(!Help()->isVisible());
}

void HelpPanelTest::F1OpensTheHelpWhateverShows_data() {
  // An empty `before` opens nothing first; the next two are object names of picture buttons to
  // click; "check" starts a recall check with T.
  QTest::addColumn<QString>("before");
  QTest::newRow("the practice view") << u""_s;
  QTest::newRow("the editor") << u"editTextButton"_s;
  QTest::newRow("the browser") << u"collectionButton"_s;
  QTest::newRow("a check") << u"check"_s;
}

void HelpPanelTest::F1OpensTheHelpWhateverShows() {
  QFETCH(QString, before);
  if (before == u"check"_s) {
    KeyToWindow(Qt::Key_T);
    QVERIFY(session_->Check()->Asking());
  } else if (!before.isEmpty()) {
    auto* picture = window_->findChild<QWidget*>(before);
    QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, picture->rect().center());
    // The opened panel takes the keys, so F1 has to reach the help through it.
    QTRY_VERIFY(session_->Panels().TakesKeys());
  }
  KeyToWindow(Qt::Key_F1);
  QTRY_VERIFY(Help()->isVisible());
  QVERIFY(session_->Panels().IsShown(Panel::Help));
  // Taken as the help key, not as an answer of the check.
  if (before == u"check"_s) QCOMPARE(session_->Check()->Check()->Current(), std::size_t{0});
}

void HelpPanelTest::MessageKeepsAnEvenMargin_data() {
  QTest::addColumn<QString>("message");
  QTest::newRow("one line") << u"Delete selected items?"_s;
  QTest::newRow("four lines") << u"Please select something first ! Then press the button again, "
                                 u"or press Esc to go back to the list."_s;
  QTest::newRow("a paragraph")
      << u"Your collection, texts.dat, could not be read completely (the last text ends before "
         u"its length). The texts that could be read are in the list. The file as it was is "
         u"kept as \"texts.dat.damaged\" in the data folder, so nothing in it is lost."_s;
}

void HelpPanelTest::MessageKeepsAnEvenMargin() {
  QFETCH(QString, message);
  // The fewest pixels of margin allowed between the gradient's edges and both the label and its
  // letters.
  constexpr int kAtLeast = 6;
  QRect gradient;
  QRect label;
  QRect text;
  // The driver's function runs while the dialog is up. It records geometry and a screenshot, then
  // rejects the box so ShowInfo returns; Acted() confirms it ran.
  ModalDriver<InfoDialog> driver([&](InfoDialog& box) {
    auto* ground = box.findChild<QWidget*>("infoGradient");
    gradient = ground->geometry();
    label = box.findChild<QLabel*>("messageLabel")->geometry();
    // The message is white on a grey no lighter than silver: its strokes are the
    // light pixels over the gradient.
    const QImage shot = box.grab().toImage();
    // Pixels lighter than 200 are taken as the message's white strokes.
    text = PaintedBounds(shot, gradient, [](const QColor& c) { return c.lightness() > 200; });
    box.reject();
  });
  ShowInfo(message, u"Ok"_s);
  QVERIFY(driver.Acted());
  // Its room keeps the same margin from the left, the top and the right of the box.
  const int left = label.left() - gradient.left();
  QVERIFY2(left >= kAtLeast, qPrintable(QString::number(left)));
  QCOMPARE(label.top() - gradient.top(), left);
  QCOMPARE(gradient.right() - label.right(), left);
  // And the letters stay inside it, clear of the edges.
  QVERIFY(!text.isEmpty());
  // Each edge of the painted text must stay at least kAtLeast pixels from the gradient.
  QVERIFY2(text.left() - gradient.left() >= kAtLeast, qPrintable(QString::number(text.left())));
  QVERIFY2(text.top() - gradient.top() >= kAtLeast, qPrintable(QString::number(text.top())));
  QVERIFY2(gradient.right() - text.right() >= kAtLeast, qPrintable(QString::number(text.right())));
}

void HelpPanelTest::AboutBoxOverHelp() {
  OpenHelp();
  auto* about_button = Help()->findChild<QWidget*>("aboutButton");
  bool was_modal = false;
  QRect place;
  ModalDriver<AboutBox> driver([&](AboutBox& box) {
    // Checked from inside the box: it must be modal and be the application's active modal widget.
    was_modal = box.isModal() && QApplication::activeModalWidget() == &box;
    place = box.geometry();
    // Esc, sent to the box's window, must end the modal run.
    QTest::keyClick(box.windowHandle(), Qt::Key_Escape);
  });
  QTest::mouseClick(about_button, Qt::LeftButton, Qt::NoModifier, about_button->rect().center());
  QVERIFY(driver.Acted());
  QVERIFY(was_modal);
  QVERIFY(!About()->isVisible());
  // Centred on the main window; help stays open under it.
  const QRect main = window_->geometry();
  // The expected rectangle uses integer halves. A window 800 wide at x 100 and a box 320 wide give
  // a left of 100 + 400 - 160 = 340; centres are compared.
  QCOMPARE(place.center(),
           QRect(main.left() + main.width() / 2 - place.width() / 2,
                 main.top() + main.height() / 2 - place.height() / 2, place.width(), place.height())
               .center());
  QCOMPARE(About()->findChild<QWidget*>("aboutGradient")->size(), QSize(312, 130));
  QVERIFY(Help()->isVisible());
  // Closing with Esc opens no link.
  QVERIFY(opened_.isEmpty());

  // "Close" closes it as well.
  ModalDriver<AboutBox> closer([](AboutBox& box) {
    auto* close = box.findChild<QWidget*>("aboutCloseButton");
    QTest::mouseClick(close, Qt::LeftButton, Qt::NoModifier, close->rect().center());
  });
  // A second run, closed by the box's own button, must also leave help open.
  QTest::mouseClick(about_button, Qt::LeftButton, Qt::NoModifier, about_button->rect().center());
  QVERIFY(closer.Acted());
  QVERIFY(!About()->isVisible());
  QVERIFY(Help()->isVisible());
}

void HelpPanelTest::AboutLinkClosesTheBoxThenOpens() {
  QVERIFY(AboutBox::LinkAddress().isValid());
  QVERIFY(!AboutBox::LinkAddress().isEmpty());
  bool box_gone_when_opened = false;
  // A replacement opener notes whether the About box was already hidden at the moment the link is
  // opened, then records the URL.
  versetta::SetUrlOpener([&](const QUrl& url) {
    box_gone_when_opened = !About()->isVisible();
    opened_ << url;
    return true;
  });
  OpenHelp();
  ModalDriver<AboutBox> driver([](AboutBox& box) {
    auto* link = box.findChild<QLabel*>("linkLabel");
    // The link shows a pointing hand, and a click on it must close the box and open the address
    // once.
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, link->rect().center());
  });
  auto* about_button = Help()->findChild<QWidget*>("aboutButton");
  QTest::mouseClick(about_button, Qt::LeftButton, Qt::NoModifier, about_button->rect().center());
  QVERIFY(driver.Acted());
  QVERIFY(!About()->isVisible());
  QCOMPARE(opened_, QList<QUrl>{AboutBox::LinkAddress()});
  QVERIFY(box_gone_when_opened);
}

void HelpPanelTest::AboutBoxKeepsAMargin() {
  OpenHelp();
  QRect inside;
  QList<QRect> parts;
  ModalDriver<AboutBox> driver([&](AboutBox& box) {
    auto* gradient = box.findChild<QWidget*>("aboutGradient");
    inside = gradient->rect();
    // The four named children of the gradient, in the gradient's coordinates, the same frame as
    // `inside`.
    for (const char* name : {"aboutPicture", "programNameLabel", "linkLabel", "aboutCloseButton"})
      parts << gradient->findChild<QWidget*>(name)->geometry();
    box.reject();
  });
  auto* about_button = Help()->findChild<QWidget*>("aboutButton");
  QTest::mouseClick(about_button, Qt::LeftButton, Qt::NoModifier, about_button->rect().center());
  QVERIFY(driver.Acted());
  // Picture, name, link and button stay four pixels or more inside the box's edges.
  for (const QRect& part : parts) {
    // adjusted(4, 4, -4, -4) shrinks the box by 4 pixels on every side, so each part must lie
    // within that inner rectangle.
    QVERIFY2(inside.adjusted(4, 4, -4, -4).contains(part), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                          .arg(part.x())
                                                                          .arg(part.y())
                                                                          .arg(part.width())
                                                                          .arg(part.height())));
  }
}

// QTEST_MAIN builds the application object and runs every private slot in order.
QTEST_MAIN(HelpPanelTest)
#include "help_panel_test.moc"
