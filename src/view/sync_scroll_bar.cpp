#include "view/sync_scroll_bar.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

#include "view/scroll_bar.h"
#include "view/scrollable_view.h"

namespace versetta {

void SyncScrollBar(const ScrollableView& view, ScrollBar& bar) {
  const int line_height = std::max(1, view.LineHeight());
  const int lines = view.DisplayLineCount();
  const int rows_in_sight = view.ClientHeight() / line_height;

  bar.SetMinimum(0);
  // The bar ignores a negative maximum, so a short text keeps the old range.
  bar.SetMaximum(lines + 1 - rows_in_sight);
  bar.SetPageStep(rows_in_sight);

  // Rounded half to even (the default rounding mode); an empty view gets the
  // whole track rather than a division by zero.
  const double rows = static_cast<double>(view.ClientHeight()) / line_height;
  const double share = lines > 0 ? rows / lines : 1.0;
  const double length = std::nearbyint(bar.height() * std::min(share, 1e6));
  bar.SetThumbLength(static_cast<int>(length));

  bar.setVisible(lines >= rows_in_sight);
}

void FollowView(const ScrollableView& view, ScrollBar& bar) {
  bar.SetPositionByProgram(view.FirstVisibleLine());
}

void LinkScrollBar(ScrollableView& view, ScrollBar& bar) {
  QWidget* widget = view.ViewWidget();
  QObject::connect(&bar, &ScrollBar::PositionChanged, widget, [&view, &bar](int position) {
    // A position the program set follows the view and leaves the focus where it
    // is: a re-wrap under an open panel must not take the panel's focus away.
    if (bar.EchoMark()) return;
    view.SetFirstVisibleLine(position);
    view.ViewWidget()->setFocus();
  });
}

}  // namespace versetta
