// The practice view, its reveal box and its gutter as real widgets, offscreen:
// what is painted where, and how the view answers the wheel and the keys.
#include "view/practice_view.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <memory>

#include "engine/cover_mark.h"
#include "view/line_number_gutter.h"
#include "view/reveal_box.h"
#include "view/text_measure.h"

using versetta::LineNumberGutter;
using versetta::PracticeView;
using versetta::RevealBox;
using versetta::TextMeasure;

namespace {

// Counts the paint events a widget receives and the keys pressed on it.
class EventCounter : public QObject {
 public:
  // Paint events seen by the filtered object since installation; UpdateBracketPaintsOnce expects
  // none during the bracket and one after it.
  int paints = 0;
  // Key codes of each key press that reached the filtered object, in order; a key is logged even
  // if a later handler ignores it.
  QList<int> keys;

 protected:
  // Returns false every time, so each event still goes on to its object; the counter only watches.
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    if (event->type() == QEvent::KeyPress) keys.append(static_cast<QKeyEvent*>(event)->key());
    return false;
  }
};

// The text area as the main window lays it out: gutter, view and reveal box
// in one parent, at the designed size of the view.
struct TextArea {
  // Declared first, so it exists before the three children that take it as parent, and destroying
  // it frees them.
  QWidget area;
  LineNumberGutter* gutter = new LineNumberGutter(&area);
  PracticeView* view = new PracticeView(&area);
  RevealBox* box = new RevealBox(&area);

  TextArea() {
    // Room for the gutter, the 706-wide view and 20 px to its right, and 20 px above and below the
    // 509-high view.
    area.resize(LineNumberGutter::kWidth + 706 + 20, 509 + 40);
    gutter->setGeometry(0, 20, LineNumberGutter::kWidth, 509);
    view->setGeometry(LineNumberGutter::kWidth, 20, 706, 509);
    // A white background, so pixel checks can treat white as empty paper.
    view->SetBackgroundColor(Qt::white);
    view->SetRevealBox(box);
    // The lambda holds this, so a TextArea must stay where it was built; each scroll renumbers the
    // gutter without an explicit Rebuild.
    QObject::connect(view, &PracticeView::Scrolled, gutter, [this] { gutter->Rebuild(*view); });
    gutter->Rebuild(*view);
    area.show();
  }
};

// Line i reads "line i", so the number in a line's text equals its index.
std::vector<std::u16string> NumberedLines(int count) {
  std::vector<std::u16string> lines;
  for (int i = 0; i < count; ++i) lines.push_back(u"line " + QString::number(i).toStdU16String());
  return lines;
}

// Removes each cover mark anywhere in the string, leaving only what is drawn.
QString Visible(QString text) {
  text.remove(QChar(versetta::kCoverMark16));
  return text;
}

// The independent measure: Qt's own width of the text without its marks.
int QtWidth(const PracticeView& view, const QString& text) {
  // Qt's metrics for the hinted form of the view's current font, applied to the text without
  // marks.
  return QFontMetrics(TextMeasure::HintedFont(view.font())).horizontalAdvance(Visible(text));
}

// A wheel event at the widget's centre with only an angle delta; sendEvent delivers it at once, so
// results can be checked straight after.
void SendWheel(QWidget* widget, int delta_y) {
  const QPointF pos(widget->width() / 2.0, widget->height() / 2.0);
  QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, delta_y), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &event);
}

// Counts pixels matching the colour with alpha ignored; both edges of the rectangle are included,
// and the rectangle must lie inside the image.
int CountColour(const QImage& image, const QRect& rect, QRgb colour) {
  int count = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++count;
    }
  }
  return count;
}

}  // namespace

class PracticeViewTest : public QObject {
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
  void PointerReportsRowAndTextX_data();
  void PointerReportsRowAndTextX();
  void WheelScrollsWholeLines_data();
  void WheelScrollsWholeLines();
  void ArrowKeysNeverScroll_data();
  void ArrowKeysNeverScroll();
  void GutterNumbersRowsInSight();
  void GutterNumbersAreNeverCut_data();
  void GutterNumbersAreNeverCut();
  void RevealBoxCoversTheWordExactly_data();
  void RevealBoxCoversTheWordExactly();
};

