#include "view/practice_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

#include "engine/color_code.h"
#include "engine/cover_mark.h"
#include "view/bidi_row.h"
#include "view/colour_code.h"
#include "view/reveal_box.h"
#include "view/text_measure.h"

namespace versetta {

const QColor PracticeView::kCoverBackground = ColorFromCode(kCoverBackColor);
const QColor PracticeView::kCoverText = ColorFromCode(kCoverTextColor);
const QColor PracticeView::kDigitColor = ColorFromCode(versetta::kDigitColor);

namespace {

constexpr int kWheelNotch = 120;

bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }
bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

QString RawString(std::u16string_view text) {
  return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()),
                              static_cast<qsizetype>(text.size()));
}

}  // namespace

PracticeView::PracticeView(QWidget* parent)
    : QWidget(parent),
      text_color_(Qt::black),
      // The system colour behind text areas is the designed background.
      background_color_(QApplication::palette().color(QPalette::Base)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setContextMenuPolicy(Qt::NoContextMenu);
  QFont designed(QStringLiteral("Courier New"), kDesignedPointSize);
  designed.setStyleHint(QFont::TypeWriter);
  setFont(designed);
  measure_ = std::make_unique<TextMeasure>(font());
}

PracticeView::~PracticeView() = default;

ViewRows PracticeView::SetLines(ViewRows lines) {
  std::swap(lines_, lines);
  ++shown_version_;
  RequestPaint();
  const int max_first = Layout().MaxFirstRow();
  if (first_line_ > max_first) SetFirstVisibleLine(max_first);
  return lines;
}

void PracticeView::SetText(std::u16string_view text) {
  ViewRows lines;
  lines.Reserve(text.size(), static_cast<size_t>(std::count(text.begin(), text.end(), u'\n')) + 1);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    size_t stop = end;
    if (stop > start && text[stop - 1] == u'\r') --stop;
    lines.AddRow(text.substr(start, stop - start));
    start = end + 1;
  }
  SetLines(std::move(lines));
}

std::u16string PracticeView::Text() const {
  std::u16string text;
  text.reserve(lines_.CharacterCount() + 2 * lines_.size());
  for (const std::u16string_view line : lines_) {
    text += line;
    text += u"\r\n";
  }
  return text;
}

void PracticeView::BeginUpdate() { ++update_depth_; }

void PracticeView::EndUpdate() {
  if (update_depth_ == 0) return;
  if (--update_depth_ == 0 && paint_pending_) {
    paint_pending_ = false;
    update();
  }
}

void PracticeView::RequestPaint() {
  if (update_depth_ > 0) {
    paint_pending_ = true;
  } else {
    update();
  }
}

int PracticeView::LineHeight() const { return measure_->LineHeight(); }

PracticeLayout PracticeView::Layout() const {
  PracticeLayout layout;
  layout.RowHeight = measure_->LineHeight();
  layout.FirstRow = first_line_;
  layout.RowCount = static_cast<int>(lines_.size());
  layout.ClientWidth = width();
  layout.ClientHeight = height();
  return layout;
}

void PracticeView::SetFirstVisibleLine(int line) {
  line = std::clamp(line, 0, Layout().MaxFirstRow());
  if (line == first_line_) return;
  first_line_ = line;
  HideReveal();
  RequestPaint();
  emit Scrolled(first_line_);
}

int PracticeView::TextWidth(std::u16string_view text) const { return measure_->Width(text); }

WidthFunction PracticeView::MakeWidthFunction() const {
  return [this](std::u16string_view text) { return measure_->Width(text); };
}

QRect PracticeView::TextRect(int row, int text_x, int text_width) const {
  return {kMargin + text_x, Layout().RowTop(row), text_width, LineHeight()};
}

void PracticeView::SetFontSize(int points) {
  QFont changed = font();
  changed.setPointSize(points);
  setFont(changed);
}

void PracticeView::SetBold(bool bold) { SetFontStyle(bold, Italic()); }

void PracticeView::SetItalic(bool italic) { SetFontStyle(Bold(), italic); }

