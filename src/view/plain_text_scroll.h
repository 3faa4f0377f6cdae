// A QPlainTextEdit seen as a line-scrolled view, so that one of our ScrollBars
// can stand beside it (the help view, the editor's body). Lines are the edit's
// rows as wrapped on screen; the edit's own scroll bars stay hidden, and every
// scroll of the edit (wheel, keys, caret) moves the bar with it.
#pragma once

#include "view/scrollable_view.h"

class QPlainTextEdit;

namespace versetta {

class ScrollBar;

class PlainTextScroll : public ScrollableView {
 public:
  explicit PlainTextScroll(QPlainTextEdit& edit);

  int ClientHeight() const override;
  int LineHeight() const override;
  int DisplayLineCount() const override;
  int FirstVisibleLine() const override;
  void SetFirstVisibleLine(int line) override;
  QWidget* ViewWidget() override;

  // Links `bar` both ways: moving it scrolls the edit, scrolling the edit moves it.
  // Call Sync() whenever the edit's size or text changes.
  void Attach(ScrollBar& bar);
  void Sync();

 private:
  QPlainTextEdit& edit_;
  ScrollBar* bar_ = nullptr;
};

}  // namespace versetta
