#include "widgets/amount_slider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include "widgets/mode_label.h"

namespace versetta {

namespace {
const QColor kGrooveColour(45, 45, 45);
const QColor& kFilledColour = ModeLabel::kAccentColour;  // the toolbar's orange
const QColor kTickColour(210, 210, 210, 140);
const QColor kHandleColour(232, 232, 232);
const QColor kHandleEdge(30, 30, 30);
constexpr qreal kGrooveHeight = 4;
constexpr qreal kHandleWidth = 9;
constexpr qreal kHandleHeight = 13;
}  // namespace

AmountSlider::AmountSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  setRange(1, 10);
  setValue(1);
  setSingleStep(1);
  setPageStep(1);
  setTickInterval(1);
  setTickPosition(QSlider::TicksBelow);
  // Keys belong to the main window, never to the slider.
  setFocusPolicy(Qt::NoFocus);
}

void AmountSlider::paintEvent(QPaintEvent* /*event*/) {
  QStyleOptionSlider option;
  initStyleOption(&option);
  // The handle is drawn where the style would put it, so clicks and drags
  // (which the style measures) land where the user sees it.
  const QRect style_handle =
      style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
  const int span = width() - style_handle.width();
  const auto x_of = [&](int value) {
    return QStyle::sliderPositionFromValue(minimum(), maximum(), value, span) +
           style_handle.width() / 2.0;
  };
  const qreal groove_y = 7;
  const qreal first_x = x_of(minimum());
  const qreal last_x = x_of(maximum());
  const qreal handle_x = x_of(value());

  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);

  painter.setPen(QPen(kTickColour, 1));
  for (int v = minimum(); v <= maximum(); ++v) {
    const qreal x = qRound(x_of(v)) + 0.5;
    painter.drawLine(QPointF(x, groove_y + 6), QPointF(x, groove_y + 10));
  }

  painter.setPen(Qt::NoPen);
  painter.setBrush(kGrooveColour);
  painter.drawRoundedRect(
      QRectF(first_x - 2, groove_y - kGrooveHeight / 2, last_x - first_x + 4, kGrooveHeight), 2, 2);
  painter.setBrush(kFilledColour);
  painter.drawRoundedRect(
      QRectF(first_x - 2, groove_y - kGrooveHeight / 2, handle_x - first_x + 2, kGrooveHeight), 2,
      2);

  painter.setPen(QPen(kHandleEdge, 1));
  painter.setBrush(isSliderDown() ? kFilledColour.lighter(130) : kHandleColour);
  painter.drawRoundedRect(QRectF(handle_x - kHandleWidth / 2, groove_y - kHandleHeight / 2 + 0.5,
                                 kHandleWidth, kHandleHeight),
                          2.5, 2.5);
}

void AmountSlider::mousePressEvent(QMouseEvent* event) {
  // The style answers only on its thin groove; here the bar's whole height
  // does, so a press on the ticks or just beside the groove still counts.
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QRect groove =
      style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
  const QPointF on_groove(event->position().x(), groove.center().y());
  QMouseEvent moved(event->type(), on_groove, event->scenePosition(), event->globalPosition(),
                    event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
  QSlider::mousePressEvent(&moved);
  event->setAccepted(moved.isAccepted());
}

}  // namespace versetta