void PracticeView::SetFontStyle(bool bold, bool italic) {
  QFont changed = font();
  changed.setBold(bold);
  changed.setItalic(italic);
  setFont(changed);
}

void PracticeView::SetTextColor(const QColor& color) {
  text_color_ = color;
  RequestPaint();
}

void PracticeView::SetBackgroundColor(const QColor& color) {
  background_color_ = color;
  RequestPaint();
  emit BackgroundChanged();
}

void PracticeView::SetBackgroundPicture(const QPixmap& picture) {
  background_picture_ = picture;
  RequestPaint();
  emit BackgroundChanged();
}

void PracticeView::ClearBackgroundPicture() { SetBackgroundPicture(QPixmap()); }

void PracticeView::SetRevealBox(RevealBox* box) {
  reveal_box_ = box;
  if (reveal_box_) reveal_box_->setFont(font());
}

void PracticeView::ShowReveal(int row, int text_x, const QString& text, bool to_front) {
  if (!reveal_box_) return;
  QRect at = TextRect(row, text_x, 0);
  QWidget* area = reveal_box_->parentWidget();
  if (area) at.moveTopLeft(mapTo(area, at.topLeft()));
  reveal_box_->Show(at, text, to_front);
}

void PracticeView::HideReveal() {
  if (reveal_box_) reveal_box_->Hide();
}

void PracticeView::RewrapStarted() { HideReveal(); }

void PracticeView::SetBlanksHideLetters(bool on) {
  if (on != blanks_hide_letters_) ++shown_version_;
  blanks_hide_letters_ = on;
}

void PracticeView::SetRowMarks(const RowMarks* marks) {
  row_marks_ = marks;
  ++shown_version_;
  RequestPaint();
}

void PracticeView::UpdateRow(int row) {
  ++shown_version_;
  const PracticeLayout layout = Layout();
  if (row < first_line_ || row >= first_line_ + layout.RowsInSight() + 1) return;
  update(0, layout.RowTop(row), width(), LineHeight());
}

void PracticeView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    measure_ = std::make_unique<TextMeasure>(font());
    if (reveal_box_) reveal_box_->setFont(font());
    RequestPaint();
  }
  QWidget::changeEvent(event);
}

void PracticeView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  emit Resized(size());
}

void PracticeView::wheelEvent(QWheelEvent* event) {
  // Small steps of fine-grained wheels add up until they make a whole notch.
  wheel_remainder_ += event->angleDelta().y();
  const int notches = wheel_remainder_ / kWheelNotch;
  wheel_remainder_ -= notches * kWheelNotch;
  if (notches != 0) {
    SetFirstVisibleLine(first_line_ - notches * QApplication::wheelScrollLines());
  }
  event->accept();
}

void PracticeView::keyPressEvent(QKeyEvent* event) {
  // The arrows belong to the main window (amount and mode); they never move this view.
  const int page = std::max(1, RowsInSight());
  switch (event->key()) {
    case Qt::Key_PageUp:
      SetFirstVisibleLine(first_line_ - page);
      break;
    case Qt::Key_PageDown:
      SetFirstVisibleLine(first_line_ + page);
      break;
    case Qt::Key_Home:
      SetFirstVisibleLine(0);
      break;
    case Qt::Key_End:
      SetFirstVisibleLine(Layout().MaxFirstRow());
      break;
    default:
      event->ignore();
      return;
  }
  event->accept();
}

void PracticeView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  emit PointerMoved(pos, Layout().RowAtY(pos.y()), pos.x() - kMargin);
}

void PracticeView::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  const QPoint pos = event->position().toPoint();
  emit PointerPressed(pos, Layout().RowAtY(pos.y()), pos.x() - kMargin, event->button());
}

void PracticeView::mouseReleaseEvent(QMouseEvent* event) {
  emit PointerReleased(event->position().toPoint(), event->button());
}

void PracticeView::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  emit PointerLeft();
}

