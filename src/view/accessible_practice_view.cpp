/*
 * Gives assistive technology the practice view as plain text built from the spoken rows: rows are
 * joined by '\n', and row_starts_ keeps the offset where each row begins. Every text-interface
 * call first runs Refresh, which rebuilds that text only when the view's ShownVersion has changed,
 * so reads between repaints reuse the cache. Offsets count UTF-16 units of spoken_. The reading
 * position maps to the top row in sight, and moving it or asking for a substring scrolls the view.
 */
#include "view/accessible_practice_view.h"

#include <QTextBoundaryFinder>
#include <algorithm>

#include "view/practice_view.h"
#include "view/spoken_rows.h"

namespace versetta {
namespace {

// For any object that is not a PracticeView the factory returns null, leaving the interface to
// Qt's other factories.
QAccessibleInterface* MakeInterface(const QString& /*key*/, QObject* object) {
  if (auto* view = qobject_cast<PracticeView*>(object)) return new AccessiblePracticeView(view);
  return nullptr;
}

// The [start, end) piece around offset. start stays at offset when offset is on a boundary. The
// finder returns -1 when there is no boundary that way, which is clamped to 0 or to the text's
// end. In "ab cd", offset 1 by word gives {0, 2}, and offset 2 gives {2, 3}.
std::pair<int, int> Around(const QString& text, int offset,
                           QTextBoundaryFinder::BoundaryType type) {
  QTextBoundaryFinder finder(type, text);
  finder.setPosition(offset);
  int start = finder.isAtBoundary() ? offset : finder.toPreviousBoundary();
  finder.setPosition(offset);
  int end = finder.toNextBoundary();
  if (start < 0) start = 0;
  if (end < 0) end = static_cast<int>(text.size());
  return {start, end};
}

}  // namespace

void InstallPracticeViewAccessibility() {
  // Only the first call installs the factory.
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(&MakeInterface);
}

AccessiblePracticeView::AccessiblePracticeView(PracticeView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

// widget() is the PracticeView handed to the constructor, so the static_cast holds.
PracticeView& AccessiblePracticeView::View() const { return *static_cast<PracticeView*>(widget()); }

void* AccessiblePracticeView::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

// The role is EditableText, but the state reports it as read-only and not editable, so nothing
// offers to type into it.
QAccessible::State AccessiblePracticeView::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.readOnly = true;
  state.multiLine = true;
  state.editable = false;
  return state;
}

QString AccessiblePracticeView::text(QAccessible::Text t) const {
  // The name says what the view is; its value would be the whole text, which the
  // text interface gives piece by piece.
  if (t == QAccessible::Value) return {};
  return QAccessibleWidget::text(t);
}

void AccessiblePracticeView::Refresh() const {
  const PracticeView& view = View();
  // version_ starts at the largest quint64, so the first call builds the text unless the view
  // reports that very version.
  if (version_ == view.ShownVersion()) return;
  version_ = view.ShownVersion();
  spoken_.clear();
  row_starts_.clear();
  const ViewRows& rows = view.Lines();
  row_starts_.reserve(rows.size());
  std::vector<RowMark> marks;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    // The separator goes before every row but the first, so each row start is the offset of the
    // row's own first character. Rows spoken as "ab" and "c" give "ab\nc" with row starts {0, 3}.
    if (row > 0) spoken_ += QLatin1Char('\n');
    row_starts_.push_back(static_cast<int>(spoken_.size()));
    marks.clear();
    // With no marks source, the row is spoken with an empty list of marks.
    if (const RowMarks* source = view.Marks()) source->MarksOn(static_cast<int>(row), marks);
    spoken_ += SpokenRow(rows[row], marks, view.BlanksHideLetters());
  }
}

// The last row starting at or before offset. With starts {0, 3}, offset 2 (the newline) gives row
// 0 and offset 3 gives row 1. Offsets below 0 give row 0.
int AccessiblePracticeView::RowAt(int offset) const {
  const auto after = std::upper_bound(row_starts_.begin(), row_starts_.end(), offset);
  return std::max(0, static_cast<int>(after - row_starts_.begin()) - 1);
}

std::pair<int, int> AccessiblePracticeView::PieceAt(int offset,
                                                    QAccessible::TextBoundaryType boundary) const {
  const int count = static_cast<int>(spoken_.size());
  offset = std::clamp(offset, 0, count);
  switch (boundary) {
    case QAccessible::CharBoundary:
      // One character, or an empty piece at the very end.
      return {offset, std::min(offset + 1, count)};
    case QAccessible::WordBoundary:
      return Around(spoken_, offset, QTextBoundaryFinder::Word);
    case QAccessible::SentenceBoundary:
      return Around(spoken_, offset, QTextBoundaryFinder::Sentence);
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary: {
      if (row_starts_.empty()) return {0, 0};
      const auto row = static_cast<std::size_t>(RowAt(offset));
      // A row's piece runs up to the next row's start, so it takes in its '\n': with starts {0, 3}
      // in "ab\nc", row 0 is {0, 3} and the last row is {3, 4}.
      const int end = row + 1 < row_starts_.size() ? row_starts_[row + 1] : count;
      return {row_starts_[row], end};
    }
    case QAccessible::NoBoundary:
      break;
  }
  // NoBoundary, like any type not handled above, gives the whole text.
  return {0, count};
}

