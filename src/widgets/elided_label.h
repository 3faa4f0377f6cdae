// A one-line label that gives up width rather than push its neighbours: when its
// text does not fit, the part that fits shows, ended by "…". The text it holds
// (and that assistive technology reads) stays whole.
#pragma once

#include <QLabel>

namespace versetta {

class ElidedLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ElidedLabel(QWidget* parent = nullptr);

  // The text as it shows in the label's present width.
  QString ShownText() const;

  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace versetta
