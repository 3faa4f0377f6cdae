// Where things go on a page of a practice sheet: a header line with the text's title
// and the page number, then whole rows of the practice text, as many as fit. The
// maths of it, apart from the painting, in the device units of the page.
//
//   PaperLayout layout{paint_size, row_height, header_height};
//   layout.PageCount(rows)         // pages the rows need, at least one
//   layout.RowTop(row)             // the top of `row` on its page
#pragma once

#include <QRectF>
#include <QSizeF>

namespace versetta {

struct PaperLayout {
  QSizeF PaintSize;  // the page inside its margins
  double RowHeight = 1;
  double HeaderHeight = 0;  // the title line and the gap under it

  // Rows that fit a page whole; at least one, so a row taller than the page still
  // gets a page of its own.
  int RowsPerPage() const;
  int PageCount(int rows) const;
  int PageOfRow(int row) const { return row / RowsPerPage(); }
  int FirstRowOn(int page) const { return page * RowsPerPage(); }
  double RowTop(int row) const;
  // The part of the page that holds rows.
  QRectF SheetArea() const;
};

}  // namespace versetta
