// The main window's controls against the real PracticeWindow: the mode labels,
// spread evenly, the amount track bar, the picture buttons and their hints.
#include "practice_window_frame_fixture.h"

using namespace practice_window_frame_test;

// Mixes QObject into the frame fixture so that QtTest can run the private slots below as test
// functions against the fixture's window_.
class PracticeWindowControlsTest : public QObject, public PracticeWindowFrameFixture {
  Q_OBJECT

 private slots:
  // QtTest calls initTestCase once before the first test, and init and cleanup around each test
  // function and each data row; all three just forward to the fixture.
  void initTestCase() { InitTestCase(); }
  void init() { Init(); }
  void cleanup() { Cleanup(); }

  void ModeLabelPressMarksAndReports_data();
  void ModeLabelPressMarksAndReports();
  void LabelsOpaqueUnderPointer();
  void SpreadEvenlyReports();
  void AmountTrackBarSteps();
  void ButtonsReport_data();
  void ButtonsReport();
  void CloseButtonCloses();
  void HintsAreStatusTips_data();
  void HintsAreStatusTips();
};

// One row per mode, numbered 1 to 8, with the label's object name, caption and top-left place in
// its parent. The places form two columns of four: x 3 for modes 1 to 4 and x 174 for modes 5 to
// 8, with rows at y 5, 23, 41 and 60.
void PracticeWindowControlsTest::ModeLabelPressMarksAndReports_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QPoint>("place");
  QTest::newRow("1") << 1 << "showAllLabel"
                     << "Show all" << QPoint(3, 5);
  QTest::newRow("2") << 2 << "firstLetterLabel"
                     << "First letter" << QPoint(3, 23);
  QTest::newRow("3") << 3 << "firstLetterBlanksLabel"
                     << "First letter & blanks" << QPoint(3, 41);
  QTest::newRow("4") << 4 << "blanksLabel"
                     << "Blanks" << QPoint(3, 60);
  QTest::newRow("5") << 5 << "coverTextLabel"
                     << "Cover text" << QPoint(174, 5);
  QTest::newRow("6") << 6 << "beginningsLabel"
                     << "Beginnings" << QPoint(174, 23);
  QTest::newRow("7") << 7 << "scrambleWordsLabel"
                     << "Scramble words" << QPoint(174, 41);
  QTest::newRow("8") << 8 << "scrambleInsideLabel"
                     << "Scramble inside" << QPoint(174, 60);
}

void PracticeWindowControlsTest::ModeLabelPressMarksAndReports() {
  QFETCH(int, mode);
  QFETCH(QString, name);
  QFETCH(QString, caption);
  QFETCH(QPoint, place);
  // Find looks the control up by object name; the QByteArray made by toUtf8() lives until the end
  // of the full expression, so the const char* stays valid for the whole call.
  auto* label = Find<ModeLabel>(name.toUtf8().constData());
  QCOMPARE(label->text(), caption);
  // pos() is relative to the parent, so this pins the layout and not the window's place on screen.
  QCOMPARE(label->pos(), place);
  // The caption fits the label: nothing clipped.
  QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(caption));

  // The lambda stores each reported MaskMode as an int, so the whole sequence of reports can be
  // compared with one QCOMPARE.
  std::vector<int> pressed;
  connect(window_.get(), &PracticeWindow::ModePressed, this,
          [&pressed](MaskMode m) { pressed.push_back(static_cast<int>(m)); });
  // Any button reports, and pressing the same label again reports again.
  for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
    QTest::mousePress(label, button);
    QTest::mouseRelease(label, button);
  }
  QCOMPARE(pressed, std::vector<int>({mode, mode}));

  // Marking shows one label as current; off the labels only it keeps its colour.
  window_->MarkMode(*versetta::ModeFromNumber(mode));
  // Moving the pointer off lets hover opacity fall away, so only the marked label can still be
  // opaque.
  HoverAway();
  for (const QString& other : kModeLabelNames) {
    auto* each = Find<ModeLabel>(other.toUtf8().constData());
    // Marking is read at once, while opacity is polled with QTRY_COMPARE, because the look may
    // follow the mark only after more events.
    QCOMPARE(each->IsMarked(), each == label);
    QTRY_COMPARE(each->IsOpaque(), each == label);
  }
}

