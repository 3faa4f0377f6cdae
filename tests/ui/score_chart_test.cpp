// The chart of a text's recent checks, pixel by pixel: the grid, the dots placed by
// the time of each check, the last one marked, and what shows with one check or none.
#include "check/score_chart.h"

#include <QImage>
#include <QTest>
#include <cmath>
#include <vector>

#include "widgets/mode_label.h"
#include "widgets/panel_look.h"

using versetta::CheckScore;
using versetta::ScoreChart;

namespace {

const QDateTime kMonday(QDate(2024, 3, 4), QTime(8, 30));

std::vector<CheckScore> Scores(const std::vector<double>& percents) {
  std::vector<CheckScore> scores;
  for (std::size_t i = 0; i < percents.size(); ++i) {
    scores.push_back({kMonday.addDays(static_cast<qint64>(i)), percents[i]});
  }
  return scores;
}

bool IsAccent(QRgb pixel) { return QColor(pixel) == versetta::ModeLabel::kAccentColour; }

// Pixels near the accent orange, the antialiased rim of the dot included.
bool IsOrangeish(QRgb pixel) {
  return qRed(pixel) > qGreen(pixel) + 40 && qGreen(pixel) > qBlue(pixel) + 20;
}

// The faint grid lines over the chart's face.
bool IsGrid(QRgb pixel) {
  return qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel) &&
         qRed(pixel) > versetta::look::kBar.red() + 10 && qRed(pixel) < 100;
}

