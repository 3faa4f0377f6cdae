// Marks laid over the practice view's rows by whoever asks the person for words
// (the typed recall check): a span of a row covered by a solid bar that shows nothing
// of its text, or written in a colour of its own, and perhaps underlined. The view asks for the
// marks of each row it paints, so only the rows in sight cost anything.
#pragma once

#include <QColor>
#include <vector>

namespace versetta {

struct RowMark {
  int begin = 0;  // UTF-16 offsets into the row's line, [begin, end)
  int end = 0;
  bool covered = false;  // painted as a solid bar, without its letters
  QColor text_color;     // otherwise the text in this colour (invalid: the view's own)
  QColor underline;      // a line under the span (invalid: none)
};

class RowMarks {
 public:
  virtual ~RowMarks() = default;
  // Appends the marks of `row` to `out`, sorted by place and not overlapping.
  virtual void MarksOn(int row, std::vector<RowMark>& out) const = 0;
};

}  // namespace versetta
