// One right-to-left row of the practice view, laid out by Qt's text layout: the
// bidirectional algorithm with a right-to-left base direction orders its runs
// (numbers and Latin names keep their own order), shaping joins its letters, and the
// row is set against the right edge of the text area. The row's formatting codes
// (the cover marks) are left out of the layout; places are asked and given in the
// row's own UTF-16 units, and x in text coordinates (the view's x less its margin).
//
//   BidiRow row(line, font, text_width);
//   auto [left, right] = row.Extent(begin, end);   // where units [begin, end) show
//   auto hit = row.TokenAt(x, ends);               // the token under x
#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class QPainter;

namespace versetta {

class BidiRow {
 public:
  BidiRow(std::u16string_view row, const QFont& font, int text_width);
  ~BidiRow();

  // Where the row's units [begin, end) show, [left, right); empty for units not shown.
  struct Extent {
    int left = 0;
    int right = 0;
    bool Empty() const { return right <= left; }
    int Width() const { return right - left; }
  };
  Extent ExtentOf(std::size_t begin, std::size_t end) const;

  // The token under `x`, the tokens ending at `ends` (ShownEnds of the engine).
  struct TokenPlace {
    std::size_t index = 0;
    Extent extent;
  };
  std::optional<TokenPlace> TokenAt(int x, const std::vector<std::size_t>& ends) const;

  // The layout's text: the row less its formatting codes; LayoutIndex maps a unit of
  // the row to its place there.
  const QString& LayoutText() const { return text_; }
  int LayoutIndex(std::size_t row_unit) const;
  // Colours for stretches of the layout's text, set before Draw.
  void SetFormats(const QList<QTextLayout::FormatRange>& formats);
  // Draws the row with its baseline `ascent` below `top`, its text area starting at `left`.
  void Draw(QPainter& painter, int left, int top, int ascent) const;

 private:
  QString text_;
  std::vector<int> layout_index_;  // per row unit; one past for the row's end
  int text_width_ = 0;
  std::unique_ptr<QTextLayout> layout_;
  QFont font_;
};

}  // namespace versetta
