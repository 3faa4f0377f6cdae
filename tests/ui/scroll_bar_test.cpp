// The custom scroll bar: its range rules, its fitting to a view, and a real
// pairing with the practice view driven by mouse events.
#include "view/scroll_bar.h"

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "view/practice_view.h"
#include "view/scrollable_view.h"
#include "view/sync_scroll_bar.h"

using versetta::FollowView;
using versetta::LinkScrollBar;
using versetta::PracticeView;
using versetta::ScrollableView;
using versetta::ScrollBar;
using versetta::SyncScrollBar;

namespace {

// A view reduced to the numbers the fitting reads.
class FakeView : public ScrollableView {
 public:
  // Every line is 15 px high, the first visible line is always 0 and setting it does nothing, so
  // the fitting sees only the line count and the client height.
  FakeView(int lines, int client_height) : lines_(lines), client_height_(client_height) {}
  int ClientHeight() const override { return client_height_; }
  int LineHeight() const override { return 15; }
  int DisplayLineCount() const override { return lines_; }
  int FirstVisibleLine() const override { return 0; }
  void SetFirstVisibleLine(int /*line*/) override {}
  QWidget* ViewWidget() override { return &widget_; }

 private:
  int lines_;
  int client_height_;
  QWidget widget_;
};

// `count` copies of the same short line, enough to give the view that many display lines.
std::vector<std::u16string> Lines(int count) { return std::vector<std::u16string>(count, u"line"); }

// A practice view of 20 rows with its bar at the right, wired as the main window wires them.
struct ViewAndBar {
  QWidget area;
  PracticeView* view = new PracticeView(&area);
  ScrollBar* bar = new ScrollBar(&area);

  // The area is 20 rows high, so a page is 20 lines; with 200 lines the bar's range ends at 200 -
  // 20 + 1 = 181, the number the drag and follow tests reach.
  explicit ViewAndBar(int lines) {
    const int height = 20 * view->LineHeight();
    area.resize(706 + ScrollBar::kWidth, height);
    view->setGeometry(0, 0, 706, height);
    bar->setGeometry(706, 0, ScrollBar::kWidth, height);
    LinkScrollBar(*view, *bar);
    // Any scroll of the view, by the bar or by code, moves the bar after it, which is why setting
    // the first line in a test already shows in the bar's position.
    QObject::connect(view, &PracticeView::Scrolled, bar, [this] { FollowView(*view, *bar); });
    view->SetLines(Lines(lines));
    // Lines are set before the fitting, so the bar starts with the range of the full text rather
    // than an empty one.
    SyncScrollBar(*view, *bar);
    area.show();
  }
};

}  // namespace

class ScrollBarTest : public QObject {
  Q_OBJECT

 private slots:
  void RangeRules_data();
  void RangeRules();
  void FitsToView_data();
  void FitsToView();
  void ClicksScrollTheView_data();
  void ClicksScrollTheView();
  void DraggedThumbScrollsLineByLine();
  void FollowingTheViewNeverScrollsItBack();
};

void ScrollBarTest::RangeRules_data() {
  QTest::addColumn<int>("maximum");
  QTest::addColumn<int>("position");
  QTest::addColumn<QString>("change");
  QTest::addColumn<int>("value");
  QTest::addColumn<int>("new_maximum");
  QTest::addColumn<int>("new_position");

  // A position is clamped into the range: 20 becomes 10 and -3 becomes 0, and a maximum that
  // cannot hold is refused while a lower one drags the position down with it, 8 to 4.
  QTest::newRow("position above the range") << 10 << 5 << "position" << 20 << 10 << 10;
  QTest::newRow("position below the range") << 10 << 5 << "position" << -3 << 10 << 0;
  QTest::newRow("same position") << 10 << 5 << "position" << 5 << 10 << 5;
  QTest::newRow("negative maximum is ignored") << 10 << 5 << "maximum" << -1 << 10 << 5;
  QTest::newRow("maximum below the minimum is ignored")
      << 10 << 7 << "maximum+minimum 5" << 3 << 10 << 7;
  QTest::newRow("lower maximum pulls the position") << 10 << 8 << "maximum" << 4 << 4 << 4;
  QTest::newRow("maximum 0") << 10 << 0 << "maximum" << 0 << 0 << 0;
}

