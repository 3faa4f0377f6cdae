// A colour scheme's swatch in the display options panel: its caption drawn in the
// scheme itself, text colour on the background colour or on the scheme's picture,
// so each swatch shows what choosing it gives. A click (the release over it)
// chooses it.
#pragma once

#include <QPixmap>
#include <QWidget>

#include "view/colour_schemes.h"

namespace versetta {

class SchemeSwatch : public QWidget {
  Q_OBJECT

 public:
  static constexpr QSize kSize{40, 30};

  SchemeSwatch(const ColourScheme& scheme, QWidget* parent);
  const ColourScheme& Scheme() const { return scheme_; }

 signals:
  void Clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  const ColourScheme& scheme_;
  QPixmap picture_;
  bool pressed_ = false;
};

}  // namespace versetta
