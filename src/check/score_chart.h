// A text's recent check scores as a small line chart: the percentage (0 to 100,
// faint lines at 0, 50 and 100) over the time the checks were made, the newest at
// the right end and the width standing for at least a day, with the dates of the
// first and the last under the axis. The last dot, the check
// just made, is drawn in the toolbar's orange.
//
//   chart->SetScores(history);   // oldest first
#pragma once

#include <QDateTime>
#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <cstddef>
#include <vector>

class QPainter;

namespace versetta {

// One check's result: when it was made and the share of words right.
struct CheckScore {
  QDateTime when;
  double percent = 0;  // 0 to 100
};

class ScoreChart : public QWidget {
  Q_OBJECT

 public:
  // The chart shows at most this many checks, the newest.
  static constexpr std::size_t kMaxScores = 20;
  static constexpr double kDotRadius = 2.5;
  static constexpr double kLastDotRadius = 4;

  explicit ScoreChart(QWidget* parent = nullptr);

  // Oldest first; only the last kMaxScores are kept.
  void SetScores(std::vector<CheckScore> scores);
  const std::vector<CheckScore>& Scores() const { return scores_; }

  // Where the lines and dots go: 100 % on its top edge, 0 % on its bottom one.
  QRectF PlotArea() const;
  // The centre of the dot of score `index` (an index into Scores()).
  QPointF PointAt(std::size_t index) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void PaintGrid(QPainter& painter, const QRectF& plot) const;
  void PaintDates(QPainter& painter, const QRectF& plot) const;
  void PaintScores(QPainter& painter) const;

  std::vector<CheckScore> scores_;
};

}  // namespace versetta
