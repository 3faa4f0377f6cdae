/*
 * Draws a vertical scroll bar itself and keeps its position inside [minimum, maximum].
 * PositionChanged is sent only when the clamped value really changes. The geometry helpers turn a
 * position into a thumb rectangle and turn a thumb top back into a position. A press on an arrow
 * or on the track steps once and starts a timer that repeats the step until release. A press on
 * the thumb records where it was grabbed, so later moves drag the thumb. Wheel deltas are gathered
 * into whole notches. SetPositionByProgram sets the echo mark only while its SetPosition runs, so
 * a slot called directly from that signal can tell it from the user's move.
 */
#include "view/scroll_bar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

namespace versetta {

namespace {

const QColor kBarColor(0x80, 0x80, 0x80);  // grey: thumb, arrows and border
constexpr int kFirstRepeatDelayMs = 400;
constexpr int kRepeatIntervalMs = 60;
constexpr int kWheelNotch = 120;

}  // namespace

ScrollBar::ScrollBar(QWidget* parent) : QWidget(parent), repeat_timer_(new QTimer(this)) {
  setFixedWidth(kWidth);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  connect(repeat_timer_, &QTimer::timeout, this, &ScrollBar::StepRepeated);
}

void ScrollBar::SetMinimum(int minimum) {
  // A minimum above the current maximum is dropped, so the range can never be inverted; when
  // widening upward, raise the maximum first.
  if (minimum > maximum_) return;
  minimum_ = minimum;
  if (position_ < minimum_) SetPosition(minimum_);
  update();
}

void ScrollBar::SetMaximum(int maximum) {
  if (maximum < 0 || maximum < minimum_) return;
  maximum_ = maximum;
  if (position_ > maximum_) SetPosition(maximum_);
  update();
}

void ScrollBar::SetPosition(int position) {
  // Clamping happens before the comparison, so an out-of-range request that lands on the bound
  // already held reports nothing.
  position = std::clamp(position, minimum_, maximum_);
  if (position == position_) return;
  position_ = position;
  update();
  emit PositionChanged(position_);
}

void ScrollBar::SetPositionByProgram(int position) {
  echo_mark_ = true;
  SetPosition(position);
  echo_mark_ = false;
}

void ScrollBar::SetThumbLength(int length) {
  thumb_length_ = length;
  update();
}

void ScrollBar::SetTrackColor(const QColor& color) {
  track_color_ = color;
  update();
}

void ScrollBar::SetPageStep(int step) {
  page_step_ = std::max(1, step);
  update();
}

QRect ScrollBar::UpArrowRect() const { return {0, 0, width(), kArrowLength}; }

QRect ScrollBar::DownArrowRect() const {
  return {0, height() - kArrowLength, width(), kArrowLength};
}

QRect ScrollBar::TrackRect() const {
  return {0, kArrowLength, width(), std::max(0, height() - 2 * kArrowLength)};
}

int ScrollBar::PaintedThumbLength() const {
  const int track = TrackRect().height();
  // With a track of 70: a thumb_length_ of 3 paints 8, and 200 paints 70.
  return std::min(track, std::max(kMinThumbLength, thumb_length_));
}

QRect ScrollBar::ThumbRect() const {
  const QRect track = TrackRect();
  const int length = PaintedThumbLength();
  const int travel = track.height() - length;
  const int span = maximum_ - minimum_;
  // The product is taken in long long so that a large range times the travel cannot overflow int.
  // Example: range 0..100, position 50 and travel 60 give offset 30.
  const int offset =
      span > 0 ? static_cast<int>(static_cast<long long>(position_ - minimum_) * travel / span) : 0;
  return {0, track.top() + offset, width(), length};
}

int ScrollBar::PositionForThumbTop(int thumb_top) const {
  const QRect track = TrackRect();
  const int travel = track.height() - PaintedThumbLength();
  // When the thumb fills the track there is no travel to map, so every drag lands on the minimum.
  if (travel <= 0) return minimum_;
  const int offset = std::clamp(thumb_top - track.top(), 0, travel);
  // Example: travel 60, span 100, offset 31 gives (3100 + 30) / 60 = 52.
  const long long span = maximum_ - minimum_;
  // Round to the nearest position so the thumb lands where the pointer holds it.
  return minimum_ + static_cast<int>((offset * span + travel / 2) / travel);
}

void ScrollBar::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), track_color_);
  painter.fillRect(ThumbRect().adjusted(2, 0, -2, 0), kBarColor);

  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kBarColor);
  const auto arrow = [&painter](const QRect& box, bool up) {
    const int cx = box.center().x();
    const int cy = box.center().y();
    const int half = 4;
    QPolygon triangle;
    if (up) {
      triangle << QPoint(cx - half, cy + 2) << QPoint(cx + half + 1, cy + 2)
               << QPoint(cx, cy - half + 1);
    } else {
      triangle << QPoint(cx - half, cy - 2) << QPoint(cx + half + 1, cy - 2)
               << QPoint(cx, cy + half - 1);
    }
    painter.drawPolygon(triangle);
  };
  arrow(UpArrowRect(), true);
  arrow(DownArrowRect(), false);

  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(kBarColor);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ScrollBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint pos = event->position().toPoint();
  const QRect thumb = ThumbRect();
  press_point_ = pos;
  if (UpArrowRect().contains(pos)) {
    repeat_step_ = -1;
  } else if (DownArrowRect().contains(pos)) {
    repeat_step_ = 1;
  } else if (thumb.contains(pos)) {
    // drag_offset_ becomes non-negative only here, and mouseMoveEvent ignores moves while it is
    // -1; a thumb press starts no repeat.
    drag_offset_ = pos.y() - thumb.top();
    return;
  } else if (pos.y() < thumb.top()) {
    repeat_step_ = -page_step_;
  } else {
    repeat_step_ = page_step_;
  }
  // The first step happens at once. The timer then waits kFirstRepeatDelayMs, and StepRepeated
  // restarts it with the shorter interval.
  SetPosition(position_ + repeat_step_);
  repeat_timer_->start(kFirstRepeatDelayMs);
}

void ScrollBar::mouseMoveEvent(QMouseEvent* event) {
  if (drag_offset_ < 0) return;
  SetPosition(PositionForThumbTop(event->position().toPoint().y() - drag_offset_));
}

void ScrollBar::mouseReleaseEvent(QMouseEvent* /*event*/) {
  drag_offset_ = -1;
  repeat_step_ = 0;
  repeat_timer_->stop();
}

void ScrollBar::StepRepeated() {
  if (repeat_step_ == 0) return;
  // A held track click stops once the thumb has reached the place pressed.
  if (std::abs(repeat_step_) > 1 && ThumbRect().contains(press_point_)) return;
  SetPosition(position_ + repeat_step_);
  repeat_timer_->start(kRepeatIntervalMs);
}

void ScrollBar::wheelEvent(QWheelEvent* event) {
  wheel_remainder_ += event->angleDelta().y();
  // Integer division truncates toward zero, so leftover deltas of either sign stay in the
  // remainder. Deltas of 60 and then 60 make one notch; -200 makes -1 notch and leaves -80.
  const int notches = wheel_remainder_ / kWheelNotch;
  wheel_remainder_ -= notches * kWheelNotch;
  // A positive y delta lowers the position, by the application's wheel scroll lines for each
  // notch.
  if (notches != 0) SetPosition(position_ - notches * QApplication::wheelScrollLines());
  event->accept();
}

}  // namespace versetta
