// Keeping a ScrollBar in step with a line-scrolled view, for any pair: the
// practice view and its bar, and later the editor's and the help panel's.
#pragma once

namespace versetta {

class ScrollBar;
class ScrollableView;

// Fits the bar's range, page step and thumb to the view and shows the bar only
// when the view holds at least as many lines as fit in it.
void SyncScrollBar(const ScrollableView& view, ScrollBar& bar);

// After the view scrolled: moves the bar to the view's first visible line with
// the echo mark set, so the move does not scroll the view back.
void FollowView(const ScrollableView& view, ScrollBar& bar);

// Makes every move of the bar by the user scroll the view and give it the focus.
// The connection lives as long as the view's widget.
void LinkScrollBar(ScrollableView& view, ScrollBar& bar);

}  // namespace versetta
