// The display options' labels against the real window: their marks and effects, the
// keys that flip them, the hint box, and the choices coming back after a restart.
#include "display_options_fixture.h"

using namespace display_options_test;

// Combines QObject, so that Qt Test can find the private slots, with DisplayOptionsFixture, which
// supplies the window (w_), OpenPanel, Label, Click, View, Practice and Restart used by every test
// below.
class OptionLabelsTest : public QObject, public DisplayOptionsFixture {
  Q_OBJECT

 private slots:
  // Qt Test runs initTestCase once, init before each test function and each data row, and cleanup
  // after it, so every row starts from the fixture's fresh state.
  void initTestCase() { InitTestCase(); }
  void init() { Init(); }
  void cleanup() { Cleanup(); }

  void ChoicesComeBackAfterRestart_data();
  void ChoicesComeBackAfterRestart();
  void LabelClickAppliesItsOption_data();
  void LabelClickAppliesItsOption();
  void APressLetGoElsewhereChangesNothing();
  void HoverLookOfAnOptionThatIsOff();
  void KeysFlipTheLabels_data();
  void KeysFlipTheLabels();
  void ShowHintsOffHidesAShowingBox();
  void AResizeClosesThePanel();
  void FirstStartMarksLineNumbers();
  void ToolbarTakesThePanelsGradient();
};

void OptionLabelsTest::ChoicesComeBackAfterRestart_data() {
  QTest::addColumn<QString>("scheme");
  QTest::addColumn<QStringList>("clicked");
  QTest::addColumn<QColor>("text");
  QTest::addColumn<QColor>("background");
  QTest::addColumn<int>("picture");
  QTest::newRow("Black, no numbers, reveal on click, no hints")
      << "Black" << QStringList{"lineNumbersOption", "showOnClickOption", "hintsOption"}
      << QColor(255, 255, 255) << QColor(0, 0, 0) << -1;
  QTest::newRow("Text1, bold italic, whole line")
      << "Text1" << QStringList{"boldOption", "italicOption", "showLineOption"}
      << QApplication::palette().color(QPalette::Text) << QColor(192, 192, 192) << 1;
}

void OptionLabelsTest::ChoicesComeBackAfterRestart() {
  QFETCH(QString, scheme);
  QFETCH(QStringList, clicked);
  QFETCH(QColor, text);
  QFETCH(QColor, background);
  QFETCH(int, picture);
  OpenPanel();
  ClickSwatch(scheme);
  // Labels are clicked in list order after the swatch; Restart then rebuilds the window, so every
  // check below reads choices that were saved and loaded again.
  for (const QString& label : clicked) Click(Label(qPrintable(label)));
  Restart();

  QCOMPARE(View()->TextColor(), text);
  QCOMPARE(View()->BackgroundColor(), background);
  QCOMPARE(Practice().Options().BackgroundImageIndex, picture);
  if (picture < 0) {
    QVERIFY(View()->BackgroundPicture().isNull());
  } else {
    QCOMPARE(View()->BackgroundPicture().toImage(), versetta::SchemePictureImage(picture));
  }
  // on and names are parallel arrays: index i of one belongs to index i of the other, and the loop
  // below relies on both having six entries in this order.
  const auto& options = Practice().Options();
  const bool on[] = {options.LineNumbers, View()->Bold(),   View()->Italic(),
                     options.ShowOnClick, options.ShowLine, options.Hints};
  const char* names[] = {"lineNumbersOption", "boldOption",     "italicOption",
                         "showOnClickOption", "showLineOption", "hintsOption"};
  OpenPanel();
  for (int i = 0; i < 6; ++i) {
    // Line numbers and hints start on; each click flipped one.
    const bool expected = (i == 0 || i == 5) != clicked.contains(QLatin1String(names[i]));
    // The option's value, its label's mark and its label's opacity must all agree, both before and
    // after the restart.
    QVERIFY2(on[i] == expected, names[i]);
    QVERIFY2(Label(names[i])->IsMarked() == expected, names[i]);
    QVERIFY2(Label(names[i])->IsOpaque() == expected, names[i]);
  }
}

void OptionLabelsTest::LabelClickAppliesItsOption_data() {
  QTest::addColumn<QString>("label");
  QTest::addColumn<QString>("option");
  // Pairs each label's object name with the key that the state lambda understands; the label name
  // also serves as the row name.
  for (const auto& [label, option] : {std::pair{"lineNumbersOption", "line numbers"},
                                      {"boldOption", "bold"},
                                      {"italicOption", "italic"},
                                      {"showOnClickOption", "show on click"},
                                      {"showLineOption", "show line"},
                                      {"hintsOption", "hints"}}) {
    QTest::newRow(label) << label << option;
  }
}