void PracticeView::paintEvent(QPaintEvent* event) {
  // Inside an update bracket the text may be half built: keep what is on the
  // screen and paint once the bracket closes.
  if (update_depth_ > 0) {
    paint_pending_ = true;
    return;
  }
  QPainter painter(this);
  const QRect area = event->rect();
  const PracticeLayout layout = Layout();
  PaintBackground(painter, area);
  painter.setFont(measure_->Font());
  const auto [first, last] = layout.RowsIn(area.top(), area.bottom() + 1);
  painted_rows_ = {first, last};
  for (int row = first; row < last; ++row) {
    PaintRow(painter, row, lines_[static_cast<size_t>(row)], layout.RowTop(row));
  }
}

void PracticeView::PaintBackground(QPainter& painter, const QRect& area) const {
  painter.fillRect(area, background_color_);
  if (background_picture_.isNull()) return;
  // The tiles are fixed to the text, so they scroll with it.
  const int scrolled = first_line_ * LineHeight();
  const auto tile_offset = [](int at, int size) { return ((at % size) + size) % size; };
  const QPoint offset(tile_offset(area.left(), background_picture_.width()),
                      tile_offset(area.top() + scrolled, background_picture_.height()));
  painter.drawTiledPixmap(area, background_picture_, offset);
}

void PracticeView::PaintRow(QPainter& painter, int row, std::u16string_view line, int top) const {
  if (lines_.RightToLeft(static_cast<size_t>(row))) {
    PaintRightToLeftRow(painter, row, line, top);
    return;
  }
  // A digit inside a covered word takes the cover's colours like its letters,
  // so covered numbers stay hidden.
  enum class Run { kPlain, kDigit, kCovered, kBar, kMarked };
  std::vector<RowMark>& marks = row_mark_buffer_;
  marks.clear();
  if (row_marks_ != nullptr) row_marks_->MarksOn(row, marks);
  const int baseline = top + measure_->Ascent();
  const int right_edge = width();
  int x = kMargin;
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
    const int left = run_x == bar_end && x - run_x > BarGap() ? run_x + BarGap() : run_x;
    bar_end = x;
    return QRect(left, top, x - left, measure_->LineHeight());
  };

  const auto flush = [&](size_t end) {
    if (end <= run_start) return;
    if (kind == Run::kBar) {
      // A word asked for shows nothing of itself, not even faintly.
      painter.fillRect(bar_rect(), kCoverBackground);
      return;
    }
    const bool in_cover = kind == Run::kCovered;
    const std::u16string_view run = line.substr(run_start, end - run_start);
    QColor pen = in_cover ? kCoverText : kind == Run::kDigit ? kDigitColor : text_color_;
    if (kind == Run::kMarked && marks[run_mark].text_color.isValid()) {
      pen = marks[run_mark].text_color;
    }
    painter.setPen(pen);
    if (!in_cover) {
      painter.drawText(QPoint(run_x, baseline), RawString(run));
      return;
    }
    // The bar is as wide and as high as what it covers, and nothing of the word
    // shows outside it (marks above a letter, a tall fallback glyph). Pictures keep
    // their own colours whatever the pen, so a bar over one shows none of it.
    const QRect bar = bar_rect();
    painter.fillRect(bar, kCoverBackground);
    if (std::any_of(run.begin(), run.end(), IsHighSurrogate)) return;
    painter.save();
    painter.setClipRect(bar, Qt::IntersectClip);
    painter.drawText(QPoint(run_x, baseline), RawString(run));
    painter.restore();
  };

  for (size_t i = 0; i < line.size() && run_x < right_edge;) {
    const char16_t unit = line[i];
    if (unit < u' ') {
      // Formatting codes have no width and are not drawn; the cover mark
      // switches the covered look on and off.
      flush(i);
      if (unit == kCoverMark16) covered = !covered;
      x += measure_->Advance(unit);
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
    x += end == i + 1 ? measure_->Advance(unit) : measure_->ClusterWidth(line.substr(i, end - i));
    i = end;
  }
  if (run_x < right_edge) flush(line.size());
  if (!marks.empty()) PaintUnderlines(painter, line, top);
}

