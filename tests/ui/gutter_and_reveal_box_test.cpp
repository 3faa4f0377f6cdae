// The line number gutter and the reveal box beside and over the practice view, as real
// widgets offscreen: which numbers show, never cut, and a box whose letters land on the
// very pixels of the word.
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

#include "practice_view_fixture.h"

using practice_view_test::CountColour;
using practice_view_test::NumberedLines;
using practice_view_test::QtWidth;
using practice_view_test::SendWheel;
using practice_view_test::TextArea;
using versetta::LineNumberGutter;
using versetta::PracticeView;
using versetta::RevealBox;

class GutterAndRevealBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void GutterNumbersRowsInSight();
  void GutterNumbersAreNeverCut_data();
  void GutterNumbersAreNeverCut();
  void RevealBoxCoversTheWordExactly_data();
  void RevealBoxCoversTheWordExactly();
};

void GutterAndRevealBoxTest::GutterNumbersRowsInSight() {
  TextArea text_area;
  QVERIFY(QTest::qWaitForWindowExposed(&text_area.area));
  PracticeView& view = *text_area.view;
  LineNumberGutter& gutter = *text_area.gutter;
  view.resize(706, 20 * view.LineHeight());

  // A text shorter than the view: every row numbered, and the one below.
  view.SetLines(NumberedLines(10));
  gutter.Rebuild(view);
  QCOMPARE(gutter.FirstNumber(), 1);
  QCOMPARE(gutter.LastNumber(), 21);

  view.SetLines(NumberedLines(200));
  SendWheel(&view, -120);
  QCOMPARE(gutter.FirstNumber(), 4);
  QCOMPARE(gutter.LastNumber(), 24);
  QCOMPARE(gutter.RowHeight(), view.LineHeight());

  // The numbers are painted in silver on the gutter's grey, one per row.
  const QImage image = gutter.grab().toImage();
  const QRgb silver = LineNumberGutter::kNumberColor.rgb();
  for (int row : {0, 19}) {
    const QRect band(0, row * view.LineHeight(), gutter.width(), view.LineHeight());
    QVERIFY2(CountColour(image, band, silver) > 0, qPrintable(QString::number(row)));
  }
  QCOMPARE(image.pixel(0, 0) & 0xFFFFFF, LineNumberGutter::kBackground.rgb() & 0xFFFFFF);
}

void GutterAndRevealBoxTest::GutterNumbersAreNeverCut_data() {
  QTest::addColumn<int>("points");
  QTest::addColumn<int>("first_line");
  QTest::addColumn<QString>("top_number");

  QTest::newRow("designed size") << 10 << 0 << "1";
  QTest::newRow("three digits at size 20") << 20 << 120 << "121";
  QTest::newRow("four digits at size 20") << 20 << 3890 << "3891";
  QTest::newRow("four digits at size 15") << 15 << 3890 << "3891";
  QTest::newRow("five digits at the largest size") << 20 << 24990 << "24991";
}

