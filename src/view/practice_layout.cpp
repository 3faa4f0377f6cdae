/*
 * Maps pixels to rows and back for the practice view, with y measured from the top of the client
 * area and rows counted from FirstRow. A RowHeight of zero or less counts as one, so no call
 * divides by zero.
 */
#include "view/practice_layout.h"

#include <algorithm>

namespace versetta {

namespace {

// Rounds toward minus infinity, so with rows 16 high y = -1 gives -1 (the row above the top),
// where plain division would give 0.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

int PracticeLayout::RowAtY(int y) const { return FirstRow + FloorDiv(y, SafeRowHeight()); }

int PracticeLayout::RowTop(int row) const { return (row - FirstRow) * SafeRowHeight(); }

int PracticeLayout::RowsInSight() const { return std::max(0, ClientHeight) / SafeRowHeight(); }

std::pair<int, int> PracticeLayout::RowsIn(int top_y, int bottom_y) const {
  if (bottom_y <= top_y) return {0, 0};
  const int first = std::max(0, RowAtY(top_y));
  // bottom_y is exclusive, hence the -1: with height 16, FirstRow 0 and band [0, 40), last is
  // RowAtY(39) + 1 = 3, taking the part-visible row 2.
  const int last = std::min(RowCount, RowAtY(bottom_y - 1) + 1);
  if (first >= last) return {0, 0};
  return {first, last};
}

int PracticeLayout::TextWidth() const {
  return std::max(0, ClientWidth - kLeftMargin - kRightMargin);
}

// Example: 10 rows with 4 in sight gives 7, showing rows 7 to 9 and one empty row.
int PracticeLayout::MaxFirstRow() const { return std::max(0, RowCount + 1 - RowsInSight()); }

int PracticeLayout::XOfChar(std::u16string_view line, int index, const WidthFunction& width) const {
  const auto end = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(line.size())));
  return kLeftMargin + width(line.substr(0, end));
}

}  // namespace versetta
