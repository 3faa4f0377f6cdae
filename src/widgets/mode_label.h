// One of the toolbar's switch labels (the eight practice modes and "Spread
// evenly"): white text over the toolbar's gradient, with an orange background
// that shows while the label is opaque. A marked label stays opaque; an
// unmarked one is opaque only while the pointer is over it.
#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

namespace versetta {

class ModeLabel : public QLabel {
  Q_OBJECT

 public:
  // The toolbar's accent orange: the face of a marked or pointed-at label.
  static inline const QColor kAccentColour{206, 103, 0};

  ModeLabel(const QString& caption, QWidget* parent);

  bool IsMarked() const { return marked_; }
  // One of a set of labels of which one is marked (the modes), rather than a switch
  // of its own; assistive technology hears a radio button or a check box.
  bool IsOneOfMany() const { return one_of_many_; }
  void SetOneOfMany(bool one_of_many) { one_of_many_ = one_of_many; }
  bool IsOpaque() const { return autoFillBackground(); }
  void SetMarked(bool marked);

 signals:
  // Any mouse button.
  void Pressed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void SetOpaque(bool opaque);

  bool marked_ = false;
  bool one_of_many_ = false;
};

}  // namespace versetta
