// The practice view: shows the display lines it is given, one row per line,
// never wrapping them itself, and paints only the rows in sight. A span between
// two cover marks is a grey bar exactly as wide as its word; every digit outside
// such a span is blue. No caret, no selection; it scrolls by whole rows and the arrow keys never
// scroll it.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/view_rows.h"
#include "view/bidi_row.h"
#include "view/practice_layout.h"
#include "view/reveal_box.h"
#include "view/row_marks.h"
#include "view/scrollable_view.h"

class QPainter;

namespace versetta {

class TextMeasure;

class PracticeView : public QWidget, public ScrollableView {
  Q_OBJECT

 public:
  static constexpr int kMargin = PracticeLayout::kLeftMargin;
  static constexpr int kDesignedPointSize = 10;
  // The practice colours as the view paints them.
  static const QColor kCoverBackground;
  static const QColor kCoverText;
  static const QColor kDigitColor;

  explicit PracticeView(QWidget* parent = nullptr);
  ~PracticeView() override;

  // The lines to show, as they are; the first visible line stays where it was
  // unless the new text is too short for it. Gives back the lines shown until
  // now, so their memory can serve again.
  ViewRows SetLines(ViewRows lines);
  // The same from one text whose lines each end in CR LF (a lone LF also ends a line).
  void SetText(std::u16string_view text);
  const ViewRows& Lines() const { return lines_; }
  // Every line followed by CR LF, so SetText(Text()) gives back the same lines.
  std::u16string Text() const;

  // Changes made between these two paint once, at the closing EndUpdate.
  void BeginUpdate();
  void EndUpdate();

  // ScrollableView.
  int ClientHeight() const override { return height(); }
  int LineHeight() const override;
  int DisplayLineCount() const override { return static_cast<int>(lines_.size()); }
  int FirstVisibleLine() const override { return first_line_; }
  void SetFirstVisibleLine(int line) override;
  QWidget* ViewWidget() override { return this; }

  int RowsInSight() const { return Layout().RowsInSight(); }
  // The width lines must be wrapped to: client width less both margins.
  int ClientTextWidth() const { return Layout().TextWidth(); }
  // Pixel width of text in the view's font; cover marks and other control
  // characters have no width. This is the measure the engine wraps and hit-tests with.
  int TextWidth(std::u16string_view text) const;
  // TextWidth bound to this view; it follows later font changes.
  WidthFunction MakeWidthFunction() const;
  PracticeLayout Layout() const;
  // The place of text_width pixels of text starting text_x pixels into a row,
  // in view coordinates.
  QRect TextRect(int row, int text_x, int text_width) const;
  // The gap between two bars that would touch (words with no space between them).
  int BarGap() const;

  // Look. The font is always measured and painted fully hinted.
  void SetFontSize(int points);
  int FontSize() const { return font().pointSize(); }
  void SetBold(bool bold);
  bool Bold() const { return font().bold(); }
  void SetItalic(bool italic);
  bool Italic() const { return font().italic(); }
  void SetTextColor(const QColor& color);
  const QColor& TextColor() const { return text_color_; }
  void SetBackgroundColor(const QColor& color);
  const QColor& BackgroundColor() const { return background_color_; }
  // Tiled over the whole view and moved with the text when it scrolls.
  void SetBackgroundPicture(const QPixmap& picture);
  void ClearBackgroundPicture();
  const QPixmap& BackgroundPicture() const { return background_picture_; }
  // Paints the background colour and picture over `area`, given in this view's
  // coordinates; the area may lie beside the view, where the tiles go on seamlessly.
  void PaintBackground(QPainter& painter, const QRect& area) const;

  // The reveal box that belongs to this view: it takes the view's font, and is
  // hidden on every scroll and when a re-wrap starts.
  void SetRevealBox(RevealBox* box);
  RevealBox* AttachedRevealBox() const { return reveal_box_; }
  // Shows the box over text_x pixels into row, with text.
  void ShowReveal(int row, int text_x, const QString& text, bool to_front = true);
  void HideReveal();
  // Rows read right to left: laid out by the bidirectional algorithm and set against
  // the right edge. RowLayout gives a row's layout for hit-testing its tokens;
  // ShowRevealRightAligned shows the box with its text ending at text_right.
  bool RowIsRightToLeft(int row) const;
  BidiRow RowLayout(int row) const;
  // The same for a row as given, laid out as the view would show it.
  BidiRow LineLayout(std::u16string_view line) const;
  void ShowRevealRightAligned(int row, int text_right, const QString& text, bool to_front = true);
  // Called when the re-wrap step starts.
  void RewrapStarted();

  // Marks painted over the rows (nullptr: none); the view does not own them.
  void SetRowMarks(const RowMarks* marks);
  // Paints `row` again if it is in sight: its marks changed.
  void UpdateRow(int row);

  const RowMarks* Marks() const { return row_marks_; }
  // Whether the rows' blanks stand for hidden letters (in the modes that write them),
  // so that a screen reader hears "blank" rather than a dash.
  void SetBlanksHideLetters(bool on);
  bool BlanksHideLetters() const { return blanks_hide_letters_; }
  // Counts every change of what the rows say: their lines, marks or blanks.
  quint64 ShownVersion() const { return shown_version_; }

  // Rows walked by the last paint, as a half-open range.
  std::pair<int, int> PaintedRows() const { return painted_rows_; }

 signals:
  // row is the display line under the pointer (it may lie past the end);
  // text_x is x less the left margin.
  void PointerMoved(QPoint pos, int row, int text_x);
  void PointerPressed(QPoint pos, int row, int text_x, Qt::MouseButton button);
  void PointerReleased(QPoint pos, Qt::MouseButton button);
  void PointerLeft();
  void Scrolled(int first_visible_line);
  void Resized(QSize size);
  // The background colour or picture changed.
  void BackgroundChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void RequestPaint();
  void PaintRow(QPainter& painter, int row, std::u16string_view line, int top) const;
  void SetFontStyle(bool bold, bool italic);

  ViewRows lines_;
  int first_line_ = 0;
  std::unique_ptr<TextMeasure> measure_;
  QColor text_color_;
  QColor background_color_;
  QPixmap background_picture_;
  QPointer<RevealBox> reveal_box_;
  const RowMarks* row_marks_ = nullptr;
  mutable std::vector<RowMark> row_mark_buffer_;  // the marks of the row being painted
  int update_depth_ = 0;
  bool paint_pending_ = false;
  int wheel_remainder_ = 0;
  std::pair<int, int> painted_rows_{0, 0};
  bool blanks_hide_letters_ = false;
  quint64 shown_version_ = 0;
};

}  // namespace versetta
