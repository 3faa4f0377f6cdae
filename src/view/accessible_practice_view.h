// The practice view as assistive technology reads it: a read-only, multi-line
// text whose characters are the spoken rows (see spoken_rows.h), one line per
// display row, so what the view hides is never read out. There is no caret: the
// reading position is the start of the top row in sight, and moving it scrolls.
#pragma once

#include <QAccessibleWidget>
#include <QString>
#include <vector>

namespace versetta {

class PracticeView;

// The factory of the interface below; installing it twice does nothing.
void InstallPracticeViewAccessibility();

class AccessiblePracticeView : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit AccessiblePracticeView(PracticeView* view);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QAccessible::State state() const override;
  QString text(QAccessible::Text t) const override;

  // QAccessibleTextInterface
  void selection(int selection_index, int* start_offset, int* end_offset) const override;
  int selectionCount() const override { return 0; }
  void addSelection(int /*start*/, int /*end*/) override {}
  void removeSelection(int /*selection_index*/) override {}
  void setSelection(int /*selection_index*/, int /*start*/, int /*end*/) override {}
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int start_offset, int end_offset) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary_type,
                           int* start_offset, int* end_offset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary_type,
                          int* start_offset, int* end_offset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary_type, int* start_offset,
                       int* end_offset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int start_index, int end_index) override;
  QString attributes(int offset, int* start_offset, int* end_offset) const override;

 private:
  PracticeView& View() const;
  // Brings the spoken text up to date with what the view shows.
  void Refresh() const;
  int RowAt(int offset) const;
  // The piece of `boundary` that holds `offset`, as [start, end).
  std::pair<int, int> PieceAt(int offset, QAccessible::TextBoundaryType boundary) const;

  mutable quint64 version_ = ~quint64{0};
  mutable QString spoken_;
  mutable std::vector<int> row_starts_;
};

}  // namespace versetta
