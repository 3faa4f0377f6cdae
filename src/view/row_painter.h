// Paints one row of the practice view: its text in the view's colours, the words of
// "Cover text" in the cover's, and the marks a check lays over it (solid bars,
// coloured words, underlines). A left-to-right row is drawn run by run from the
// margin; a right-to-left row through its bidi layout against the right edge.
#pragma once

#include <QColor>
#include <string_view>
#include <vector>

#include "view/row_marks.h"

class QPainter;

namespace versetta {

class TextMeasure;

class RowPainter {
 public:
  // What the view paints with.
  struct Look {
    const TextMeasure& measure;
    QColor text_color;
    int text_width = 0;  // the width rows are laid out in
    int right_edge = 0;  // nothing is drawn from here on
    int bar_gap = 0;     // between two bars that would touch
  };
  RowPainter(QPainter& painter, const Look& look);

  // `line` with its top at `top`, and `marks` (sorted, not overlapping) laid over it.
  void PaintLeftToRight(std::u16string_view line, int top, const std::vector<RowMark>& marks);
  void PaintRightToLeft(std::u16string_view line, int top, const std::vector<RowMark>& marks);

 private:
  void PaintUnderlines(std::u16string_view line, int top, const std::vector<RowMark>& marks);

  QPainter& painter_;
  const Look& look_;
  const TextMeasure& measure_;
};

}  // namespace versetta