void PracticeViewTest::WidthIgnoresMarks_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("points");
  QTest::addColumn<bool>("bold");

  // Marked rows, bold, the smallest size, non-Latin letters and a surrogate pair must all measure
  // as Qt measures the same text without marks.
  QTest::newRow("plain") << "It was many and many a year ago," << 10 << false;
  QTest::newRow("cover marks") << "It was \3many\3 and" << 10 << false;
  QTest::newRow("bold, larger") << "\3In\3 a kingdom by the sea" << 17 << true;
  QTest::newRow("smallest size") << "\3Annabel\3 Lee 1849" << 5 << false;
  QTest::newRow("beyond Latin") << "\3Жизнь\3 — ĳ" << 12 << false;
  QTest::newRow("outside the basic plane") << "a𝄞b" << 10 << false;
}

void PracticeViewTest::WidthIgnoresMarks() {
  QFETCH(QString, text);
  QFETCH(int, points);
  QFETCH(bool, bold);
  PracticeView view;
  view.SetFontSize(points);
  view.SetBold(bold);

  QCOMPARE(view.TextWidth(text.toStdU16String()), QtWidth(view, text));
  // The same through the function handed to the engine, after a later font change.
  const auto width = view.MakeWidthFunction();
  view.SetFontSize(points + 3);
  QCOMPARE(width(text.toStdU16String()), QtWidth(view, text));
}

void PracticeViewTest::PaintsOnlyRowsInSight_data() {
  QTest::addColumn<int>("first_line");
  QTest::addColumn<int>("first_painted");

  QTest::newRow("top") << 0 << 0;
  QTest::newRow("middle") << 5000 << 5000;
  // With 15 px rows, 509 / 15 = 33 rows fit; 9999 is pulled back to the last page at 10001 - 33 =
  // 9968.
  QTest::newRow("past the end: held at the last page") << 9999 << 10001 - 509 / 15;
}

void PracticeViewTest::PaintsOnlyRowsInSight() {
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
  // Painting ends one past the cut-off row: from 5000 that is 5034, and from 9968 the 10002 is
  // held at 10000.
  QCOMPARE(view.PaintedRows(), std::make_pair(first_painted, end_painted));
}

void PracticeViewTest::UpdateBracketPaintsOnce() {
  TextArea text_area;
  QVERIFY(QTest::qWaitForWindowExposed(&text_area.area));
  PracticeView& view = *text_area.view;
  EventCounter counter;
  view.installEventFilter(&counter);

  // Inside the bracket, changes must not paint, even when queued events are handled.
  view.BeginUpdate();
  view.SetText(u"\r\nfirst\r\n");
  QCoreApplication::processEvents();
  view.SetLines(NumberedLines(200));
  view.SetFirstVisibleLine(40);
  view.SetTextColor(Qt::darkBlue);
  QCoreApplication::processEvents();
  QCOMPARE(counter.paints, 0);

  // One paint for all the bracketed changes, after which the first visible line keeps the 40 set
  // inside.
  view.EndUpdate();
  QTRY_COMPARE(counter.paints, 1);
  // Whatever was still queued is handled: no second paint among it.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  QCOMPARE(counter.paints, 1);
  QCOMPARE(view.FirstVisibleLine(), 40);
}

void PracticeViewTest::CoverBarIsTheWordsWidth_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<int>("points");
  QTest::addColumn<bool>("italic");

  QTest::newRow("word inside a line") << "It was \3many\3 and many" << 10 << false;
  QTest::newRow("first word") << "\3It\3 was many" << 10 << false;
  QTest::newRow("word with a digit") << "year \3a1\3 ago" << 10 << false;
  QTest::newRow("larger italic") << "  \3kingdom\3 by the sea" << 16 << true;
  QTest::newRow("two covers in a row") << "\3In\3 \3a\3 kingdom" << 13 << false;
}

