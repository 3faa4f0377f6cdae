// The amount track bar: a horizontal QSlider with one tick per step, drawn by
// hand so it sits transparently on the toolbar's gradient. Range, position and
// mouse handling are QSlider's own.
#pragma once

#include <QSlider>

namespace versetta {

class AmountSlider : public QSlider {
  Q_OBJECT

 public:
  explicit AmountSlider(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace versetta
