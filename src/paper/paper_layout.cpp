#include "paper/paper_layout.h"

#include <algorithm>
#include <cmath>

namespace versetta {

int PaperLayout::RowsPerPage() const {
  const double room = PaintSize.height() - HeaderHeight;
  // A hair of slack, so rows that fill the page exactly are not lost to rounding.
  return std::max(1, static_cast<int>(std::floor(room / RowHeight + 1e-9)));
}

int PaperLayout::PageCount(int rows) const {
  const int per_page = RowsPerPage();
  return std::max(1, (rows + per_page - 1) / per_page);
}

double PaperLayout::RowTop(int row) const {
  return HeaderHeight + (row - FirstRowOn(PageOfRow(row))) * RowHeight;
}

QRectF PaperLayout::SheetArea() const {
  return {0, HeaderHeight, PaintSize.width(), PaintSize.height() - HeaderHeight};
}

}  // namespace versetta
