#include "view/row_painter.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <utility>

#include "engine/cover_mark.h"
#include "view/bidi_row.h"
#include "view/practice_view.h"
#include "view/text_measure.h"

namespace versetta {
namespace {

bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }
bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

QString RawString(std::u16string_view text) {
  return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()),
                              static_cast<qsizetype>(text.size()));
}

}  // namespace

RowPainter::RowPainter(QPainter& painter, const Look& look)
    : painter_(painter), look_(look), measure_(look.measure) {}

void RowPainter::PaintLeftToRight(std::u16string_view line, int top,
                                  const std::vector<RowMark>& marks) {
  // A digit inside a covered word takes the cover's colours like its letters,
  // so covered numbers stay hidden.
  enum class Run { kPlain, kDigit, kCovered, kBar, kMarked };
  const int baseline = top + measure_.Ascent();
  const int right_edge = look_.right_edge;
  int x = PracticeView::kMargin;
  bool covered = false;
  Run kind = Run::kPlain;
  size_t run_start = 0;
  int run_x = x;
  size_t mark = 0;      // the first mark that does not end before the unit
  size_t run_mark = 0;  // the mark of the run being gathered
  int bar_end = -1;     // where the last bar painted ends
  // A bar that starts where the last one ended (words with no space between them)
  // leaves a gap, so that each word is a bar of its own.
  const auto bar_rect = [&] {
    const int left = run_x == bar_end && x - run_x > look_.bar_gap ? run_x + look_.bar_gap : run_x;
    bar_end = x;
    return QRect(left, top, x - left, measure_.LineHeight());
  };

  const auto flush = [&](size_t end) {
    if (end <= run_start) return;
    if (kind == Run::kBar) {
      // A word asked for shows nothing of itself, not even faintly.
      painter_.fillRect(bar_rect(), PracticeView::kCoverBackground);
      return;
    }
    const bool in_cover = kind == Run::kCovered;
    const std::u16string_view run = line.substr(run_start, end - run_start);
    QColor pen = in_cover              ? PracticeView::kCoverText
                 : kind == Run::kDigit ? PracticeView::kDigitColor
                                       : look_.text_color;
    if (kind == Run::kMarked && marks[run_mark].text_color.isValid()) {
      pen = marks[run_mark].text_color;
    }
    painter_.setPen(pen);
    if (!in_cover) {
      painter_.drawText(QPoint(run_x, baseline), RawString(run));
      return;
    }
    // The bar is as wide and as high as what it covers, and nothing of the word
    // shows outside it (marks above a letter, a tall fallback glyph). Pictures keep
    // their own colours whatever the pen, so a bar over one shows none of it.
    const QRect bar = bar_rect();
    painter_.fillRect(bar, PracticeView::kCoverBackground);
    if (std::any_of(run.begin(), run.end(), IsHighSurrogate)) return;
    painter_.save();
    painter_.setClipRect(bar, Qt::IntersectClip);
    painter_.drawText(QPoint(run_x, baseline), RawString(run));
    painter_.restore();
  };

  for (size_t i = 0; i < line.size() && run_x < right_edge;) {
    const char16_t unit = line[i];
    if (unit < u' ') {
      // Formatting codes have no width and are not drawn; the cover mark
      // switches the covered look on and off.
      flush(i);
      if (unit == kCoverMark16) covered = !covered;
      x += measure_.Advance(unit);
      run_start = i + 1;
      run_x = x;
      ++i;
      continue;
    }
    while (mark < marks.size() && static_cast<size_t>(marks[mark].end) <= i) ++mark;
    const bool marked = mark < marks.size() && static_cast<size_t>(marks[mark].begin) <= i;
    Run unit_kind = covered ? Run::kCovered : IsDigit(unit) ? Run::kDigit : Run::kPlain;
    if (marked) unit_kind = marks[mark].covered ? Run::kBar : Run::kMarked;
    if (unit_kind != kind || (marked && mark != run_mark)) {
      flush(i);
      kind = unit_kind;
      run_start = i;
      run_x = x;
    }
    if (marked) run_mark = mark;
    // A character as a reader sees it (a letter with its marks, an emoji sequence)
    // moves x as far as it is drawn.
    const size_t end =
        unit < 0x300 && i + 1 < line.size() && line[i + 1] < 0x300 ? i + 1 : ClusterEnd(line, i);
    x += end == i + 1 ? measure_.Advance(unit) : measure_.ClusterWidth(line.substr(i, end - i));
    i = end;
  }
  if (run_x < right_edge) flush(line.size());
  if (!marks.empty()) PaintUnderlines(line, top, marks);
}

