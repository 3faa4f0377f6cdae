// Where a saved window place ends up on the screens there are: a table of
// places, sizes and screen layouts, from the usual to the absurd.
#include "practice/frame_layout.h"

#include <QTest>
#include <climits>
#include <cstdint>
#include <vector>

using versetta::FrameLayout;

namespace {

// The laptop sits at the origin and the right monitor starts at x 1280, so the two screens span x
// from 0 to 3200.
const QRect kLaptop(0, 0, 1280, 800);
const QRect kRightMonitor(1280, 0, 1920, 1080);
// Sizes below this are raised to it, as the "too small" row shows: 10 by 0 becomes 600 by 600.
constexpr QSize kMinimum(600, 600);

// The asked place and size, in 64-bit fields, are passed unchanged to FitOnScreens; the rows push
// them to the 32-bit limits and past them.
struct Asked {
  std::int64_t left, top, width, height;
};

}  // namespace

// Registered so that QTest data columns can hold an Asked.
Q_DECLARE_METATYPE(Asked)

class FrameLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void FitOnScreens_data();
  void FitOnScreens();
};

void FrameLayoutTest::FitOnScreens_data() {
  QTest::addColumn<Asked>("asked");
  QTest::addColumn<bool>("two_screens");
  QTest::addColumn<QRect>("expected");

  QTest::newRow("on the screen: left alone")
      << Asked{200, 100, 800, 600} << false << QRect(200, 100, 800, 600);
  QTest::newRow("mostly off, a grip still showing: left alone")
      << Asked{1180, 700, 800, 600} << false << QRect(1180, 700, 800, 600);
  // At x 1230 only 50 of the 800 pixels stay on the laptop, so the window moves to its right edge,
  // 1280 - 800 = 480; the row above keeps 100 pixels and is left alone.
  QTest::newRow("a sliver showing is not enough to grab")
      << Asked{1230, 100, 800, 600} << false << QRect(480, 100, 800, 600);
  QTest::newRow("far to the right: onto the right edge")
      << Asked{5000, 100, 800, 600} << false << QRect(480, 100, 800, 600);
  QTest::newRow("far above and left: onto the corner")
      << Asked{-3000, -3000, 800, 600} << false << QRect(0, 0, 800, 600);
  QTest::newRow("too small: the minimum size")
      << Asked{100, 100, 10, 0} << false << QRect(100, 100, 600, 600);
  QTest::newRow("larger than the screen: the screen's size")
      << Asked{0, 0, 4000, 3000} << false << QRect(0, 0, 1280, 800);
  QTest::newRow("largest 32-bit size")
      << Asked{0, 0, INT_MAX, INT_MAX} << false << QRect(0, 0, 1280, 800);
  QTest::newRow("largest 32-bit place and size")
      << Asked{INT_MAX, INT_MAX, INT_MAX, INT_MAX} << false << QRect(0, 0, 1280, 800);
  QTest::newRow("smallest 32-bit place, negative size")
      << Asked{INT_MIN, INT_MIN, INT_MIN, -1} << false << QRect(0, 0, 600, 600);
  QTest::newRow("on the second screen: left alone")
      << Asked{2000, 200, 800, 600} << true << QRect(2000, 200, 800, 600);
  // Clamped against the second screen's right edge instead: 1280 + 1920 - 800 = 2400.
  QTest::newRow("past the second screen: onto it, not the first")
      << Asked{9000, 200, 800, 600} << true << QRect(2400, 200, 800, 600);
  // The size shrinks to the monitor's 1920 by 1080, and the place moves to the monitor's corner.
  QTest::newRow("as large as the larger screen, brought onto it")
      << Asked{9000, 0, 5000, 5000} << true << QRect(1280, 0, 1920, 1080);
}

void FrameLayoutTest::FitOnScreens() {
  QFETCH(Asked, asked);
  QFETCH(bool, two_screens);
  QFETCH(QRect, expected);
  // The laptop is always in the list; the right monitor is added only for two-screen rows.
  std::vector<QRect> areas{kLaptop};
  if (two_screens) areas.push_back(kRightMonitor);
  const QRect fitted =
      FrameLayout::FitOnScreens(asked.left, asked.top, asked.width, asked.height, areas, kMinimum);
  QCOMPARE(fitted, expected);
}

QTEST_GUILESS_MAIN(FrameLayoutTest)
#include "frame_layout_test.moc"
