// The practice view as a real widget, offscreen: how it answers the pointer, the
// wheel and the keys.
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "practice_view_fixture.h"

using practice_view_test::EventCounter;
using practice_view_test::NumberedLines;
using practice_view_test::SendWheel;
using practice_view_test::TextArea;
using versetta::PracticeView;

// Each test builds its own TextArea and waits until it is exposed, so pointer and key events go to
// a shown widget.
class PracticeViewInputTest : public QObject {
  Q_OBJECT

 private slots:
  void PointerReportsRowAndTextX_data();
  void PointerReportsRowAndTextX();
  void WheelScrollsWholeLines_data();
  void WheelScrollsWholeLines();
  void ArrowKeysNeverScroll_data();
  void ArrowKeysNeverScroll();
};

void PracticeViewInputTest::PointerReportsRowAndTextX_data() {
  QTest::addColumn<int>("first_line");
  QTest::addColumn<QPoint>("pos");
  QTest::addColumn<int>("row");
  QTest::addColumn<int>("text_x");

  // Rows are 15 px and text x is the view's x less 10: (4, 3) gives row 0 and -6, and (30, 14)
  // gives row 0 and 20, so a point left of the text gets a negative x.
  QTest::newRow("first row, in the margin") << 0 << QPoint(4, 3) << 0 << -6;
  QTest::newRow("last pixel of the first row") << 0 << QPoint(30, 14) << 0 << 20;
  QTest::newRow("scrolled: rows from the text's top") << 40 << QPoint(10, 15) << 41 << 0;
  QTest::newRow("the cut-off row at the bottom") << 40 << QPoint(100, 500) << 73 << 90;
}

void PracticeViewInputTest::PointerReportsRowAndTextX() {
  QFETCH(int, first_line);
  QFETCH(QPoint, pos);
  TextArea text_area;
  QVERIFY(QTest::qWaitForWindowExposed(&text_area.area));
  PracticeView& view = *text_area.view;
  view.SetLines(NumberedLines(200));
  view.SetFirstVisibleLine(first_line);
  QSignalSpy moved(&view, &PracticeView::PointerMoved);
  QSignalSpy pressed(&view, &PracticeView::PointerPressed);
  QSignalSpy released(&view, &PracticeView::PointerReleased);

  // The move and the press must report the same row and x; a right click also shows that the
  // button is passed on and that one release follows.
  QTest::mouseMove(&view, pos);
  QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, pos);

  for (const QSignalSpy* spy : {&moved, &pressed}) {
    QVERIFY(!spy->isEmpty());
    QTEST(spy->last().at(1).toInt(), "row");
    QTEST(spy->last().at(2).toInt(), "text_x");
  }
  QCOMPARE(pressed.last().at(3).value<Qt::MouseButton>(), Qt::RightButton);
  QCOMPARE(released.count(), 1);
}

void PracticeViewInputTest::WheelScrollsWholeLines_data() {
  QTest::addColumn<int>("start");
  QTest::addColumn<QList<int>>("deltas");
  QTest::addColumn<int>("first_line");
  QTest::addColumn<int>("scroll_reports");

  // A notch is 120 and scrolls 3 lines, with negative deltas going down; half notches are kept
  // until they add up, and a wheel that moves nothing reports no scroll.
  QTest::newRow("one notch down: three lines") << 0 << QList<int>{-120} << 3 << 1;
  QTest::newRow("two notches") << 0 << QList<int>{-120, -120} << 6 << 2;
  QTest::newRow("half notches add up") << 0 << QList<int>{-60, -60} << 3 << 1;
  QTest::newRow("half a notch does nothing yet") << 0 << QList<int>{-60} << 0 << 0;
  QTest::newRow("up at the top stays") << 0 << QList<int>{120} << 0 << 0;
  QTest::newRow("up from the middle") << 50 << QList<int>{120} << 47 << 1;
  // From 167, the first notch is held at the last page, 168, and the second cannot move, so only
  // one scroll is reported.
  QTest::newRow("down at the end stays at the last page")
      << 167 << QList<int>{-120, -120} << 168 << 1;
}

void PracticeViewInputTest::WheelScrollsWholeLines() {
  QFETCH(int, start);
  QFETCH(QList<int>, deltas);
  TextArea text_area;
  QVERIFY(QTest::qWaitForWindowExposed(&text_area.area));
  PracticeView& view = *text_area.view;
  view.SetLines(NumberedLines(200));  // the last page starts at 200 + 1 - 33 = 168
  view.SetFirstVisibleLine(start);
  // The reveal box is shown first, so the last check can tell whether a scroll hid it.
  view.ShowReveal(2, 0, QStringLiteral("line"));
  QSignalSpy scrolled(&view, &PracticeView::Scrolled);

  for (int delta : deltas) SendWheel(&view, delta);

  QTEST(view.FirstVisibleLine(), "first_line");
  QTEST(static_cast<int>(scrolled.count()), "scroll_reports");
  // Every scroll hides the reveal box.
  QCOMPARE(text_area.box->isVisible(), scrolled.isEmpty());
}

void PracticeViewInputTest::ArrowKeysNeverScroll_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("first_line");

  // Each key pressed twice, once with Shift; the last page starts at 168.
  QTest::newRow("Up") << int(Qt::Key_Up) << 100;
  QTest::newRow("Down") << int(Qt::Key_Down) << 100;
  QTest::newRow("Left") << int(Qt::Key_Left) << 100;
  QTest::newRow("Right") << int(Qt::Key_Right) << 100;
  QTest::newRow("Page Down scrolls a page") << int(Qt::Key_PageDown) << 100 + 2 * 33;
  QTest::newRow("Page Up scrolls a page") << int(Qt::Key_PageUp) << 100 - 2 * 33;
  QTest::newRow("End") << int(Qt::Key_End) << 168;
}

void PracticeViewInputTest::ArrowKeysNeverScroll() {
  QFETCH(int, key);
  QFETCH(int, first_line);
  TextArea text_area;
  QVERIFY(QTest::qWaitForWindowExposed(&text_area.area));
  PracticeView& view = *text_area.view;
  view.SetLines(NumberedLines(200));
  view.SetFirstVisibleLine(100);
  // The keys go to the view; the filter on its parent sees only the keys the view lets through.
  view.setFocus();
  EventCounter window;
  text_area.area.installEventFilter(&window);

  QTest::keyClick(&view, static_cast<Qt::Key>(key));
  QTest::keyClick(&view, static_cast<Qt::Key>(key), Qt::ShiftModifier);

  QCOMPARE(view.FirstVisibleLine(), first_line);
  // Keys the view does not use go on to the main window: the arrows change the
  // amount and the mode there.
  const bool scrolling_key = first_line != 100;
  // A key that scrolls is used up by the view, while an arrow reaches the parent both times, plain
  // and with Shift.
  QCOMPARE(window.keys.count(key), scrolling_key ? 0 : 2);
}

QTEST_MAIN(PracticeViewInputTest)
#include "practice_view_input_test.moc"