void ScrollBarTest::RangeRules() {
  QFETCH(int, maximum);
  QFETCH(int, position);
  QFETCH(QString, change);
  QFETCH(int, value);
  QFETCH(int, new_position);
  ScrollBar bar;
  bar.SetMaximum(maximum);
  // The minimum goes in before the position, so 7 lies in [5, 10]; the maximum of 3 then falls
  // below that minimum and is refused.
  if (change.endsWith(QLatin1String("minimum 5"))) bar.SetMinimum(5);
  bar.SetPosition(position);
  // The spy starts after the setup, so it counts only the change under test.
  QSignalSpy reports(&bar, &ScrollBar::PositionChanged);

  if (change == QLatin1String("position")) {
    bar.SetPosition(value);
  } else {
    bar.SetMaximum(value);
  }

  QTEST(bar.Maximum(), "new_maximum");
  QCOMPARE(bar.Position(), new_position);
  // Only a real change is reported, and with the new position.
  QCOMPARE(reports.count(), new_position == position ? 0 : 1);
  if (!reports.isEmpty()) QCOMPARE(reports.first().first().toInt(), new_position);
}

void ScrollBarTest::FitsToView_data() {
  QTest::addColumn<int>("lines");
  QTest::addColumn<int>("client_height");
  QTest::addColumn<int>("bar_height");
  QTest::addColumn<int>("maximum");
  QTest::addColumn<bool>("shown");
  QTest::addColumn<int>("thumb");

  // Rows of 15 px; the bar held a maximum of 7 before.
  QTest::newRow("shorter than the view: hidden, old range kept")
      << 10 << 300 << 300 << 7 << false << 600;
  // With 15 px rows and a 300 px client there are 20 whole rows, and the expected maximum is lines
  // - rows + 1: 20 lines give 1, 200 give 181, 40 give 21.
  QTest::newRow("exactly as many lines as rows") << 20 << 300 << 300 << 1 << true << 300;
  QTest::newRow("long text") << 200 << 300 << 300 << 181 << true << 30;
  // The thumb is bar height × client height / (lines × 15), rounded half to even: 5 × 300 / 600 =
  // 2.5 gives 2, and 7 × 300 / 600 = 3.5 gives 4.
  QTest::newRow("thumb rounds half down to even") << 40 << 300 << 5 << 21 << true << 2;
  QTest::newRow("thumb rounds half up to even") << 40 << 300 << 7 << 21 << true << 4;
  // 310 / 15 leaves 20 whole rows, so the maximum stays 21, but the thumb uses the full 310 px:
  // 310 × 310 / 600 ≈ 160.2, which gives 160.
  QTest::newRow("part row ignored in the range") << 40 << 310 << 310 << 21 << true << 160;
}

void ScrollBarTest::FitsToView() {
  QFETCH(int, lines);
  QFETCH(int, client_height);
  QFETCH(int, bar_height);
  FakeView view(lines, client_height);
  ScrollBar bar;
  bar.resize(ScrollBar::kWidth, bar_height);
  bar.SetMaximum(7);

  SyncScrollBar(view, bar);

  QCOMPARE(bar.Minimum(), 0);
  QTEST(bar.Maximum(), "maximum");
  QTEST(!bar.isHidden(), "shown");
  QTEST(bar.ThumbLength(), "thumb");
  // The page step is whole rows only, 310 / 15 giving 20.
  QCOMPARE(bar.PageStep(), client_height / 15);
}

