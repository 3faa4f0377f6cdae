/*
 * Paints the rows of a ViewRows and turns scrolling, keys and the pointer into signals. SetLines
 * and SetText swap in new rows and bump shown_version_. Every scroll funnels through
 * SetFirstVisibleLine, which clamps, hides the reveal box and emits Scrolled. Paints asked for
 * between BeginUpdate and EndUpdate are held in paint_pending_ and done once when the bracket
 * closes. Layout() is rebuilt from the current measure, scroll and size on each call, so no
 * geometry goes stale. Hit testing is left to whoever listens to the pointer signals.
 */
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
#include "view/row_painter.h"
#include "view/text_measure.h"

namespace versetta {

const QColor PracticeView::kCoverBackground = ColorFromCode(kCoverBackColor);
const QColor PracticeView::kCoverText = ColorFromCode(kCoverTextColor);
const QColor PracticeView::kDigitColor = ColorFromCode(versetta::kDigitColor);

namespace {

// Qt reports wheel angles in eighths of a degree; one ordinary notch is 120.
constexpr int kWheelNotch = 120;

}  // namespace

PracticeView::PracticeView(QWidget* parent)
    : QWidget(parent),
      text_color_(Qt::black),
      // The system colour behind text areas is the designed background.
      background_color_(QApplication::palette().color(QPalette::Base)) {
  // paintEvent fills every dirty area itself, so Qt need not erase it first; mouse tracking makes
  // PointerMoved fire without a button held.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setContextMenuPolicy(Qt::NoContextMenu);
  QFont designed(QStringLiteral("Courier New"), kDesignedPointSize);
  designed.setStyleHint(QFont::TypeWriter);
  setFont(designed);
  // Layout() and painting dereference measure_, so it must exist before either runs; changeEvent
  // rebuilds it on each font change.
  measure_ = std::make_unique<TextMeasure>(font());
}

PracticeView::~PracticeView() = default;

ViewRows PracticeView::SetLines(ViewRows lines) {
  // After the swap the parameter holds the old rows, which go back to the caller for reuse.
  std::swap(lines_, lines);
  ++shown_version_;
  RequestPaint();
  // Taken after the swap, so it uses the new row count: going from 50 rows to 10 with 4 in sight
  // gives 7, and a first line of 30 moves up to 7.
  const int max_first = Layout().MaxFirstRow();
  if (first_line_ > max_first) SetFirstVisibleLine(max_first);
  return lines;
}

void PracticeView::SetText(std::u16string_view text) {
  ViewRows lines;
  // The second count is the number of rows at most: one more than the line feeds.
  lines.Reserve(text.size(), static_cast<size_t>(std::count(text.begin(), text.end(), u'\n')) + 1);
  size_t start = 0;
  // A final line feed adds no empty row, since the loop stops once start reaches the end: "a\n"
  // gives one row and empty text none, while "\n\n" gives two empty rows.
  while (start < text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    size_t stop = end;
    // Only one CR right before the line feed or the end of the text is dropped; a CR elsewhere
    // stays in the row.
    if (stop > start && text[stop - 1] == u'\r') --stop;
    lines.AddRow(text.substr(start, stop - start));
    start = end + 1;
  }
  SetLines(std::move(lines));
}

std::u16string PracticeView::Text() const {
  std::u16string text;
  // Room for every character plus two per row for the CR LF.
  text.reserve(lines_.CharacterCount() + 2 * lines_.size());
  for (const std::u16string_view line : lines_) {
    text += line;
    text += u"\r\n";
  }
  return text;
}

void PracticeView::BeginUpdate() { ++update_depth_; }

void PracticeView::EndUpdate() {
  // An EndUpdate with no matching BeginUpdate is ignored, so the depth never goes negative.
  if (update_depth_ == 0) return;
  // Only the outermost EndUpdate paints, and only if something asked for a paint inside the
  // bracket.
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
  // MaxFirstRow is never below zero, so the clamp range is always valid; an unchanged line returns
  // early without emitting Scrolled.
  line = std::clamp(line, 0, Layout().MaxFirstRow());
  if (line == first_line_) return;
  first_line_ = line;
  HideReveal();
  RequestPaint();
  emit Scrolled(first_line_);
}

int PracticeView::TextWidth(std::u16string_view text) const { return measure_->Width(text); }

WidthFunction PracticeView::MakeWidthFunction() const {
  // Reads measure_ at each call rather than capturing it, so a later font change is followed; the
  // function holds this and must not be called once the view is gone.
  return [this](std::u16string_view text) { return measure_->Width(text); };
}

QRect PracticeView::TextRect(int row, int text_x, int text_width) const {
  // x is shifted right by the left margin; rows above the first visible one get a negative top.
  return {kMargin + text_x, Layout().RowTop(row), text_width, LineHeight()};
}

void PracticeView::SetFontSize(int points) {
  QFont changed = font();
  changed.setPointSize(points);
  // setFont raises a FontChange, which changeEvent answers by rebuilding the measure and
  // repainting.
  setFont(changed);
}

void PracticeView::SetBold(bool bold) { SetFontStyle(bold, Italic()); }

void PracticeView::SetItalic(bool italic) { SetFontStyle(Bold(), italic); }

void PracticeView::SetFontStyle(bool bold, bool italic) {
  QFont changed = font();
  // Both flags go into one font, so a style change causes a single FontChange.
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
  // The box is placed in its parent's coordinates; mapTo requires that parent to be an ancestor of
  // this view.
  if (area) at.moveTopLeft(mapTo(area, at.topLeft()));
  reveal_box_->Show(at, text, to_front);
}

void PracticeView::HideReveal() {
  if (reveal_box_) reveal_box_->Hide();
}

void PracticeView::RewrapStarted() { HideReveal(); }

void PracticeView::SetBlanksHideLetters(bool on) {
  // The version moves only on a real change of the flag.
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
  // The version moves even for rows out of sight. Rows up to first + RowsInSight count as in sight
  // to cover a part-visible bottom row: first 10 with 4 in sight repaints rows 10 to 14.
  if (row < first_line_ || row >= first_line_ + layout.RowsInSight() + 1) return;
  update(0, layout.RowTop(row), width(), LineHeight());
}

void PracticeView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    // Line height and widths come from the measure, so every geometry follows the new font from
    // here on.
    measure_ = std::make_unique<TextMeasure>(font());
    if (reveal_box_) reveal_box_->setFont(font());
    RequestPaint();
  }
  QWidget::changeEvent(event);
}