void PracticeViewTest::CoverBarIsTheWordsWidth() {
  QFETCH(QString, line);
  QFETCH(int, points);
  QFETCH(bool, italic);
  TextArea text_area;
  PracticeView& view = *text_area.view;
  view.SetFontSize(points);
  view.SetItalic(italic);
  // Row 1 holds the marked line, so its top is at LineHeight, with rows 0 and 2 around it to
  // check.
  view.SetLines({u"", line.toStdU16String()});

  const int first_mark = static_cast<int>(line.indexOf(QChar(versetta::kCoverMark16)));
  const int second_mark =
      static_cast<int>(line.indexOf(QChar(versetta::kCoverMark16), first_mark + 1));
  // From Qt's widths: for the first row the bar begins after "It was " and is as wide as "many".
  const int left = PracticeView::kMargin + QtWidth(view, line.left(first_mark));
  const int right = left + QtWidth(view, line.mid(first_mark + 1, second_mark - first_mark - 1));
  const int top = view.LineHeight();

  const QImage image = view.grab().toImage();
  const QRgb bar = PracticeView::kCoverBackground.rgb();
  // The top pixel row of the line holds no glyph: only the bar shows there.
  QCOMPARE(CountColour(image, QRect(left, top, right - left, 1), bar), right - left);
  // Background right after the bar, and right before it unless the bar begins at the margin.
  QCOMPARE(image.pixel(right, top) & 0xFFFFFF, 0xFFFFFFu);
  if (left > PracticeView::kMargin) QCOMPARE(image.pixel(left - 1, top) & 0xFFFFFF, 0xFFFFFFu);
  // The bar fills the whole row height, and nothing of it strays onto the rows around it.
  for (int x : {left, right - 1}) {
    QCOMPARE(CountColour(image, QRect(x, top, 1, view.LineHeight()), qRgb(255, 255, 255)), 0);
  }
  // Rows 0 and 2 hold no bar colour, so the bar stays within its own row.
  QCOMPARE(CountColour(image, QRect(0, 0, image.width(), top), bar), 0);
  QCOMPARE(CountColour(image, QRect(0, 2 * top, image.width(), top), bar), 0);
}

void PracticeViewTest::DigitsAreBlue() {
  TextArea text_area;
  PracticeView& view = *text_area.view;
  view.SetFontSize(14);
  // The open number is at characters 5 to 8 and the covered one at 11 to 14, between the marks at
  // 10 and 15; the octal escape stops at three digits.
  const QString line = QStringLiteral("year 1849 \0031849\003 x");
  view.SetLines({line.toStdU16String()});
  const QImage image = view.grab().toImage();
  const int height = view.LineHeight();
  const auto span = [&](int from, int count) {
    const int left = PracticeView::kMargin + QtWidth(view, line.left(from));
    return QRect(left, 0, QtWidth(view, line.mid(from, count)), height);
  };
  const QRgb blue = PracticeView::kDigitColor.rgb();

  QVERIFY(CountColour(image, span(5, 4), blue) > 0);
  QCOMPARE(CountColour(image, span(5, 4), qRgb(0, 0, 0)), 0);
  QCOMPARE(CountColour(image, span(0, 4), blue), 0);
  QVERIFY(CountColour(image, span(0, 4), qRgb(0, 0, 0)) > 0);
  // A covered number is painted like covered letters: not one blue pixel
  // gives it away on the cover's grey.
  const QRect covered_number = span(11, 4);
  // The covered number shows only the cover's text colour: no digit colour and no white.
  QCOMPARE(CountColour(image, covered_number, blue), 0);
  QCOMPARE(CountColour(image, covered_number, qRgb(255, 255, 255)), 0);
  QVERIFY(CountColour(image, covered_number, PracticeView::kCoverText.rgb()) > 0);
}