void OptionLabelsTest::LabelClickAppliesItsOption() {
  QFETCH(QString, label);
  QFETCH(QString, option);
  // Reads the live value of the option under test; line numbers count as on only when the gutter
  // is also visible, and any key not matched above falls through to Hints.
  const auto state = [&] {
    const auto& o = Practice().Options();
    if (option == "line numbers")
      return o.LineNumbers &&
             w_->Child<versetta::LineNumberGutter>("lineNumberGutter")->isVisible();
    if (option == "bold") return View()->Bold();
    if (option == "italic") return View()->Italic();
    if (option == "show on click") return o.ShowOnClick;
    if (option == "show line") return o.ShowLine;
    return o.Hints;
  };
  Practice().LoadText(u"Long", LongText());
  View()->SetFirstVisibleLine(30);
  OpenPanel();
  OptionLabel* target = Label(qPrintable(label));
  const bool before = state();
  QCOMPARE(target->IsMarked(), before);
  Click(target);
  QCOMPARE(state(), !before);
  QCOMPARE(target->IsMarked(), !before);
  QCOMPARE(View()->FirstVisibleLine(), 30);
  // A second click must restore both the option and the mark, which proves the label toggles
  // rather than only sets.
  Click(target);
  QCOMPARE(state(), before);
  QCOMPARE(target->IsMarked(), before);
  // The keys still reach the practice: the view has the focus back.
  QVERIFY(QApplication::focusWidget() == View() || label == "hintsOption");
}

void OptionLabelsTest::APressLetGoElsewhereChangesNothing() {
  OpenPanel();
  OptionLabel* bold = Label("boldOption");
  // Press inside the label at (3,3) and release far below it at (3,200), outside the label.
  QTest::mousePress(bold, Qt::LeftButton, {}, QPoint(3, 3));
  QVERIFY(bold->IsMarked());  // the press shows the new state at once
  QTest::mouseRelease(bold, Qt::LeftButton, {}, QPoint(3, 200));
  // A release outside the label takes back the mark shown during the press, and the option itself
  // was never applied.
  QVERIFY(!bold->IsMarked());
  QVERIFY(!View()->Bold());
}

void OptionLabelsTest::HoverLookOfAnOptionThatIsOff() {
  OpenPanel();
  OptionLabel* italic = Label("italicOption");
  QVERIFY(!italic->IsMarked());
  QVERIFY(!italic->IsOpaque());
  QTest::mouseMove(italic, QPoint(4, 4));
  // QTRY_VERIFY polls until the hover look arrives or the timeout passes; the pixel check then
  // pins the colour drawn at (1,1).
  QTRY_VERIFY(italic->IsOpaque());
  QCOMPARE(QColor(italic->grab().toImage().pixel(1, 1)), QColor(255, 128, 0));
  // Moving the pointer to another spot on the options panel ends the hover without clicking, so
  // only the opacity may change.
  QTest::mouseMove(Options(), QPoint(270, 190));
  QTRY_VERIFY(!italic->IsOpaque());
  QVERIFY(!italic->IsMarked());
  QVERIFY(!View()->Italic());
}

void OptionLabelsTest::KeysFlipTheLabels_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("label");
  QTest::addColumn<bool>("panel_open");
  // Each of the three keys is tried with the panel closed and then open, giving six rows.
  for (const bool open : {false, true}) {
    const char* where = open ? "panel open" : "panel closed";
    QTest::addRow("N, %s", where) << int(Qt::Key_N) << "lineNumbersOption" << open;
    QTest::addRow("H, %s", where) << int(Qt::Key_H) << "showOnClickOption" << open;
    QTest::addRow("W, %s", where) << int(Qt::Key_W) << "showLineOption" << open;
  }
}

