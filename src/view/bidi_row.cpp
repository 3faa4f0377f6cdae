#include "view/bidi_row.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace versetta {
namespace {

// Lays the whole text out on one line, right-to-left, against the right end of
// `width` pixels.
void LayOut(QTextLayout& layout, int width) {
  QTextOption option(Qt::AlignRight);
  option.setTextDirection(Qt::RightToLeft);
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid()) {
    line.setNumColumns(static_cast<int>(layout.text().size()), width);
    line.setPosition(QPointF(0, 0));
  }
  layout.endLayout();
}

}  // namespace

BidiRow::BidiRow(std::u16string_view row, const QFont& font, int text_width)
    : text_width_(text_width), font_(font) {
  text_.reserve(static_cast<qsizetype>(row.size()));
  layout_index_.reserve(row.size() + 1);
  for (const char16_t unit : row) {
    layout_index_.push_back(static_cast<int>(text_.size()));
    if (unit == u'\t') {
      text_.append(QChar(u' '));
    } else if (unit >= u' ') {
      text_.append(QChar(unit));
    }
  }
  layout_index_.push_back(static_cast<int>(text_.size()));
  layout_ = std::make_unique<QTextLayout>(text_, font_);
  LayOut(*layout_, text_width_);
}

BidiRow::~BidiRow() = default;

int BidiRow::LayoutIndex(std::size_t row_unit) const {
  return layout_index_[std::min(row_unit, layout_index_.size() - 1)];
}

BidiRow::Extent BidiRow::ExtentOf(std::size_t begin, std::size_t end) const {
  // The glyphs drawn for those characters, wherever the runs of either direction put
  // them: each spans its position and its advance.
  Extent extent;
  const int from = LayoutIndex(begin);
  const int to = LayoutIndex(end);
  if (to <= from) return extent;
  double left = 0;
  double right = 0;
  bool any = false;
  for (const QGlyphRun& run : layout_->glyphRuns(from, to - from)) {
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(glyphs);
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size() && i < advances.size(); ++i) {
      const double low = positions[i].x();
      const double high = low + advances[i].x();
      left = any ? std::min(left, low) : low;
      right = any ? std::max(right, high) : high;
      any = true;
    }
  }
  if (any) {
    extent.left = static_cast<int>(std::lround(left));
    extent.right = static_cast<int>(std::lround(right));
  }
  return extent;
}

std::optional<BidiRow::TokenPlace> BidiRow::TokenAt(int x,
                                                    const std::vector<std::size_t>& ends) const {
  // The character under x, the narrowest whose edges hold it: where two runs of
  // opposite directions meet, an edge may name the far end of a run.
  const std::size_t row_end = ends.empty() ? 0 : ends.back();
  std::optional<std::size_t> under;
  int narrowest = 0;
  for (std::size_t unit = 0; unit < row_end; ++unit) {
    const Extent extent = ExtentOf(unit, unit + 1);
    if (extent.Empty() || x < extent.left || x >= extent.right) continue;
    if (!under || extent.Width() < narrowest) {
      under = unit;
      narrowest = extent.Width();
    }
  }
  if (!under) return std::nullopt;
  const auto token = std::upper_bound(ends.begin(), ends.end(), *under);
  const auto index = static_cast<std::size_t>(token - ends.begin());
  const std::size_t begin = index == 0 ? 0 : ends[index - 1];
  return TokenPlace{index, ExtentOf(begin, ends[index])};
}

void BidiRow::SetFormats(const QList<QTextLayout::FormatRange>& formats) {
  layout_->setFormats(formats);
  LayOut(*layout_, text_width_);
}

void BidiRow::Draw(QPainter& painter, int left, int top, int ascent) const {
  const QTextLine line = layout_->lineAt(0);
  if (!line.isValid()) return;
  // The baseline where the view's left-to-right rows have theirs.
  const double baseline_offset = ascent - line.ascent();
  layout_->draw(&painter, QPointF(left, top + baseline_offset));
}

}  // namespace versetta