void PracticeViewTest::BackgroundPictureScrollsWithText_data() {
  QTest::addColumn<int>("first_line");
  QTest::addColumn<QList<int>>("red_rows");

  // A 10 px tile with its top pixel row red, under rows of 15 px.
  QTest::newRow("top") << 0 << QList<int>{0, 10, 20};
  // Tiles of 10 px under rows of 15 px: one line down shifts them up 15 px, giving red rows at 5,
  // 15 and 25; two lines shift 30 px, a whole number of tiles.
  QTest::newRow("one line down: the tiles moved up 15 px") << 1 << QList<int>{5, 15, 25};
  QTest::newRow("two lines down") << 2 << QList<int>{0, 10, 20};
}

void PracticeViewTest::BackgroundPictureScrollsWithText() {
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

void PracticeViewTest::PointerReportsRowAndTextX_data() {
  QTest::addColumn<int>("first_line");
  QTest::addColumn<QPoint>("pos");
  QTest::addColumn<int>("row");
  QTest::addColumn<int>("text_x");

  QTest::newRow("first row, in the margin") << 0 << QPoint(4, 3) << 0 << -6;
  QTest::newRow("last pixel of the first row") << 0 << QPoint(30, 14) << 0 << 20;
  QTest::newRow("scrolled: rows from the text's top") << 40 << QPoint(10, 15) << 41 << 0;
  QTest::newRow("the cut-off row at the bottom") << 40 << QPoint(100, 500) << 73 << 90;
}

void PracticeViewTest::PointerReportsRowAndTextX() {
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

  QTest::mouseMove(&view, pos);
  // A right click, so the press must carry that button and exactly one release must follow.
  QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, pos);

  for (const QSignalSpy* spy : {&moved, &pressed}) {
    QVERIFY(!spy->isEmpty());
    QTEST(spy->last().at(1).toInt(), "row");
    QTEST(spy->last().at(2).toInt(), "text_x");
  }
  QCOMPARE(pressed.last().at(3).value<Qt::MouseButton>(), Qt::RightButton);
  QCOMPARE(released.count(), 1);
}

void PracticeViewTest::WheelScrollsWholeLines_data() {
  QTest::addColumn<int>("start");
  QTest::addColumn<QList<int>>("deltas");
  QTest::addColumn<int>("first_line");
  QTest::addColumn<int>("scroll_reports");

  // 120 per notch is 3 lines; half notches wait until they add up, and a wheel that cannot move
  // reports nothing.
  QTest::newRow("one notch down: three lines") << 0 << QList<int>{-120} << 3 << 1;
  QTest::newRow("two notches") << 0 << QList<int>{-120, -120} << 6 << 2;
  QTest::newRow("half notches add up") << 0 << QList<int>{-60, -60} << 3 << 1;
  QTest::newRow("half a notch does nothing yet") << 0 << QList<int>{-60} << 0 << 0;
  QTest::newRow("up at the top stays") << 0 << QList<int>{120} << 0 << 0;
  QTest::newRow("up from the middle") << 50 << QList<int>{120} << 47 << 1;
  // From 167 the first notch stops at the last page, 168, and the second cannot move, so one
  // report.
  QTest::newRow("down at the end stays at the last page")
      << 167 << QList<int>{-120, -120} << 168 << 1;
}

void PracticeViewTest::WheelScrollsWholeLines() {
  QFETCH(int, start);
  QFETCH(QList<int>, deltas);
  TextArea text_area;
  QVERIFY(QTest::qWaitForWindowExposed(&text_area.area));
  PracticeView& view = *text_area.view;
  view.SetLines(NumberedLines(200));  // the last page starts at 200 + 1 - 33 = 168
  view.SetFirstVisibleLine(start);
  // The box is shown before scrolling, so the last check sees whether a scroll hid it.
  view.ShowReveal(2, 0, QStringLiteral("line"));
  QSignalSpy scrolled(&view, &PracticeView::Scrolled);

  for (int delta : deltas) SendWheel(&view, delta);

  QTEST(view.FirstVisibleLine(), "first_line");
  QTEST(static_cast<int>(scrolled.count()), "scroll_reports");
  // Every scroll hides the reveal box.
  QCOMPARE(text_area.box->isVisible(), scrolled.isEmpty());
}