void PracticeWindowControlsTest::LabelsOpaqueUnderPointer() {
  auto* cover = Find<ModeLabel>("coverTextLabel");
  auto* spread = Find<ModeLabel>("spreadEvenlyLabel");
  // The same hover rule is checked for a mode label and for the spread evenly label: not opaque at
  // rest, opaque under the pointer, and back once the pointer leaves.
  for (ModeLabel* label : {cover, spread}) {
    QVERIFY(!label->IsOpaque());
    Hover(label);
    QTRY_VERIFY(label->IsOpaque());
    HoverAway();
    QTRY_VERIFY(!label->IsOpaque());
  }
  // Marked stays opaque when the pointer leaves.
  window_->MarkMode(MaskMode::CoverText);
  Hover(cover);
  HoverAway();
  // Waiting here lets the hover and marking events settle. After that, Cover text must still be
  // opaque even though the pointer has left it.
  QTRY_VERIFY(!Find<ModeLabel>("showAllLabel")->IsOpaque());
  QVERIFY(cover->IsOpaque());
}

void PracticeWindowControlsTest::SpreadEvenlyReports() {
  auto* spread = Find<ModeLabel>("spreadEvenlyLabel");
  QCOMPARE(spread->text(), QString("Spread evenly"));
  // The spread evenly label sits apart from the two mode columns, at x 330.
  QCOMPARE(spread->pos(), QPoint(330, 6));
  QSignalSpy pressed(window_.get(), &PracticeWindow::SpreadEvenlyPressed);
  // The second spy shows that this label never sends ModePressed, so it is not taken for a ninth
  // mode.
  QSignalSpy modes(window_.get(), &PracticeWindow::ModePressed);
  QTest::mousePress(spread, Qt::LeftButton);
  QTest::mouseRelease(spread, Qt::LeftButton);
  QCOMPARE(pressed.count(), 1);
  // The press only reports; the practice decides and marks.
  QVERIFY(!spread->IsMarked());
  window_->MarkSpreadEvenly(true);
  HoverAway();
  QVERIFY(spread->IsMarked());
  QTRY_VERIFY(spread->IsOpaque());
  // Unmarking drops the opacity. The unchanged press count afterwards shows that MarkSpreadEvenly
  // does not itself report a press.
  window_->MarkSpreadEvenly(false);
  QTRY_VERIFY(!spread->IsOpaque());
  QCOMPARE(pressed.count(), 1);
  QCOMPARE(modes.count(), 0);
}

void PracticeWindowControlsTest::AmountTrackBarSteps() {
  auto* amount = Find<QSlider>("amountSlider");
  // The bar starts at its minimum of 1 in a range of 1 to 10, so the handle is at the left end.
  QCOMPARE(amount->minimum(), 1);
  QCOMPARE(amount->maximum(), 10);
  QCOMPARE(amount->value(), 1);
  QSignalSpy moved(window_.get(), &PracticeWindow::AmountMoved);
  // A click on the bar right of the handle moves it one step, nothing more.
  const QPoint right_part(amount->width() - 10, amount->height() / 2);
  QTest::mouseClick(amount, Qt::LeftButton, {}, right_part);
  QTRY_COMPARE(amount->value(), 2);
  QCOMPARE(moved.count(), 1);
  QCOMPARE(moved.last().at(0).toInt(), 2);
  // If the window has not moved, the frame did not take the click on the bar as a window drag.
  QCOMPARE(window_->pos(), kStartPlace);
  // Showing the practice's amount moves the bar without a report.
  window_->ShowAmount(1, 6, 6);
  QCOMPARE(amount->maximum(), 6);
  QCOMPARE(amount->value(), 6);
  QCOMPARE(moved.count(), 1);
}

