#include "view/line_number_gutter.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "view/practice_view.h"

namespace versetta {

LineNumberGutter::LineNumberGutter(QWidget* parent)
    : QWidget(parent), measure_(std::make_unique<TextMeasure>(font())) {
  setFixedWidth(kWidth);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

LineNumberGutter::~LineNumberGutter() = default;

void LineNumberGutter::SetRows(int first_visible_line, int rows_in_sight, int row_height) {
  first_visible_line_ = std::max(0, first_visible_line);
  rows_in_sight_ = std::max(0, rows_in_sight);
  row_height_ = std::max(1, row_height);
  update();
}

void LineNumberGutter::Rebuild(const PracticeView& view) {
  if (font() != view.font()) setFont(view.font());
  SetRows(view.FirstVisibleLine(), view.RowsInSight(), view.LineHeight());
}

void LineNumberGutter::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    measure_ = std::make_unique<TextMeasure>(font());
    update();
  }
  QWidget::changeEvent(event);
}

void LineNumberGutter::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), kBackground);
  painter.setFont(measure_->Font());
  painter.setPen(kNumberColor);
  for (int i = 0; i <= rows_in_sight_; ++i) {
    const QString number = QString::number(first_visible_line_ + i + 1);
    const int x = (width() - measure_->Width(QStringView(number))) / 2;
    painter.drawText(QPoint(x, i * row_height_ + measure_->Ascent()), number);
  }
}

}  // namespace versetta