void PracticeView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Layout reads width() and height() directly, so listeners that query it here see the new size.
  emit Resized(size());
}

void PracticeView::wheelEvent(QWheelEvent* event) {
  // Small steps of fine-grained wheels add up until they make a whole notch.
  wheel_remainder_ += event->angleDelta().y();
  // Division truncates toward zero, so the remainder keeps its sign: +200 gives one notch and
  // leaves 80, while -50 gives none and stays -50.
  const int notches = wheel_remainder_ / kWheelNotch;
  wheel_remainder_ -= notches * kWheelNotch;
  if (notches != 0) {
    // A positive delta (wheel turned away) scrolls up: one notch with 3 lines per notch moves the
    // first line back by 3.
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
      // Ignored keys go on to the parent, which is how the arrows reach the main window.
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
  // Taking focus on a press lets the page keys work right after a click.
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
    // EndUpdate sees this flag and calls update() once the bracket closes.
    paint_pending_ = true;
    return;
  }
  QPainter painter(this);
  const QRect area = event->rect();
  const PracticeLayout layout = Layout();
  PaintBackground(painter, area);
  painter.setFont(measure_->Font());
  // QRect::bottom() is inclusive, hence +1 to make the exclusive end RowsIn wants.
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
  // A modulo that stays non-negative: at -5 with tiles 64 wide the offset is 59, which keeps areas
  // beside the view seamless.
  const auto tile_offset = [](int at, int size) { return ((at % size) + size) % size; };
  const QPoint offset(tile_offset(area.left(), background_picture_.width()),
                      tile_offset(area.top() + scrolled, background_picture_.height()));
  painter.drawTiledPixmap(area, background_picture_, offset);
}

void PracticeView::PaintRow(QPainter& painter, int row, std::u16string_view line, int top) const {
  // One buffer is reused for every row to spare allocations; clearing it keeps the last row's
  // marks off this one.
  row_mark_buffer_.clear();
  if (row_marks_ != nullptr) row_marks_->MarksOn(row, row_mark_buffer_);
  const RowPainter::Look look{*measure_, text_color_, ClientTextWidth(), width(), BarGap()};
  RowPainter rows(painter, look);
  // The direction is chosen row by row, so left-to-right and right-to-left rows can sit in one
  // text.
  if (lines_.RightToLeft(static_cast<size_t>(row))) {
    rows.PaintRightToLeft(line, top, row_mark_buffer_);
  } else {
    rows.PaintLeftToRight(line, top, row_mark_buffer_);
  }
}

// A tenth of the line height, at least 2: height 16 gives 2, height 30 gives 3.
int PracticeView::BarGap() const { return std::max(2, LineHeight() / 10); }

BidiRow PracticeView::RowLayout(int row) const {
  // Rows outside the text are laid out as an empty line instead of failing.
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
  // text_right goes in as the x, and the box, told it is right to left, ends its text there.
  QRect at = TextRect(row, text_right, 0);
  QWidget* area = reveal_box_->parentWidget();
  if (area) at.moveTopLeft(mapTo(area, at.topLeft()));
  reveal_box_->Show(at, text, to_front, true);
}

}  // namespace versetta
