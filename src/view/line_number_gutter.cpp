#include "view/line_number_gutter.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "view/practice_view.h"
#include "view/text_measure.h"

namespace versetta {

namespace {

int DigitCount(int number) { return static_cast<int>(QString::number(number).size()); }

}  // namespace

LineNumberGutter::LineNumberGutter(QWidget* parent) : QWidget(parent) {
  setFixedWidth(kWidth);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

LineNumberGutter::~LineNumberGutter() = default;

void LineNumberGutter::SetRows(int first_visible_line, int rows_in_sight, int row_height) {
  first_visible_line_ = std::max(0, first_visible_line);
  rows_in_sight_ = std::max(0, rows_in_sight);
  row_height_ = std::max(1, row_height);
  if (DigitCount(LastNumber()) != fitted_digits_) fitted_digits_ = 0;
  update();
}

void LineNumberGutter::Rebuild(const PracticeView& view) {
  if (font() != view.font()) setFont(view.font());
  SetRows(view.FirstVisibleLine(), view.RowsInSight(), view.LineHeight());
}

void LineNumberGutter::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    fitted_digits_ = 0;
    update();
  }
  QWidget::changeEvent(event);
}

const QFont& LineNumberGutter::NumberFont() const {
  if (fitted_digits_ == 0) FitNumberFont();
  return number_font_;
}

void LineNumberGutter::FitNumberFont() const {
  // The widest number of this many digits: eights are as wide as any digit in
  // the fonts we meet, and in a fixed-pitch font every digit is as wide.
  fitted_digits_ = DigitCount(LastNumber());
  const QString widest(fitted_digits_, QLatin1Char('8'));
  const int room = kWidth - 2 * kInset;
  QFont fitted = TextMeasure::HintedFont(font());
  int pixels = QFontInfo(fitted).pixelSize();
  for (int width = QFontMetrics(fitted).horizontalAdvance(widest); width > room && pixels > 1;
       width = QFontMetrics(fitted).horizontalAdvance(widest)) {
    // Glyphs grow nearly in step with the size; hinting may round them up, so
    // step down until the number really fits.
    pixels = std::min(pixels - 1, pixels * room / width);
    fitted.setPixelSize(std::max(1, pixels));
  }
  number_font_ = fitted;
}

void LineNumberGutter::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), kBackground);
  const QFont& font = NumberFont();
  painter.setFont(font);
  painter.setPen(kNumberColor);
  const QFontMetrics metrics(font);
  // A smaller number font sits in the middle of the view's row.
  const int baseline = (row_height_ - metrics.height()) / 2 + metrics.ascent();
  for (int i = 0; i <= rows_in_sight_; ++i) {
    const QString number = QString::number(first_visible_line_ + i + 1);
    const int x = (width() - metrics.horizontalAdvance(number)) / 2;
    painter.drawText(QPoint(x, i * row_height_ + baseline), number);
  }
}

}  // namespace versetta