void ScrollBarTest::ClicksScrollTheView_data() {
  QTest::addColumn<QString>("place");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("first_line");

  QTest::newRow("down arrow") << "down" << 0 << 1;
  QTest::newRow("up arrow") << "up" << 10 << 9;
  QTest::newRow("up arrow at the top") << "up" << 0 << 0;
  QTest::newRow("track below the thumb: a page") << "below" << 0 << 20;
  QTest::newRow("track above the thumb: a page") << "above" << 100 << 80;
}

void ScrollBarTest::ClicksScrollTheView() {
  QFETCH(QString, place);
  QFETCH(int, start);
  ViewAndBar pair(200);
  QVERIFY(QTest::qWaitForWindowExposed(&pair.area));
  pair.view->SetFirstVisibleLine(start);
  QCOMPARE(pair.bar->Position(), start);

  const QRect thumb = pair.bar->ThumbRect();
  QPoint point = pair.bar->DownArrowRect().center();
  if (place == QLatin1String("up")) point = pair.bar->UpArrowRect().center();
  // The track clicks land 5 px past the thumb's edge, at x 12, so they hit the track and not the
  // thumb.
  if (place == QLatin1String("below")) point = QPoint(12, thumb.bottom() + 5);
  if (place == QLatin1String("above")) point = QPoint(12, thumb.top() - 5);
  QTest::mouseClick(pair.bar, Qt::LeftButton, Qt::NoModifier, point);

  QTEST(pair.view->FirstVisibleLine(), "first_line");
  QCOMPARE(pair.bar->Position(), pair.view->FirstVisibleLine());
  // After the click the keyboard focus is back on the view and does not stay on the bar.
  QVERIFY(pair.view->hasFocus());
}

void ScrollBarTest::DraggedThumbScrollsLineByLine() {
  ViewAndBar pair(200);
  QVERIFY(QTest::qWaitForWindowExposed(&pair.area));
  QSignalSpy scrolled(pair.view, &PracticeView::Scrolled);
  const QPoint grab = pair.bar->ThumbRect().center();

  QTest::mousePress(pair.bar, Qt::LeftButton, Qt::NoModifier, grab);
  // The thumb is dragged down one pixel at a time to the bar's bottom, and after every move the
  // view must already stand where the bar does.
  for (int y = grab.y(); y <= pair.bar->height(); ++y) {
    QTest::mouseMove(pair.bar, QPoint(grab.x(), y));
    QCOMPARE(pair.view->FirstVisibleLine(), pair.bar->Position());
  }
  QTest::mouseRelease(pair.bar, Qt::LeftButton, Qt::NoModifier,
                      QPoint(grab.x(), pair.bar->height()));

  // The drag ends at the maximum, 181, by 181 Scrolled signals carrying 1 through 181 in order, so
  // no line is skipped or repeated.
  QCOMPARE(pair.view->FirstVisibleLine(), 181);
  QCOMPARE(scrolled.count(), 181);
  for (int i = 0; i < scrolled.count(); ++i) QCOMPARE(scrolled.at(i).first().toInt(), i + 1);
}

void ScrollBarTest::FollowingTheViewNeverScrollsItBack() {
  ViewAndBar pair(200);
  QVERIFY(QTest::qWaitForWindowExposed(&pair.area));
  // The text grew and the bar has not been fitted yet: its range ends at 181.
  pair.view->SetLines(Lines(400));
  pair.view->SetFirstVisibleLine(300);

  QCOMPARE(pair.bar->Position(), 181);
  QCOMPARE(pair.view->FirstVisibleLine(), 300);

  // A move by the user still scrolls the view.
  QTest::mouseClick(pair.bar, Qt::LeftButton, Qt::NoModifier, pair.bar->UpArrowRect().center());
  // From the clamped position 181 the up arrow gives 180, and the view takes that line.
  QCOMPARE(pair.view->FirstVisibleLine(), 180);
}

QTEST_MAIN(ScrollBarTest)
#include "scroll_bar_test.moc"