void PracticeViewTest::ArrowKeysNeverScroll_data() {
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

void PracticeViewTest::ArrowKeysNeverScroll() {
  QFETCH(int, key);
  QFETCH(int, first_line);
  TextArea text_area;
  QVERIFY(QTest::qWaitForWindowExposed(&text_area.area));
  PracticeView& view = *text_area.view;
  view.SetLines(NumberedLines(200));
  view.SetFirstVisibleLine(100);
  view.setFocus();
  EventCounter window;
  // Installed on the parent, so it counts only the keys the view let through.
  text_area.area.installEventFilter(&window);

  QTest::keyClick(&view, static_cast<Qt::Key>(key));
  QTest::keyClick(&view, static_cast<Qt::Key>(key), Qt::ShiftModifier);

  QCOMPARE(view.FirstVisibleLine(), first_line);
  // Keys the view does not use go on to the main window: the arrows change the
  // amount and the mode there.
  const bool scrolling_key = first_line != 100;
  // A scrolling key is used up by the view, while an arrow reaches the parent both times.
  QCOMPARE(window.keys.count(key), scrolling_key ? 0 : 2);
}

// Numbers start at 1; with the view 20 rows high, one notch down on 200 lines moves the numbers
// from 1 to 21 on to 4 to 24.
void PracticeViewTest::GutterNumbersRowsInSight() {
  TextArea text_area;
  QVERIFY(QTest::qWaitForWindowExposed(&text_area.area));
  PracticeView& view = *text_area.view;
  LineNumberGutter& gutter = *text_area.gutter;
  // Exactly twenty whole rows, so the last number is always the first plus 20.
  view.resize(706, 20 * view.LineHeight());

  // A text shorter than the view: every row numbered, and the one below.
  view.SetLines(NumberedLines(10));
  gutter.Rebuild(view);
  QCOMPARE(gutter.FirstNumber(), 1);
  QCOMPARE(gutter.LastNumber(), 21);

  view.SetLines(NumberedLines(200));
  // No Rebuild here: the Scrolled connection made in TextArea renumbers the gutter.
  SendWheel(&view, -120);
  QCOMPARE(gutter.FirstNumber(), 4);
  QCOMPARE(gutter.LastNumber(), 24);
  QCOMPARE(gutter.RowHeight(), view.LineHeight());

  // The numbers are painted in silver on the gutter's grey, one per row.
  const QImage image = gutter.grab().toImage();
  const QRgb silver = LineNumberGutter::kNumberColor.rgb();
  // Rows 0 and 19, the first and last whole rows, must each hold some of the number colour.
  for (int row : {0, 19}) {
    const QRect band(0, row * view.LineHeight(), gutter.width(), view.LineHeight());
    QVERIFY2(CountColour(image, band, silver) > 0, qPrintable(QString::number(row)));
  }
  // The gutter's top-left pixel is its own background.
  QCOMPARE(image.pixel(0, 0) & 0xFFFFFF, LineNumberGutter::kBackground.rgb() & 0xFFFFFF);
}

void PracticeViewTest::GutterNumbersAreNeverCut_data() {
  QTest::addColumn<int>("points");
  QTest::addColumn<int>("first_line");
  QTest::addColumn<QString>("top_number");

  QTest::newRow("designed size") << 10 << 0 << "1";
  QTest::newRow("three digits at size 20") << 20 << 120 << "121";
  QTest::newRow("four digits at size 20") << 20 << 3890 << "3891";
  QTest::newRow("four digits at size 15") << 15 << 3890 << "3891";
  QTest::newRow("five digits at the largest size") << 20 << 24990 << "24991";
}

void PracticeViewTest::GutterNumbersAreNeverCut() {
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
  // At most three rows are checked, fewer if fewer are in sight.
  const int rows = std::min(3, view.RowsInSight());
  for (int row = 0; row < rows; ++row) {
    const QString number = QString::number(gutter.FirstNumber() + row);
    // left starts past the image and right at -1, so a row with no ink leaves right at -1 and
    // fails the check below.
    int left = image.width();
    int right = -1;
    const int top = row * view.LineHeight();
    for (int y = top; y < top + view.LineHeight(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        // Any pixel that is not the gutter's background counts as ink.
        if ((image.pixel(x, y) & 0xFFFFFF) == background) continue;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    QVERIFY2(right >= 0, qPrintable(number));
    // The ink must keep off the outermost column on each side of the gutter.
    QVERIFY2(left >= 1 && right <= image.width() - 2,
             qPrintable(QString("%1: ink from %2 to %3").arg(number).arg(left).arg(right)));
    // Made smaller only as far as needed: a long number still fills most of the gutter.
    if (number.size() >= 3) {
      // With three or more digits the ink must still span two thirds of kWidth, rounded down.
      QVERIFY2(right - left + 1 >= LineNumberGutter::kWidth * 2 / 3,
               qPrintable(QString("%1: ink only %2 wide").arg(number).arg(right - left + 1)));
    }
  }
  // At the designed size the numbers keep the view's own font.
  if (points == 10)
    QCOMPARE(QFontInfo(gutter.NumberFont()).pixelSize(), QFontInfo(view.font()).pixelSize());
}

void PracticeViewTest::RevealBoxCoversTheWordExactly_data() {
  QTest::addColumn<QString>("masked");
  QTest::addColumn<QString>("plain");
  QTest::addColumn<int>("word_start");
  QTest::addColumn<QString>("word");

  // The same word in a masked line and in the plain line, with the offset of the word in the plain
  // line.
  QTest::newRow("covered word") << "It was \3many\3 and many"
                                << "It was many and many" << 7 << "many";
  // The word starts at 0 and keeps its leading spaces, so the box starts at text x 0.
  QTest::newRow("first word keeps its spaces") << "  \3In\3 a kingdom"
                                               << "  In a kingdom" << 0 << "  In";
  // The masked line holds the word scrambled; the box must still show the plain word over it.
  QTest::newRow("scrambled word") << "It was mnay and"
                                  << "It was many and" << 7 << "many";
}

void PracticeViewTest::RevealBoxCoversTheWordExactly() {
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
  // Text x is the plain width before the word, here the width of "It was " for "many".
  const int text_x = view.TextWidth(plain.left(word_start).toStdU16String());
  view.ShowReveal(row, text_x, word);
  const QImage revealed = text_area.area.grab().toImage();

  // The box's letters land on the very pixels of the unmasked word.
  const QRect word_rect(
      view.mapTo(&text_area.area, view.TextRect(row, text_x, QtWidth(view, word)).topLeft()),
      QSize(QtWidth(view, word), view.LineHeight()));
  // word_rect is where the plain word appears: TextRect's top-left mapped into the area, as wide
  // as Qt measures the word and one row high.
  QVERIFY(box.isVisible());
  QCOMPARE(box.Text(), word);
  QVERIFY(box.geometry().contains(word_rect));
  // The box's top-left sits 2 px up and left of the word, so its letters fall on the word's own
  // pixels.
  QCOMPARE(box.geometry().topLeft(), word_rect.topLeft() - QPoint(2, 2));
  // Pixel for pixel, the word's rectangle in the revealed image equals the same rectangle in the
  // plain image.
  QCOMPARE(revealed.copy(word_rect), plain_image.copy(word_rect));

  // The pointer over the box still counts as over the view beneath.
  QSignalSpy moved(&view, &PracticeView::PointerMoved);
  const QPoint over_box = word_rect.center();
  // Sent through the window, so it reaches whichever widget lies on top at that point, the box.
  QTest::mouseMove(text_area.area.windowHandle(), over_box);
  QTRY_VERIFY(!moved.isEmpty());
  QCOMPARE(moved.last().at(1).toInt(), row);
  // Row 2, and an x that is the point's view x less 10, as if the box were not there.
  QCOMPARE(moved.last().at(2).toInt(), view.mapFrom(&text_area.area, over_box).x() - 10);

  // A re-wrap hides it.
  view.RewrapStarted();
  QVERIFY(!box.isVisible());
}

QTEST_MAIN(PracticeViewTest)
#include "practice_view_test.moc"