void OptionLabelsTest::KeysFlipTheLabels() {
  QFETCH(int, key);
  QFETCH(QString, label);
  QFETCH(bool, panel_open);
  const auto option = [&] {
    const auto& o = Practice().Options();
    // N maps to LineNumbers, H to ShowOnClick, and any other key to ShowLine, matching the rows in
    // KeysFlipTheLabels_data.
    return key == Qt::Key_N ? o.LineNumbers : key == Qt::Key_H ? o.ShowOnClick : o.ShowLine;
  };
  if (panel_open) OpenPanel();
  const bool before = option();
  // The key goes to the main window, not the panel, so the option changes without any label being
  // touched.
  QTest::keyClick(&w_->window, static_cast<Qt::Key>(key));
  QCOMPARE(option(), !before);
  // With the panel closed during the key press, opening it afterwards checks that labels show the
  // current state when they appear.
  if (!panel_open) OpenPanel();
  OptionLabel* target = Label(qPrintable(label));
  QCOMPARE(target->IsMarked(), !before);
  QCOMPARE(target->IsOpaque(), !before);
}

void OptionLabelsTest::ShowHintsOffHidesAShowingBox() {
  OpenPanel();
  versetta::HintBox* box = w_->session->Hints();
  QVERIFY(box != nullptr);
  QWidget* swatch = Options()->findChild<QWidget*>("sepiaScheme");
  // Hovering a swatch makes the box appear with the swatch's hint; QTRY waits out the box's delay.
  QTest::mouseMove(swatch, QPoint(10, 10));
  QTRY_VERIFY(box->isVisible());
  QCOMPARE(box->text(), QStringLiteral("Set color scheme"));

  OptionLabel* hints = Label("hintsOption");
  QTest::mouseMove(hints, QPoint(4, 4));
  // Moving onto the hints label replaces the box text with that label's status tip.
  QTRY_COMPARE(box->text(), hints->statusTip());
  QTRY_VERIFY(box->isVisible());
  Click(hints);
  // Checked at once, without QTRY: turning hints off hides the showing box right away.
  QVERIFY(!box->isVisible());
  QVERIFY(!Practice().Options().Hints);
  QVERIFY(!hints->IsMarked());

  // Nothing is on its way any more: with hints on, this move would start the wait.
  QTest::mouseMove(swatch, QPoint(12, 12));
  // An inactive timer means no delayed showing of the box is pending.
  QVERIFY(!box->Timer()->isActive());
  QVERIFY(!box->isVisible());
}

void OptionLabelsTest::AResizeClosesThePanel() {
  OpenPanel();
  // Counts Closed emissions, so a resize must close the panel exactly once and not repeatedly.
  QSignalSpy closed(&w_->session->Panels(), &versetta::PanelHost::Closed);
  w_->window.resize(w_->window.size() + QSize(40, 30));
  QTRY_VERIFY(!w_->session->Panels().IsShown(Panel::Options));
  QCOMPARE(closed.count(), 1);
}

void OptionLabelsTest::FirstStartMarksLineNumbers() {
  auto* gutter = w_->Child<versetta::LineNumberGutter>("lineNumberGutter");
  QVERIFY(gutter->isVisible());
  OpenPanel();
  OptionLabel* numbers = Label("lineNumbersOption");
  QVERIFY(numbers->IsMarked());
  QVERIFY(numbers->IsOpaque());
  QVERIFY(Label("hintsOption")->IsMarked());
  for (const char* off : {"boldOption", "italicOption", "showOnClickOption", "showLineOption"})
    QVERIFY(!Label(off)->IsMarked());
  const int view_width = View()->width();
  Click(numbers);
  QVERIFY(!gutter->isVisible());
  QVERIFY(!numbers->IsMarked());
  QTRY_VERIFY(View()->width() > view_width);  // the view takes the gutter's width
}

void OptionLabelsTest::ToolbarTakesThePanelsGradient() {
  auto* toolbar = w_->Child<versetta::GradientPanel>("toolbar");
  QCOMPARE(toolbar->TopColour(), versetta::look::kGradientTop);
  QCOMPARE(toolbar->BottomColour(), versetta::look::kGradientBottom);
  // The track bar is drawn over the gradient: where it paints nothing, the
  // gradient shows through.
  QWidget* slider = w_->Child("amountSlider");
  QVERIFY(!slider->autoFillBackground());
  const QImage shot = toolbar->grab().toImage();
  const QPoint free_corner = slider->geometry().topRight() + QPoint(-1, 1);
  QCOMPARE(QColor(shot.pixel(free_corner)),
           QColor(shot.pixel(slider->geometry().left() - 3, free_corner.y())));
}

// QTEST_MAIN supplies main(); the moc include is needed because a Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(OptionLabelsTest)
#include "option_labels_test.moc"