// Signals are stored as SIGNAL() signature strings, so one QSignalSpy call serves every row.
// Buttons are stored as int and cast back in the test.
void PracticeWindowControlsTest::ButtonsReport_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("signal");
  QTest::addColumn<int>("button");
  QTest::addColumn<bool>("on_press");  // reported on the press, else only on the release
  QTest::newRow("font up") << "fontUpButton" << QByteArray(SIGNAL(FontUpPressed()))
                           << int(Qt::LeftButton) << true;
  QTest::newRow("font up, right button")
      << "fontUpButton" << QByteArray(SIGNAL(FontUpPressed())) << int(Qt::RightButton) << true;
  QTest::newRow("font down") << "fontDownButton" << QByteArray(SIGNAL(FontDownPressed()))
                             << int(Qt::MiddleButton) << true;
  QTest::newRow("quick reveal press")
      << "quickRevealButton" << QByteArray(SIGNAL(QuickRevealPressed())) << int(Qt::LeftButton)
      << true;
  // Quick reveal appears twice: QuickRevealPressed must fire on the press alone, and
  // QuickRevealReleased only once the button is let go.
  QTest::newRow("quick reveal release")
      << "quickRevealButton" << QByteArray(SIGNAL(QuickRevealReleased())) << int(Qt::LeftButton)
      << false;
  QTest::newRow("collection") << "collectionButton" << QByteArray(SIGNAL(CollectionClicked()))
                              << int(Qt::LeftButton) << false;
  QTest::newRow("add") << "addTextButton" << QByteArray(SIGNAL(AddTextClicked()))
                       << int(Qt::LeftButton) << false;
  QTest::newRow("edit") << "editTextButton" << QByteArray(SIGNAL(EditTextClicked()))
                        << int(Qt::LeftButton) << false;
  QTest::newRow("help") << "helpButton" << QByteArray(SIGNAL(HelpClicked())) << int(Qt::LeftButton)
                        << false;
  QTest::newRow("options") << "optionsButton" << QByteArray(SIGNAL(OptionsClicked()))
                           << int(Qt::LeftButton) << false;
  QTest::newRow("export") << "exportPicture" << QByteArray(SIGNAL(ExportClicked()))
                          << int(Qt::LeftButton) << false;
  QTest::newRow("check") << "checkPicture" << QByteArray(SIGNAL(CheckClicked()))
                         << int(Qt::LeftButton) << false;
}

void PracticeWindowControlsTest::ButtonsReport() {
  QFETCH(QString, name);
  QFETCH(QByteArray, signal);
  QFETCH(int, button);
  QFETCH(bool, on_press);
  auto* picture = Find<versetta::PictureButton>(name.toUtf8().constData());
  // Every picture button must show the pointing-hand cursor.
  QCOMPARE(picture->cursor().shape(), Qt::PointingHandCursor);
  QSignalSpy spy(window_.get(), signal.constData());
  const auto mouse_button = static_cast<Qt::MouseButton>(button);
  QTest::mousePress(picture, mouse_button);
  // Rows with on_press set have reported after the press alone; click-style rows must still read 0
  // until the release. Every row ends with exactly one report.
  QCOMPARE(spy.count(), on_press ? 1 : 0);
  QTest::mouseRelease(picture, mouse_button);
  QCOMPARE(spy.count(), 1);
  // Nothing else moved: the frame did not take the press as a drag.
  QCOMPARE(window_->pos(), kStartPlace);
  QVERIFY(window_->isVisible());
}

void PracticeWindowControlsTest::CloseButtonCloses() {
  QSignalSpy closed(window_.get(), &PracticeWindow::Closing);
  QWidget* close = Find("closeButton");
  // A press alone, or a release away from the picture, is no click.
  QTest::mousePress(close, Qt::LeftButton);
  // The release is sent to the window at (20, 300), away from the close picture, so press plus
  // release does not form a click there.
  QTest::mouseRelease(window_.get(), Qt::LeftButton, {}, QPoint(20, 300));
  QVERIFY(window_->isVisible());
  // Only a full click on the picture sends Closing once and hides the window.
  QTest::mouseClick(close, Qt::LeftButton);
  QCOMPARE(closed.count(), 1);
  QVERIFY(!window_->isVisible());
}