void PracticeView::PaintUnderlines(QPainter& painter, std::u16string_view line, int top) const {
  const int thickness = std::max(2, LineHeight() / 10);
  for (const RowMark& mark : row_mark_buffer_) {
    if (!mark.underline.isValid()) continue;
    const auto size = static_cast<int>(line.size());
    const int begin = std::clamp(mark.begin, 0, size);
    const int end = std::clamp(mark.end, begin, size);
    const auto at = static_cast<size_t>(begin);
    const int left = kMargin + measure_->Width(line.substr(0, at));
    const int span = measure_->Width(line.substr(at, static_cast<size_t>(end - begin)));
    painter.fillRect(left, top + LineHeight() - thickness, span, thickness, mark.underline);
  }
}

}  // namespace versetta

namespace versetta {

void PracticeView::PaintRightToLeftRow(QPainter& painter, int row, std::u16string_view line,
                                       int top) const {
  // The same colours as a left-to-right row, given to the layout as stretches of its
  // text; the bars are painted first, each under the letters it covers.
  std::vector<RowMark>& marks = row_mark_buffer_;
  marks.clear();
  if (row_marks_ != nullptr) row_marks_->MarksOn(row, marks);
  BidiRow bidi(line, measure_->Font(), ClientTextWidth());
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
      if (covered) add(cover_start, i, kCoverText, true);
      covered = !covered;
      cover_start = i + 1;
      continue;
    }
    while (mark < marks.size() && static_cast<size_t>(marks[mark].end) <= i) ++mark;
    const bool marked = mark < marks.size() && static_cast<size_t>(marks[mark].begin) <= i;
    if (covered || marked) continue;
    if (IsDigit(unit)) add(i, i + 1, kDigitColor, false);
  }
  if (covered) add(cover_start, line.size(), kCoverText, true);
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
    if (extent.left <= extents[k - 1].right && extent.Width() > BarGap()) {
      extent.left = extents[k - 1].right + BarGap();
    }
  }
  for (const BidiRow::Extent& extent : extents) {
    if (!extent.Empty()) {
      painter.fillRect(kMargin + extent.left, top, extent.Width(), LineHeight(), kCoverBackground);
    }
  }
  bidi.SetFormats(formats);
  painter.save();
  painter.setClipRect(QRect(0, top, width(), LineHeight()), Qt::IntersectClip);
  painter.setPen(text_color_);
  bidi.Draw(painter, kMargin, top, measure_->Ascent());
  painter.restore();
  const int thickness = std::max(2, LineHeight() / 10);
  for (const RowMark& m : marks) {
    if (!m.underline.isValid()) continue;
    const BidiRow::Extent extent = bidi.ExtentOf(static_cast<size_t>(std::max(0, m.begin)),
                                                 static_cast<size_t>(std::max(m.begin, m.end)));
    painter.fillRect(kMargin + extent.left, top + LineHeight() - thickness,
                     extent.right - extent.left, thickness, m.underline);
  }
}

int PracticeView::BarGap() const { return std::max(2, LineHeight() / 10); }

BidiRow PracticeView::RowLayout(int row) const {
  const std::u16string_view line = row >= 0 && static_cast<size_t>(row) < lines_.size()
                                       ? lines_[static_cast<size_t>(row)]
                                       : std::u16string_view();
  return LineLayout(line);
}

BidiRow PracticeView::LineLayout(std::u16string_view line) const {
  return BidiRow(line, measure_->Font(), ClientTextWidth());
}

bool PracticeView::RowIsRightToLeft(int row) const {
  return row >= 0 && lines_.RightToLeft(static_cast<size_t>(row));
}

void PracticeView::ShowRevealRightAligned(int row, int text_right, const QString& text,
                                          bool to_front) {
  if (!reveal_box_) return;
  QRect at = TextRect(row, text_right, 0);
  QWidget* area = reveal_box_->parentWidget();
  if (area) at.moveTopLeft(mapTo(area, at.topLeft()));
  reveal_box_->Show(at, text, to_front, true);
}

}  // namespace versetta
