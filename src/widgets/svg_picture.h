// A picture drawn from an SVG resource, stretched over the widget and rendered
// at the screen's pixel ratio so it stays crisp. It takes no presses: they go
// on to the widget beneath.
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class QSvgRenderer;

namespace versetta {

class SvgPicture : public QWidget {
  Q_OBJECT

 public:
  SvgPicture(const QString& resource, QWidget* parent);

  // `size` in device-independent pixels; the pixmap carries `pixel_ratio`.
  static QPixmap Render(QSvgRenderer& renderer, QSize size, qreal pixel_ratio);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QSvgRenderer* renderer_;
  QPixmap cache_;
};

}  // namespace versetta