void RowPainter::PaintUnderlines(std::u16string_view line, int top,
                                 const std::vector<RowMark>& marks) {
  const int thickness = std::max(2, measure_.LineHeight() / 10);
  for (const RowMark& mark : marks) {
    if (!mark.underline.isValid()) continue;
    const auto size = static_cast<int>(line.size());
    const int begin = std::clamp(mark.begin, 0, size);
    const int end = std::clamp(mark.end, begin, size);
    const auto at = static_cast<size_t>(begin);
    const int left = PracticeView::kMargin + measure_.Width(line.substr(0, at));
    const int span = measure_.Width(line.substr(at, static_cast<size_t>(end - begin)));
    painter_.fillRect(left, top + measure_.LineHeight() - thickness, span, thickness,
                      mark.underline);
  }
}

void RowPainter::PaintRightToLeft(std::u16string_view line, int top,
                                  const std::vector<RowMark>& marks) {
  // The same colours as a left-to-right row, given to the layout as stretches of its
  // text; the bars are painted first, each under the letters it covers.
  BidiRow bidi(line, measure_.Font(), look_.text_width);
  QList<QTextLayout::FormatRange> formats;
  std::vector<std::pair<size_t, size_t>> bars;
  const auto add = [&](size_t begin, size_t end, const QColor& color, bool bar) {
    if (end <= begin) return;
    if (bar) bars.emplace_back(begin, end);
    QTextLayout::FormatRange range;
    range.start = bidi.LayoutIndex(begin);
    range.length = bidi.LayoutIndex(end) - range.start;
    range.format.setForeground(color);
    if (range.length > 0) formats.append(range);
  };
  bool covered = false;
  size_t cover_start = 0;
  size_t mark = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const char16_t unit = line[i];
    if (unit == kCoverMark16) {
      if (covered) add(cover_start, i, PracticeView::kCoverText, true);
      covered = !covered;
      cover_start = i + 1;
      continue;
    }
    while (mark < marks.size() && static_cast<size_t>(marks[mark].end) <= i) ++mark;
    const bool marked = mark < marks.size() && static_cast<size_t>(marks[mark].begin) <= i;
    if (covered || marked) continue;
    if (IsDigit(unit)) add(i, i + 1, PracticeView::kDigitColor, false);
  }
  if (covered) add(cover_start, line.size(), PracticeView::kCoverText, true);
  for (const RowMark& m : marks) {
    const auto begin = static_cast<size_t>(std::max(0, m.begin));
    const auto end = std::min(line.size(), static_cast<size_t>(std::max(m.begin, m.end)));
    if (m.covered) {
      // A word asked for shows nothing of itself: its letters are not drawn at all.
      add(begin, end, Qt::transparent, true);
    } else if (m.text_color.isValid()) {
      add(begin, end, m.text_color, false);
    }
  }
  std::sort(formats.begin(), formats.end(),
            [](const auto& a, const auto& b) { return a.start < b.start; });
  std::vector<BidiRow::Extent> extents;
  for (const auto& [begin, end] : bars) {
    const BidiRow::Extent extent = bidi.ExtentOf(begin, end);
    if (!extent.Empty()) extents.push_back(extent);
  }
  // As on a left-to-right row, touching bars leave a gap between them.
  std::sort(extents.begin(), extents.end(),
            [](const auto& a, const auto& b) { return a.left < b.left; });
  for (std::size_t k = 1; k < extents.size(); ++k) {
    BidiRow::Extent& extent = extents[k];
    if (extent.left <= extents[k - 1].right && extent.Width() > look_.bar_gap) {
      extent.left = extents[k - 1].right + look_.bar_gap;
    }
  }
  for (const BidiRow::Extent& extent : extents) {
    if (!extent.Empty()) {
      painter_.fillRect(PracticeView::kMargin + extent.left, top, extent.Width(),
                        measure_.LineHeight(), PracticeView::kCoverBackground);
    }
  }
  bidi.SetFormats(formats);
  painter_.save();
  painter_.setClipRect(QRect(0, top, look_.right_edge, measure_.LineHeight()), Qt::IntersectClip);
  painter_.setPen(look_.text_color);
  bidi.Draw(painter_, PracticeView::kMargin, top, measure_.Ascent());
  painter_.restore();
  const int thickness = std::max(2, measure_.LineHeight() / 10);
  for (const RowMark& m : marks) {
    if (!m.underline.isValid()) continue;
    const BidiRow::Extent extent = bidi.ExtentOf(static_cast<size_t>(std::max(0, m.begin)),
                                                 static_cast<size_t>(std::max(m.begin, m.end)));
    painter_.fillRect(PracticeView::kMargin + extent.left, top + measure_.LineHeight() - thickness,
                      extent.right - extent.left, thickness, m.underline);
  }
}

}  // namespace versetta
