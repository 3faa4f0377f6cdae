// The line numbers at the left of the practice view: one number per row in
// sight, counted from the top of the text. The rows keep the view's row height
// so they line up with its text; the numbers take the view's font, made smaller
// where the widest number in sight would not fit the gutter whole.
#pragma once

#include <QFont>
#include <QWidget>

namespace versetta {

class PracticeView;

class LineNumberGutter : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 45;
  // Room kept free at each side, so a number never touches the text beside it.
  static constexpr int kInset = 2;
  static inline const QColor kBackground{0x80, 0x80, 0x80};
  static inline const QColor kNumberColor{0xC0, 0xC0, 0xC0};

  explicit LineNumberGutter(QWidget* parent = nullptr);
  ~LineNumberGutter() override;

  // Numbers first_visible_line + 1 up to first_visible_line + rows_in_sight + 1:
  // the row cut off at the bottom and rows past the end of the text are numbered too.
  void SetRows(int first_visible_line, int rows_in_sight, int row_height);
  // Takes the view's font and its rows.
  void Rebuild(const PracticeView& view);

  int FirstNumber() const { return first_visible_line_ + 1; }
  int LastNumber() const { return first_visible_line_ + rows_in_sight_ + 1; }
  int RowHeight() const { return row_height_; }
  // The font the numbers are painted in. It is fitted when first wanted after the
  // font or the number of digits changed: a hidden gutter never loads a font.
  const QFont& NumberFont() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void FitNumberFont() const;

  int first_visible_line_ = 0;
  int rows_in_sight_ = 0;
  int row_height_ = 1;
  mutable QFont number_font_;
  // The number of digits number_font_ was fitted for; 0 when it is to be fitted again.
  mutable int fitted_digits_ = 0;
};

}  // namespace versetta
