// A picture drawn from an SVG resource, stretched over the widget and rendered
// at the screen's pixel ratio so it stays crisp. It takes no presses: they go
// on to the widget beneath.
#pragma once

#include <QString>
#include <QWidget>

#include "widgets/picture_cache.h"

namespace versetta {

class SvgPicture : public QWidget {
  Q_OBJECT

 public:
  SvgPicture(const QString& resource, QWidget* parent);

  // Whether painting had to read the SVG, having no pre-rendered copy for the size.
  bool UsesSvg() const { return picture_.UsesSvg(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PictureCache picture_;
};

}  // namespace versetta
