// The practice view as a real widget, offscreen: the width it measures, the rows it
// paints and how often, and what is painted where: cover bars, digits, the background.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <algorithm>
#include <utility>

#include "practice_view_fixture.h"

using practice_view_test::CountColour;
using practice_view_test::EventCounter;
using practice_view_test::NumberedLines;
using practice_view_test::QtWidth;
using practice_view_test::TextArea;
using versetta::PracticeView;

// Most tests grab the view into an image and count the pixels of one colour, with positions worked
// out independently from Qt's font metrics.
class PracticeViewPaintTest : public QObject {
  Q_OBJECT

 private slots:
  void WidthIgnoresMarks_data();
  void WidthIgnoresMarks();
  void PaintsOnlyRowsInSight_data();
  void PaintsOnlyRowsInSight();
  void UpdateBracketPaintsOnce();
  void CoverBarIsTheWordsWidth_data();
  void CoverBarIsTheWordsWidth();
  void DigitsAreBlue();
  void BackgroundPictureScrollsWithText_data();
  void BackgroundPictureScrollsWithText();
};

void PracticeViewPaintTest::WidthIgnoresMarks_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("points");
  QTest::addColumn<bool>("bold");

  // Rows with cover marks, bold, a small size, non-Latin letters, and a character outside the
  // basic plane, which takes a surrogate pair in UTF-16.
  QTest::newRow("plain") << "It was many and many a year ago," << 10 << false;
  QTest::newRow("cover marks") << "It was \3many\3 and" << 10 << false;
  QTest::newRow("bold, larger") << "\3In\3 a kingdom by the sea" << 17 << true;
  QTest::newRow("smallest size") << "\3Annabel\3 Lee 1849" << 5 << false;
  QTest::newRow("beyond Latin") << "\3Жизнь\3 — ĳ" << 12 << false;
  QTest::newRow("outside the basic plane") << "a𝄞b" << 10 << false;
}

void PracticeViewPaintTest::WidthIgnoresMarks() {
  QFETCH(QString, text);
  QFETCH(int, points);
  QFETCH(bool, bold);
  PracticeView view;
  view.SetFontSize(points);
  view.SetBold(bold);

  // The view's width must equal Qt's width of the same text with each cover mark removed, measured
  // with the hinted font.
  QCOMPARE(view.TextWidth(text.toStdU16String()), QtWidth(view, text));
  // The same through the function handed to the engine, after a later font change.
  const auto width = view.MakeWidthFunction();
  view.SetFontSize(points + 3);
  QCOMPARE(width(text.toStdU16String()), QtWidth(view, text));
}

void PracticeViewPaintTest::PaintsOnlyRowsInSight_data() {
  QTest::addColumn<int>("first_line");
  QTest::addColumn<int>("first_painted");

  QTest::newRow("top") << 0 << 0;
  QTest::newRow("middle") << 5000 << 5000;
  // Rows are 15 px, so 509 / 15 = 33 whole rows fit; 9999 is pulled back to the last page, 10001 -
  // 33 = 9968.
  QTest::newRow("past the end: held at the last page") << 9999 << 10001 - 509 / 15;
}

void PracticeViewPaintTest::PaintsOnlyRowsInSight() {
  QFETCH(int, first_line);
  QFETCH(int, first_painted);
  TextArea text_area;
  QVERIFY(QTest::qWaitForWindowExposed(&text_area.area));
  PracticeView& view = *text_area.view;
  QCOMPARE(view.LineHeight(), 15);

  view.SetLines(NumberedLines(10000));
  view.SetFirstVisibleLine(first_line);
  view.repaint();

  // 33 whole rows and the cut-off one below them, or the rows left at the end.
  const int end_painted = std::min(10000, first_painted + 509 / 15 + 1);
  // From 5000 the painted range ends at 5034; from 9968 the end, 10002, is cut to 10000, the line
  // count.
  QCOMPARE(view.PaintedRows(), std::make_pair(first_painted, end_painted));
}

void PracticeViewPaintTest::UpdateBracketPaintsOnce() {
  TextArea text_area;
  QVERIFY(QTest::qWaitForWindowExposed(&text_area.area));
  PracticeView& view = *text_area.view;
  EventCounter counter;
  view.installEventFilter(&counter);

  // Between BeginUpdate and EndUpdate no change may paint, even while the event loop runs;
  // EndUpdate then paints exactly once.
  view.BeginUpdate();
  view.SetText(u"\r\nfirst\r\n");
  QCoreApplication::processEvents();
  view.SetLines(NumberedLines(200));
  view.SetFirstVisibleLine(40);
  view.SetTextColor(Qt::darkBlue);
  QCoreApplication::processEvents();
  QCOMPARE(counter.paints, 0);

  view.EndUpdate();
  QTRY_COMPARE(counter.paints, 1);
  // Whatever was still queued is handled: no second paint among it.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  QCOMPARE(counter.paints, 1);
  // The first visible line set inside the bracket survives the later changes and EndUpdate.
  QCOMPARE(view.FirstVisibleLine(), 40);
}

void PracticeViewPaintTest::CoverBarIsTheWordsWidth_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<int>("points");
  QTest::addColumn<bool>("italic");

  QTest::newRow("word inside a line") << "It was \3many\3 and many" << 10 << false;
  QTest::newRow("first word") << "\3It\3 was many" << 10 << false;
  QTest::newRow("word with a digit") << "year \3a1\3 ago" << 10 << false;
  QTest::newRow("larger italic") << "  \3kingdom\3 by the sea" << 16 << true;
  QTest::newRow("two covers in a row") << "\3In\3 \3a\3 kingdom" << 13 << false;
}

