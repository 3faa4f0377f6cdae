#include "check/score_chart.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <utility>

#include "widgets/mode_label.h"
#include "widgets/panel_look.h"

namespace versetta {
namespace {

constexpr int kMargin = 6;    // around everything painted
constexpr int kLabelGap = 4;  // between the percentage labels and the dots
constexpr int kDateGap = 2;   // between the lowest dot and the dates
constexpr int kFontPixels = 10;
constexpr qint64 kDaySpan = 86400;  // the least stretch of time the width stands for
constexpr double kLineWidth = 1.5;
const QColor kGridColour(128, 128, 128, 90);

QFont ChartFont() { return look::PixelFont(QStringLiteral("Arial"), kFontPixels); }

// A percentage inside 0..100; anything unreadable counts as nothing right.
double Bounded(double percent) {
  if (!std::isfinite(percent)) return 0;
  return std::clamp(percent, 0.0, 100.0);
}

// The day of a check as the axis shows it: the time too when the first and last
// checks fall on one day, the year when they fall in different years.
QString DateCaption(const QDateTime& when, const QDateTime& other) {
  if (!when.isValid()) return {};
  const QDateTime local = when.toLocalTime();
  const QDate other_day = other.isValid() ? other.toLocalTime().date() : local.date();
  const QLocale c = QLocale::c();
  if (local.date() == other_day && when != other) {
    return c.toString(local, QStringLiteral("d MMM, HH:mm"));
  }
  if (local.date().year() != other_day.year()) {
    return c.toString(local.date(), QStringLiteral("d MMM yyyy"));
  }
  return c.toString(local.date(), QStringLiteral("d MMM"));
}

}  // namespace

ScoreChart::ScoreChart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("scoreChart"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFont(ChartFont());
  setStatusTip(
      QStringLiteral("Your scores in the last checks of this text; the orange dot is "
                     "this check"));
}

void ScoreChart::SetScores(std::vector<CheckScore> scores) {
  if (scores.size() > kMaxScores) {
    scores.erase(scores.begin(), scores.end() - static_cast<std::ptrdiff_t>(kMaxScores));
  }
  scores_ = std::move(scores);
  update();
}

QRectF ScoreChart::PlotArea() const {
  const QFontMetrics metrics(font());
  const double label_width = metrics.horizontalAdvance(QStringLiteral("100"));
  const double text_height = metrics.height();
  const double left = kMargin + label_width + kLabelGap + kLastDotRadius;
  const double right = width() - kMargin - kLastDotRadius;
  // The top label sits centred on the 100 line; the dates go under the lowest dots.
  const double top = kMargin + std::max(text_height / 2, kLastDotRadius);
  const double bottom = height() - kMargin - text_height - kDateGap - kLastDotRadius;
  return QRectF(QPointF(left, top), QPointF(std::max(left, right), std::max(top, bottom)));
}

QPointF ScoreChart::PointAt(std::size_t index) const {
  const QRectF plot = PlotArea();
  const std::size_t count = scores_.size();
  double x = plot.center().x();
  if (count > 1 && index < count) {
    // By time, the newest at the right end: checks made minutes apart stand together.
    // Taken within a day, they still spread over no more than the day's share.
    const QDateTime& last = scores_.back().when;
    const QDateTime& first = scores_.front().when;
    const qint64 span = first.isValid() && last.isValid() ? first.secsTo(last) : 0;
    const QDateTime& when = scores_[index].when;
    if (span > 0 && when.isValid()) {
      const double before_last =
          std::clamp(static_cast<double>(when.secsTo(last)), 0.0, static_cast<double>(span));
      x = plot.right() - plot.width() * before_last / static_cast<double>(std::max(span, kDaySpan));
    } else {
      // Times that tell nothing: in order, evenly spaced.
      x = plot.left() + plot.width() * static_cast<double>(index) / static_cast<double>(count - 1);
    }
  }
  const double percent = index < count ? Bounded(scores_[index].percent) : 0;
  return {x, plot.bottom() - plot.height() * percent / 100};
}

void ScoreChart::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), look::kBar);
  if (scores_.empty()) {
    painter.setPen(look::kGray);
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("No checks yet."));
    return;
  }
  const QRectF plot = PlotArea();
  PaintGrid(painter, plot);
  PaintDates(painter, plot);
  PaintScores(painter);
}

void ScoreChart::PaintGrid(QPainter& painter, const QRectF& plot) const {
  const QFontMetrics metrics(font());
  const double label_width = metrics.horizontalAdvance(QStringLiteral("100"));
  for (const int percent : {0, 50, 100}) {
    // On a pixel's middle, so a one-pixel line stays one pixel.
    const double y = std::floor(plot.bottom() - plot.height() * percent / 100) + 0.5;
    painter.setPen(QPen(kGridColour, 1));
    painter.drawLine(QPointF(plot.left() - kLastDotRadius, y),
                     QPointF(plot.right() + kLastDotRadius, y));
    painter.setPen(look::kGray);
    const QRectF label(kMargin, y - metrics.height() / 2.0, label_width, metrics.height());
    painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, QString::number(percent));
  }
}

void ScoreChart::PaintDates(QPainter& painter, const QRectF& plot) const {
  const QFontMetrics metrics(font());
  const double top = plot.bottom() + kLastDotRadius + kDateGap;
  const double height = metrics.height();
  const double low = kMargin;
  const double high = width() - kMargin;
  // A caption's box under the dot at `x`: left-aligned to the first dot, right-aligned
  // to the last, centred under a lone one; never past the margins.
  const auto box = [&](const QString& text, double x, Qt::Alignment align) {
    const double text_width = metrics.horizontalAdvance(text);
    double left = x - text_width / 2;
    if (align == Qt::AlignLeft) left = x - kLastDotRadius;
    if (align == Qt::AlignRight) left = x + kLastDotRadius - text_width;
    left = std::clamp(left, low, std::max(low, high - text_width));
    return QRectF(left, top, text_width, height);
  };
  painter.setPen(look::kGray);
  const CheckScore& first = scores_.front();
  const CheckScore& last = scores_.back();
  const QString last_text = DateCaption(last.when, first.when);
  if (scores_.size() == 1) {
    painter.drawText(box(last_text, PointAt(0).x(), Qt::AlignHCenter), Qt::AlignLeft, last_text);
    return;
  }
  const QRectF last_box = box(last_text, PointAt(scores_.size() - 1).x(), Qt::AlignRight);
  painter.drawText(last_box, Qt::AlignLeft, last_text);
  const QString first_text = DateCaption(first.when, last.when);
  const QRectF first_box = box(first_text, PointAt(0).x(), Qt::AlignLeft);
  // Too narrow for both: the newest date tells more.
  if (!first_box.adjusted(0, 0, metrics.averageCharWidth(), 0).intersects(last_box)) {
    painter.drawText(first_box, Qt::AlignLeft, first_text);
  }
}

void ScoreChart::PaintScores(QPainter& painter) const {
  painter.setRenderHint(QPainter::Antialiasing);
  const std::size_t count = scores_.size();
  if (count > 1) {
    QPainterPath line(PointAt(0));
    for (std::size_t i = 1; i < count; ++i) line.lineTo(PointAt(i));
    painter.setPen(QPen(look::kSilver, kLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(line);
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(look::kSilver);
  for (std::size_t i = 0; i + 1 < count; ++i) {
    painter.drawEllipse(PointAt(i), kDotRadius, kDotRadius);
  }
  painter.setBrush(ModeLabel::kAccentColour);
  painter.drawEllipse(PointAt(count - 1), kLastDotRadius, kLastDotRadius);
}

}  // namespace versetta
