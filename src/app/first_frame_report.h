// One line on stderr once a widget has painted for the first time: how long the
// process took to get there and its peak resident memory by then. The start-up
// benchmark (bench/startup) reads it from the program and from its baselines.
//
//   first frame: 312 ms, VmHWM 45612 kB, processor 180 ms, at 1712345678.123456
//
// The first "ms" counts from the process's start as the kernel records it (in clock
// ticks, so to 10 ms); "processor" is the user and system time used by then; "at" is
// the wall clock, for a driver that noted when it started the process.
#pragma once

#include <QObject>

class QWidget;

namespace versetta {

class FirstFrameReport : public QObject {
 public:
  // The environment variable that asks the program for the report.
  static constexpr const char* kVariable = "VERSETTA_REPORT_FIRST_FRAME";

  // Reports after `widget`'s first paint; the report belongs to the widget.
  static void Watch(QWidget& widget);
  // The same when kVariable is set to 1; otherwise nothing.
  static void WatchIfAsked(QWidget& widget);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit FirstFrameReport(QWidget& widget);
  void Print() const;
};

}  // namespace versetta
