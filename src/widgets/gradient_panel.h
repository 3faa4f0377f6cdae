// A panel filled with a vertical colour gradient, top colour to bottom colour.
#pragma once

#include <QColor>
#include <QWidget>

namespace versetta {

class GradientPanel : public QWidget {
  Q_OBJECT

 public:
  GradientPanel(QColor top, QColor bottom, QWidget* parent);

  QColor TopColour() const { return top_; }
  QColor BottomColour() const { return bottom_; }
  void SetColours(QColor top, QColor bottom);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor top_;
  QColor bottom_;
};

}  // namespace versetta
