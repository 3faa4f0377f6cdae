// A flat button drawn from an SVG picture, with a hand cursor. It reports a
// press and a release of any mouse button, and a click (left button released
// over it), so one control serves both the press-driven and the click-driven
// actions of the frame. Dimmed at rest, full strength under the pointer.
#pragma once

#include <QString>
#include <QWidget>

#include "widgets/picture_cache.h"

namespace versetta {

class PictureButton : public QWidget {
  Q_OBJECT

 public:
  PictureButton(const QString& resource, QWidget* parent);

  bool IsHovered() const { return hovered_; }
  bool IsDown() const { return down_; }
  // Whether painting had to read the SVG, having no pre-rendered copy for the size.
  bool UsesSvg() const { return picture_.UsesSvg(); }

 signals:
  void Pressed(Qt::MouseButton button);
  void Released(Qt::MouseButton button);
  void Clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  PictureCache picture_;
  bool hovered_ = false;
  bool down_ = false;
};

}  // namespace versetta
