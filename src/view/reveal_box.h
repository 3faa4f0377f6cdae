// The white box that shows a hidden word (or line) laid exactly over it, in the
// practice view's font, black on white. It takes no pointer input, so the
// pointer over it still counts as over the view beneath.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "view/text_measure.h"

namespace versetta {

class RevealBox : public QWidget {
  Q_OBJECT

 public:
  // The rim around the text: the text itself lands exactly on the place given.
  static constexpr int kInset = 2;

  explicit RevealBox(QWidget* parent = nullptr);
  ~RevealBox() override;

  // at: where the hidden text starts and how high its row is, in the parent's
  // coordinates. The box grows to the width of text.
  // With right_to_left the text is laid out right to left and ends at at.left().
  void Show(const QRect& at, const QString& text, bool to_front = true, bool right_to_left = false);
  void Hide();
  const QString& Text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  const TextMeasure& Measure();

  std::unique_ptr<TextMeasure> measure_;
  QString text_;
  bool right_to_left_ = false;
};

}  // namespace versetta
