// A painted vertical scroll bar with the range rules the program relies on:
// a position outside the range is pulled to the nearest bound, a maximum below
// 0 or below the minimum is ignored, and only a real change is reported.
#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

namespace versetta {

class ScrollBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 25;
  static constexpr int kArrowLength = 15;
  static constexpr int kMinThumbLength = 8;

  explicit ScrollBar(QWidget* parent = nullptr);

  int Minimum() const { return minimum_; }
  int Maximum() const { return maximum_; }
  int Position() const { return position_; }
  int ThumbLength() const { return thumb_length_; }
  int PageStep() const { return page_step_; }
  // Set while the program moves the bar to follow its view, so that the report of
  // that move is not taken for the user's.
  bool EchoMark() const { return echo_mark_; }

  void SetMinimum(int minimum);
  void SetMaximum(int maximum);
  void SetPosition(int position);
  // Moves the bar with the echo mark set for the time of the move.
  void SetPositionByProgram(int position);
  void SetThumbLength(int length);
  void SetPageStep(int step);
  // The colour behind the thumb: silver unless told otherwise.
  void SetTrackColor(const QColor& color);

  QRect UpArrowRect() const;
  QRect DownArrowRect() const;
  QRect TrackRect() const;
  // The thumb as painted: its length held between kMinThumbLength and the track.
  QRect ThumbRect() const;

  QSize sizeHint() const override { return {kWidth, 100}; }

 signals:
  void PositionChanged(int position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  int PaintedThumbLength() const;
  int PositionForThumbTop(int thumb_top) const;
  void StepRepeated();

  int minimum_ = 0;
  int maximum_ = 0;
  int position_ = 0;
  int thumb_length_ = 0;
  int page_step_ = 1;
  QColor track_color_{0xC0, 0xC0, 0xC0};
  bool echo_mark_ = false;

  // Pointer state: a dragged thumb, or a held arrow or track repeating its step.
  int drag_offset_ = -1;
  int repeat_step_ = 0;
  QPoint press_point_;
  QTimer* repeat_timer_ = nullptr;
  int wheel_remainder_ = 0;
};

}  // namespace versetta