void PracticeViewPaintTest::CoverBarIsTheWordsWidth() {
  QFETCH(QString, line);
  QFETCH(int, points);
  QFETCH(bool, italic);
  TextArea text_area;
  PracticeView& view = *text_area.view;
  view.SetFontSize(points);
  view.SetItalic(italic);
  // The marked line goes into row 1, so its top pixel row is at LineHeight and rows 0 and 2 can be
  // checked for stray bar pixels.
  view.SetLines({u"", line.toStdU16String()});

  const int first_mark = static_cast<int>(line.indexOf(QChar(versetta::kCoverMark16)));
  const int second_mark =
      static_cast<int>(line.indexOf(QChar(versetta::kCoverMark16), first_mark + 1));
  // The bar is predicted from Qt's widths: it starts after the text before the first mark and is
  // exactly as wide as the covered word; only the first covered word is checked.
  const int left = PracticeView::kMargin + QtWidth(view, line.left(first_mark));
  const int right = left + QtWidth(view, line.mid(first_mark + 1, second_mark - first_mark - 1));
  const int top = view.LineHeight();

  const QImage image = view.grab().toImage();
  const QRgb bar = PracticeView::kCoverBackground.rgb();
  // The top pixel row of the line holds no glyph: only the bar shows there.
  QCOMPARE(CountColour(image, QRect(left, top, right - left, 1), bar), right - left);
  // The pixel just after the bar is white background; the one before is checked only when the bar
  // does not start at the margin.
  QCOMPARE(image.pixel(right, top) & 0xFFFFFF, 0xFFFFFFu);
  if (left > PracticeView::kMargin) QCOMPARE(image.pixel(left - 1, top) & 0xFFFFFF, 0xFFFFFFu);
  // The bar fills the whole row height, and nothing of it strays onto the rows around it.
  for (int x : {left, right - 1}) {
    // The columns at both ends of the bar must show no white over the whole row height.
    QCOMPARE(CountColour(image, QRect(x, top, 1, view.LineHeight()), qRgb(255, 255, 255)), 0);
  }
  QCOMPARE(CountColour(image, QRect(0, 0, image.width(), top), bar), 0);
  QCOMPARE(CountColour(image, QRect(0, 2 * top, image.width(), top), bar), 0);
}

void PracticeViewPaintTest::DigitsAreBlue() {
  TextArea text_area;
  PracticeView& view = *text_area.view;
  view.SetFontSize(14);
  // The octal escape stops at three digits, so the 1849 after it stays digits; characters 5 to 8
  // are the open number and 11 to 14 the covered one, and QtWidth drops the marks at 10 and 15.
  const QString line = QStringLiteral("year 1849 \0031849\003 x");
  view.SetLines({line.toStdU16String()});
  const QImage image = view.grab().toImage();
  const int height = view.LineHeight();
  const auto span = [&](int from, int count) {
    const int left = PracticeView::kMargin + QtWidth(view, line.left(from));
    return QRect(left, 0, QtWidth(view, line.mid(from, count)), height);
  };
  const QRgb blue = PracticeView::kDigitColor.rgb();

  // Open digits are drawn in the digit colour and never pure black, while the letters of "year"
  // are black and never that colour.
  QVERIFY(CountColour(image, span(5, 4), blue) > 0);
  QCOMPARE(CountColour(image, span(5, 4), qRgb(0, 0, 0)), 0);
  QCOMPARE(CountColour(image, span(0, 4), blue), 0);
  QVERIFY(CountColour(image, span(0, 4), qRgb(0, 0, 0)) > 0);
  // A covered number is painted like covered letters: not one blue pixel
  // gives it away on the cover's grey.
  const QRect covered_number = span(11, 4);
  QCOMPARE(CountColour(image, covered_number, blue), 0);
  QCOMPARE(CountColour(image, covered_number, qRgb(255, 255, 255)), 0);
  QVERIFY(CountColour(image, covered_number, PracticeView::kCoverText.rgb()) > 0);
}

void PracticeViewPaintTest::BackgroundPictureScrollsWithText_data() {
  QTest::addColumn<int>("first_line");
  QTest::addColumn<QList<int>>("red_rows");

  // A 10 px tile with its top pixel row red, under rows of 15 px.
  QTest::newRow("top") << 0 << QList<int>{0, 10, 20};
  QTest::newRow("one line down: the tiles moved up 15 px") << 1 << QList<int>{5, 15, 25};
  QTest::newRow("two lines down") << 2 << QList<int>{0, 10, 20};
}

void PracticeViewPaintTest::BackgroundPictureScrollsWithText() {
  QFETCH(int, first_line);
  QFETCH(QList<int>, red_rows);
  TextArea text_area;
  PracticeView& view = *text_area.view;
  QImage tile(10, 10, QImage::Format_RGB32);
  tile.fill(Qt::white);
  for (int x = 0; x < 10; ++x) tile.setPixel(x, 0, qRgb(255, 0, 0));
  view.SetBackgroundPicture(QPixmap::fromImage(tile));
  view.SetLines(NumberedLines(200));
  view.SetFirstVisibleLine(first_line);

  const QImage image = view.grab().toImage();
  const int x = view.width() - 3;  // the right margin: no text there
  for (int y = 0; y < 30; ++y) {
    const bool red = (image.pixel(x, y) & 0xFFFFFF) == 0xFF0000u;
    QVERIFY2(red == red_rows.contains(y), qPrintable(QString::number(y)));
  }
}

QTEST_MAIN(PracticeViewPaintTest)
#include "practice_view_paint_test.moc"