void GutterAndRevealBoxTest::GutterNumbersAreNeverCut() {
  QFETCH(int, points);
  QFETCH(int, first_line);
  QFETCH(QString, top_number);
  TextArea text_area;
  QVERIFY(QTest::qWaitForWindowExposed(&text_area.area));
  PracticeView& view = *text_area.view;
  LineNumberGutter& gutter = *text_area.gutter;
  view.SetFontSize(points);
  view.SetLines(NumberedLines(first_line + 200));
  view.SetFirstVisibleLine(first_line);
  gutter.Rebuild(view);
  QCOMPARE(QString::number(gutter.FirstNumber()), top_number);
  // The rows keep the view's height, so they stay in line with its text.
  QCOMPARE(gutter.RowHeight(), view.LineHeight());

  // Every number's ink lies inside the gutter with a free column at each side,
  // so no digit is cut and none touches the text.
  const QImage image = gutter.grab().toImage();
  const QRgb background = LineNumberGutter::kBackground.rgb() & 0xFFFFFF;
  const int rows = std::min(3, view.RowsInSight());
  for (int row = 0; row < rows; ++row) {
    const QString number = QString::number(gutter.FirstNumber() + row);
    int left = image.width();
    int right = -1;
    const int top = row * view.LineHeight();
    for (int y = top; y < top + view.LineHeight(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if ((image.pixel(x, y) & 0xFFFFFF) == background) continue;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    QVERIFY2(right >= 0, qPrintable(number));
    QVERIFY2(left >= 1 && right <= image.width() - 2,
             qPrintable(QString("%1: ink from %2 to %3").arg(number).arg(left).arg(right)));
    // Made smaller only as far as needed: a long number still fills most of the gutter.
    if (number.size() >= 3) {
      QVERIFY2(right - left + 1 >= LineNumberGutter::kWidth * 2 / 3,
               qPrintable(QString("%1: ink only %2 wide").arg(number).arg(right - left + 1)));
    }
  }
  // At the designed size the numbers keep the view's own font.
  if (points == 10)
    QCOMPARE(QFontInfo(gutter.NumberFont()).pixelSize(), QFontInfo(view.font()).pixelSize());
}

void GutterAndRevealBoxTest::RevealBoxCoversTheWordExactly_data() {
  QTest::addColumn<QString>("masked");
  QTest::addColumn<QString>("plain");
  QTest::addColumn<int>("word_start");
  QTest::addColumn<QString>("word");

  QTest::newRow("covered word") << "It was \3many\3 and many"
                                << "It was many and many" << 7 << "many";
  QTest::newRow("first word keeps its spaces") << "  \3In\3 a kingdom"
                                               << "  In a kingdom" << 0 << "  In";
  QTest::newRow("scrambled word") << "It was mnay and"
                                  << "It was many and" << 7 << "many";
}

void GutterAndRevealBoxTest::RevealBoxCoversTheWordExactly() {
  QFETCH(QString, masked);
  QFETCH(QString, plain);
  QFETCH(int, word_start);
  QFETCH(QString, word);
  TextArea text_area;
  QVERIFY(QTest::qWaitForWindowExposed(&text_area.area));
  PracticeView& view = *text_area.view;
  RevealBox& box = *text_area.box;
  const int row = 2;
  view.SetLines({u"", u"", plain.toStdU16String()});
  const QImage plain_image = text_area.area.grab().toImage();

  view.SetLines({u"", u"", masked.toStdU16String()});
  const int text_x = view.TextWidth(plain.left(word_start).toStdU16String());
  view.ShowReveal(row, text_x, word);
  const QImage revealed = text_area.area.grab().toImage();

  // The box's letters land on the very pixels of the unmasked word.
  const QRect word_rect(
      view.mapTo(&text_area.area, view.TextRect(row, text_x, QtWidth(view, word)).topLeft()),
      QSize(QtWidth(view, word), view.LineHeight()));
  QVERIFY(box.isVisible());
  QCOMPARE(box.Text(), word);
  QVERIFY(box.geometry().contains(word_rect));
  QCOMPARE(box.geometry().topLeft(), word_rect.topLeft() - QPoint(2, 2));
  QCOMPARE(revealed.copy(word_rect), plain_image.copy(word_rect));

  // The pointer over the box still counts as over the view beneath.
  QSignalSpy moved(&view, &PracticeView::PointerMoved);
  const QPoint over_box = word_rect.center();
  QTest::mouseMove(text_area.area.windowHandle(), over_box);
  QTRY_VERIFY(!moved.isEmpty());
  QCOMPARE(moved.last().at(1).toInt(), row);
  QCOMPARE(moved.last().at(2).toInt(), view.mapFrom(&text_area.area, over_box).x() - 10);

  // A re-wrap hides it.
  view.RewrapStarted();
  QVERIFY(!box.isVisible());
}

QTEST_MAIN(GutterAndRevealBoxTest)
#include "gutter_and_reveal_box_test.moc"