// The hints are compared exactly, including their inner spacing, so "Increase font    [ + ]" with
// four spaces differs from the same text with two.
void PracticeWindowControlsTest::HintsAreStatusTips_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("hint");
  QTest::newRow("close") << "closeButton"
                         << "Close the application";
  QTest::newRow("font up") << "fontUpButton"
                           << "Increase font    [ + ]";
  QTest::newRow("font down") << "fontDownButton"
                             << "Decrease font  [ - ]";
  QTest::newRow("quick reveal") << "quickRevealButton"
                                << "Quickly reveal the text while the mouse is down   [Space]";
  QTest::newRow("collection") << "collectionButton"
                              << "Show available texts in collection";
  QTest::newRow("add") << "addTextButton"
                       << "Add new text to the collection from the clipboard";
  QTest::newRow("edit") << "editTextButton"
                        << "Edit the current text";
  QTest::newRow("help") << "helpButton"
                        << "Info and keyboard shortcuts";
  QTest::newRow("options") << "optionsButton"
                           << "Display options";
  QTest::newRow("toggle") << "toolbarToggle"
                          << "Show/Hide the toolbar  [Enter]";
  QTest::newRow("grip") << "resizeGrip"
                        << "Drag to resize the window";
  QTest::newRow("export") << "exportPicture"
                          << "Save current view as a html file";
  QTest::newRow("check") << "checkPicture"
                         << "Check yourself: type the first letter of each hidden word  [ T ]";
  QTest::newRow("word count") << "wordCountLabel"
                              << "Number of words in the text / number of masked words";
  QTest::newRow("amount") << "amountSlider"
                          << "Amount of the effect  [ Left, Right ]";
  QTest::newRow("show all") << "showAllLabel"
                            << "Show full text  [ A ]";
  QTest::newRow("first letter") << "firstLetterLabel"
                                << "Show only the first letter of each word  [ F ]";
  QTest::newRow("first letter & blanks") << "firstLetterBlanksLabel"
                                         << "Show the first letter of each word and indicate the "
                                            "length of the word with blanks  [ F ]";
  QTest::newRow("blanks") << "blanksLabel"
                          << "Replace some words with blanks  [ L ]";
  QTest::newRow("cover") << "coverTextLabel"
                         << "Cover some words [ C ]";
  QTest::newRow("beginnings") << "beginningsLabel"
                              << "Show the beginning of each line  [ B ]";
  QTest::newRow("scramble words") << "scrambleWordsLabel"
                                  << "Scramble each word letters  [ S ]";
  QTest::newRow("scramble inside")
      << "scrambleInsideLabel"
      << "Scramble each word letters but keep the first and the last letter in place  [ S ]";
  QTest::newRow("spread evenly")
      << "spreadEvenlyLabel"
      << "If checked masked words are spread more evenly instead of randomly  [ E ]";
}

void PracticeWindowControlsTest::HintsAreStatusTips() {
  QFETCH(QString, name);
  QFETCH(QString, hint);
  QWidget* control = Find(name.toUtf8().constData());
  QCOMPARE(control->statusTip(), hint);
  // Hints are status tips with no tooltip, so they reach the user only through the window's
  // HintChanged signal.
  QVERIFY(control->toolTip().isEmpty());
  // Resting the pointer on it reports the hint to the window.
  QSignalSpy hints(window_.get(), &PracticeWindow::HintChanged);
  Hover(control);
  // Moving to the control may first pass over others and report their hints, so only the last
  // report must equal this control's hint.
  QTRY_VERIFY(!hints.isEmpty());
  QCOMPARE(hints.last().at(0).toString(), hint);
}

// QTEST_MAIN builds the application and runs every private slot in turn; the .moc include supplies
// the Q_OBJECT code for this class.
QTEST_MAIN(PracticeWindowControlsTest)
#include "practice_window_controls_test.moc"