QRect OrangeBounds(const QImage& image) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (IsOrangeish(image.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

// The rows where a grid line runs across most of the chart, top to bottom.
std::vector<int> GridRows(const QImage& image) {
  std::vector<int> rows;
  for (int y = 0; y < image.height(); ++y) {
    int count = 0;
    for (int x = 0; x < image.width(); ++x) count += IsGrid(image.pixel(x, y)) ? 1 : 0;
    if (count > image.width() / 2) rows.push_back(y);
  }
  return rows;
}

// The ends of the longest unbroken stretch of grid line in row `y` (the label
// beside it does not count).
std::pair<int, int> LongestGridRun(const QImage& image, int y) {
  std::pair<int, int> best{0, -1};
  int start = -1;
  for (int x = 0; x <= image.width(); ++x) {
    const bool grid = x < image.width() && IsGrid(image.pixel(x, y));
    if (grid && start < 0) start = x;
    if (!grid && start >= 0) {
      if (x - 1 - start > best.second - best.first) best = {start, x - 1};
      start = -1;
    }
  }
  return best;
}

QImage Picture(const std::vector<CheckScore>& scores) {
  ScoreChart chart;
  chart.resize(296, 122);
  chart.SetScores(scores);
  return chart.grab().toImage();
}

}  // namespace

class ScoreChartTest : public QObject {
  Q_OBJECT

 private slots:
  void ChartMarksTheLastCheck_data();
  void ChartMarksTheLastCheck();
  void ChartWithOneOrNoScore();
  void ChartKeepsTheLastTwenty();
  void ChecksStandWhereTheirTimesPutThem_data();
  void ChecksStandWhereTheirTimesPutThem();
};

void ScoreChartTest::ChartMarksTheLastCheck_data() {
  QTest::addColumn<double>("last");
  QTest::newRow("top right corner") << 100.0;
  QTest::newRow("bottom right corner") << 0.0;
  QTest::newRow("between") << 62.0;
}

void ScoreChartTest::ChartMarksTheLastCheck() {
  QFETCH(double, last);
  std::vector<double> percents;
  for (int i = 0; i < 19; ++i) percents.push_back(i % 2 == 0 ? 100.0 : 0.0);
  percents.push_back(last);
  const QImage image = Picture(Scores(percents));

  // The three grid lines: 100 at the top, 50 halfway, 0 at the bottom.
  const std::vector<int> rows = GridRows(image);
  QCOMPARE(rows.size(), std::size_t{3});
  QVERIFY(std::abs((rows[0] + rows[2]) / 2 - rows[1]) <= 1);

  // One orange dot, the last, at the right end and at its percentage's height.
  const QRect dot = OrangeBounds(image);
  QVERIFY(dot.isValid());
  QVERIFY2(dot.width() <= 2 * ScoreChart::kLastDotRadius + 2,
           qPrintable(QString::number(dot.width())));
  QVERIFY(dot.height() <= 2 * ScoreChart::kLastDotRadius + 2);
  QVERIFY(IsAccent(image.pixel(dot.center())));
  const double expected_y = rows[2] + (rows[0] - rows[2]) * last / 100;
  QVERIFY2(std::abs(dot.center().y() - expected_y) <= 1.5,
           qPrintable(QStringLiteral("%1 vs %2").arg(dot.center().y()).arg(expected_y)));
  QVERIFY(dot.center().x() > image.width() * 9 / 10);

  // Nothing reaches the chart's edge: the outermost ring is its face alone.
  const QRgb face = versetta::look::kBar.rgb();
  for (int x = 0; x < image.width(); ++x) {
    QCOMPARE(image.pixel(x, 0), face);
    QCOMPARE(image.pixel(x, image.height() - 1), face);
  }
  for (int y = 0; y < image.height(); ++y) {
    QCOMPARE(image.pixel(0, y), face);
    QCOMPARE(image.pixel(image.width() - 1, y), face);
  }
}

void ScoreChartTest::ChartWithOneOrNoScore() {
  const QRgb face = versetta::look::kBar.rgb();
  const QImage none = Picture({});
  QVERIFY(!OrangeBounds(none).isValid());
  QVERIFY(GridRows(none).empty());
  // "No checks yet." is written, in the middle.
  QRect writing;
  for (int y = 0; y < none.height(); ++y) {
    for (int x = 0; x < none.width(); ++x) {
      if (none.pixel(x, y) != face) writing |= QRect(x, y, 1, 1);
    }
  }
  QVERIFY(writing.isValid());
  QVERIFY(std::abs(writing.center().x() - none.width() / 2) <= 2);
  QVERIFY(std::abs(writing.center().y() - none.height() / 2) <= 2);

  const QImage one = Picture(Scores({75}));
  const QRect dot = OrangeBounds(one);
  QVERIFY(dot.isValid());
  QVERIFY(dot.width() <= 2 * ScoreChart::kLastDotRadius + 2);
  const std::vector<int> rows = GridRows(one);
  QCOMPARE(rows.size(), std::size_t{3});
  QVERIFY(std::abs(dot.center().y() - (rows[2] + (rows[0] - rows[2]) * 0.75)) <= 1.5);
  // Alone, it stands in the middle of the lines.
  const auto [line_left, line_right] = LongestGridRun(one, rows[1]);
  QVERIFY(std::abs(dot.center().x() - (line_left + line_right) / 2) <= 2);
}

void ScoreChartTest::ChartKeepsTheLastTwenty() {
  std::vector<double> percents(25, 10.0);
  for (std::size_t i = 5; i < percents.size(); ++i) percents[i] = static_cast<double>(i);
  ScoreChart chart;
  chart.SetScores(Scores(percents));
  QCOMPARE(chart.Scores().size(), ScoreChart::kMaxScores);
  QCOMPARE(chart.Scores().front().percent, 5.0);
  QCOMPARE(chart.Scores().back().percent, 24.0);
  QCOMPARE(chart.Scores().front().when, kMonday.addDays(5));
}

void ScoreChartTest::ChecksStandWhereTheirTimesPutThem_data() {
  // Seconds after the first check of each later one; the share of the width from the
  // first dot (or, within a day, from the right end) to each dot.
  QTest::addColumn<QList<qint64>>("after");
  QTest::addColumn<QList<double>>("share");
  const qint64 day = 86400;
  QTest::newRow("two checks 18 s apart after a gap")
      << QList<qint64>{10 * day, 10 * day + 18} << QList<double>{0.0, 1.0, 1.0};
  QTest::newRow("uneven days") << QList<qint64>{day, 4 * day} << QList<double>{0.0, 0.25, 1.0};
  QTest::newRow("three checks in an hour: together at the right")
      << QList<qint64>{1800, 3600} << QList<double>{1 - 3600.0 / day, 1 - 1800.0 / day, 1.0};
  QTest::newRow("one moment: in order") << QList<qint64>{0, 0} << QList<double>{0.0, 0.5, 1.0};
}

void ScoreChartTest::ChecksStandWhereTheirTimesPutThem() {
  QFETCH(QList<qint64>, after);
  QFETCH(QList<double>, share);
  std::vector<CheckScore> scores{{kMonday, 50}};
  for (const qint64 seconds : after) scores.push_back({kMonday.addSecs(seconds), 80});
  ScoreChart chart;
  chart.resize(296, 122);
  chart.SetScores(scores);
  const QRectF plot = chart.PlotArea();
  for (std::size_t i = 0; i < scores.size(); ++i) {
    const double expected = plot.left() + plot.width() * share[static_cast<qsizetype>(i)];
    QVERIFY2(std::abs(chart.PointAt(i).x() - expected) <= 0.5,
             qPrintable(QStringLiteral("check %1 at %2, not %3")
                            .arg(i)
                            .arg(chart.PointAt(i).x())
                            .arg(expected)));
  }
}

QTEST_MAIN(ScoreChartTest)
#include "score_chart_test.moc"