void AccessiblePracticeView::selection(int /*selection_index*/, int* start_offset,
                                       int* end_offset) const {
  *start_offset = 0;
  *end_offset = 0;
}

int AccessiblePracticeView::cursorPosition() const {
  Refresh();
  // The start of the top row in sight, or 0 when that row is past the spoken rows.
  const auto top = static_cast<std::size_t>(View().FirstVisibleLine());
  return top < row_starts_.size() ? row_starts_[top] : 0;
}

void AccessiblePracticeView::setCursorPosition(int position) {
  Refresh();
  View().SetFirstVisibleLine(RowAt(position));
}

QString AccessiblePracticeView::text(int start_offset, int end_offset) const {
  Refresh();
  const int count = static_cast<int>(spoken_.size());
  // An end out of range means the end of the text, and the start is clamped into [0, end]:
  // text(-3, 100) on four characters gives all four.
  if (end_offset < 0 || end_offset > count) end_offset = count;
  start_offset = std::clamp(start_offset, 0, end_offset);
  return spoken_.mid(start_offset, end_offset - start_offset);
}

QString AccessiblePracticeView::textBeforeOffset(int offset,
                                                 QAccessible::TextBoundaryType boundary_type,
                                                 int* start_offset, int* end_offset) const {
  Refresh();
  const auto [here, here_end] = PieceAt(offset, boundary_type);
  *start_offset = *end_offset = 0;
  // Nothing comes before a piece that starts at 0, so the call gives empty text with both offsets
  // at 0.
  if (here <= 0) return {};
  // The piece holding the character just before the current piece starts.
  std::tie(*start_offset, *end_offset) = PieceAt(here - 1, boundary_type);
  return spoken_.mid(*start_offset, *end_offset - *start_offset);
}

QString AccessiblePracticeView::textAfterOffset(int offset,
                                                QAccessible::TextBoundaryType boundary_type,
                                                int* start_offset, int* end_offset) const {
  Refresh();
  const auto [here, here_end] = PieceAt(offset, boundary_type);
  *start_offset = *end_offset = static_cast<int>(spoken_.size());
  // At the end of the text, both offsets stay at the character count and the text is empty.
  if (here_end >= spoken_.size()) return {};
  std::tie(*start_offset, *end_offset) = PieceAt(here_end, boundary_type);
  return spoken_.mid(*start_offset, *end_offset - *start_offset);
}

QString AccessiblePracticeView::textAtOffset(int offset,
                                             QAccessible::TextBoundaryType boundary_type,
                                             int* start_offset, int* end_offset) const {
  Refresh();
  std::tie(*start_offset, *end_offset) = PieceAt(offset, boundary_type);
  return spoken_.mid(*start_offset, *end_offset - *start_offset);
}

int AccessiblePracticeView::characterCount() const {
  Refresh();
  return static_cast<int>(spoken_.size());
}

QRect AccessiblePracticeView::characterRect(int offset) const {
  // The row's place on the screen: a spoken row is not as wide as the painted one.
  Refresh();
  const PracticeView& view = View();
  // The whole row's rectangle, so every offset within a row gives the same rectangle.
  const QRect row = view.TextRect(RowAt(offset), 0, view.ClientTextWidth());
  return QRect(view.mapToGlobal(row.topLeft()), row.size());
}

int AccessiblePracticeView::offsetAtPoint(const QPoint& point) const {
  Refresh();
  const PracticeView& view = View();
  const QPoint local = view.mapFromGlobal(point);
  if (!view.rect().contains(local) || row_starts_.empty()) return -1;
  // The row under the point is counted from the top row in sight, with the height kept at least 1
  // against a division by zero. The point gives that row's start, or -1 outside the view or below
  // the last row.
  const int row = view.FirstVisibleLine() + local.y() / std::max(1, view.LineHeight());
  if (row >= static_cast<int>(row_starts_.size())) return -1;
  return row_starts_[static_cast<std::size_t>(row)];
}

void AccessiblePracticeView::scrollToSubstring(int start_index, int /*end_index*/) {
  Refresh();
  const int row = RowAt(start_index);
  const PracticeView& view = View();
  // Scrolls only when the row is not already in sight; end_index plays no part.
  if (row < view.FirstVisibleLine() || row >= view.FirstVisibleLine() + view.RowsInSight()) {
    View().SetFirstVisibleLine(row);
  }
}

QString AccessiblePracticeView::attributes(int offset, int* start_offset, int* end_offset) const {
  Refresh();
  *start_offset = *end_offset = std::clamp(offset, 0, static_cast<int>(spoken_.size()));
  return {};
}

}  // namespace versetta
