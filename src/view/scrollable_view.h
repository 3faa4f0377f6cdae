// What a scroll bar needs of a line-scrolled text view. The practice view
// implements it; an adapter over QPlainTextEdit can implement it for the
// editor and the help panel, so one fitting routine serves every pair.
#pragma once

class QWidget;

namespace versetta {

class ScrollableView {
 public:
  virtual ~ScrollableView() = default;

  virtual int ClientHeight() const = 0;
  virtual int LineHeight() const = 0;
  virtual int DisplayLineCount() const = 0;
  virtual int FirstVisibleLine() const = 0;
  // Scrolls so that this line starts exactly at the top.
  virtual void SetFirstVisibleLine(int line) = 0;
  // The widget that takes the focus and outlives the connections made for it.
  virtual QWidget* ViewWidget() = 0;
};

}  // namespace versetta
