// The geometry of the practice view without any painting: rows of one height,
// scrolled by whole rows, text between a left and a right margin. The view and
// its tests share it, so hit tests and painting agree by construction.
#pragma once

#include <functional>
#include <string_view>
#include <utility>

namespace versetta {

using WidthFunction = std::function<int(std::u16string_view)>;

struct PracticeLayout {
  static constexpr int kLeftMargin = 10;
  static constexpr int kRightMargin = 10;

  int RowHeight = 1;
  int FirstRow = 0;  // the row at the top of the client area
  int RowCount = 0;
  int ClientWidth = 0;
  int ClientHeight = 0;

  // The row under y (view coordinates); rows above the top and past the end included.
  int RowAtY(int y) const;
  int RowTop(int row) const;
  // Rows that fit whole into the client height.
  int RowsInSight() const;
  // Existing rows that touch the band [top_y, bottom_y), as a half-open range.
  std::pair<int, int> RowsIn(int top_y, int bottom_y) const;
  std::pair<int, int> VisibleRows() const { return RowsIn(0, ClientHeight); }
  // The width lines are wrapped to: the client width less both margins.
  int TextWidth() const;
  // The last row that may be at the top: the end of the text may scroll up to
  // leave one empty row below it, as the scroll bar's range allows.
  int MaxFirstRow() const;
  // x in view coordinates where the character at index starts.
  int XOfChar(std::u16string_view line, int index, const WidthFunction& width) const;

 private:
  int SafeRowHeight() const { return RowHeight > 0 ? RowHeight : 1; }
};

}  // namespace versetta
