#include "view/plain_text_scroll.h"

#include <QPlainTextEdit>
#include <QScrollBar>

#include "view/scroll_bar.h"
#include "view/sync_scroll_bar.h"

namespace versetta {

PlainTextScroll::PlainTextScroll(QPlainTextEdit& edit) : edit_(edit) {
  edit_.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int PlainTextScroll::ClientHeight() const { return edit_.viewport()->height(); }

int PlainTextScroll::LineHeight() const { return edit_.fontMetrics().lineSpacing(); }

int PlainTextScroll::DisplayLineCount() const {
  // The edit scrolls by rows: its hidden bar's range plus one page is every row.
  const QScrollBar* rows = edit_.verticalScrollBar();
  return rows->maximum() + rows->pageStep();
}

int PlainTextScroll::FirstVisibleLine() const { return edit_.verticalScrollBar()->value(); }

void PlainTextScroll::SetFirstVisibleLine(int line) { edit_.verticalScrollBar()->setValue(line); }

QWidget* PlainTextScroll::ViewWidget() { return &edit_; }

void PlainTextScroll::Attach(ScrollBar& bar) {
  bar_ = &bar;
  LinkScrollBar(*this, bar);
  QScrollBar* rows = edit_.verticalScrollBar();
  QObject::connect(rows, &QScrollBar::valueChanged, &edit_, [this] { FollowView(*this, *bar_); });
  // The edit moves its own rows with their signals blocked when the caret takes
  // it along (keys, page moves); it still repaints, and the bar follows then.
  QObject::connect(&edit_, &QPlainTextEdit::updateRequest, &edit_,
                   [this] { FollowView(*this, *bar_); });
  QObject::connect(rows, &QScrollBar::rangeChanged, &edit_, [this] { Sync(); });
}

void PlainTextScroll::Sync() {
  if (bar_ == nullptr) return;
  SyncScrollBar(*this, *bar_);
  FollowView(*this, *bar_);
}

}  // namespace versetta
