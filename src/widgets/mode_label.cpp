#include "widgets/mode_label.h"

#include <QAccessible>
#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

namespace versetta {

namespace {
constexpr int kFontPixels = 13;
}  // namespace

ModeLabel::ModeLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
  QFont font("Arial");
  font.setPixelSize(kFontPixels);
  setFont(font);
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, Qt::white);
  colours.setColor(QPalette::Window, kAccentColour);
  setPalette(colours);
  setTextFormat(Qt::PlainText);
  setContentsMargins(3, 1, 3, 1);
  setFocusPolicy(Qt::NoFocus);
  adjustSize();
}

void ModeLabel::SetMarked(bool marked) {
  const bool changed = marked != marked_;
  marked_ = marked;
  SetOpaque(marked);
  if (changed) {
    // The mark is the state a screen reader tells, not only a colour.
    QAccessible::State checked;
    checked.checked = true;
    QAccessibleStateChangeEvent event(this, checked);
    QAccessible::updateAccessibility(&event);
  }
}

void ModeLabel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  // Only a label reached by Tab has the focus; it wears a dotted edge then.
  if (!hasFocus()) return;
  QPainter painter(this);
  painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ModeLabel::SetOpaque(bool opaque) {
  setAutoFillBackground(opaque);
  update();
}

void ModeLabel::mousePressEvent(QMouseEvent* event) {
  event->accept();
  emit Pressed();
}

// Each press of a quick pair counts, like two single presses.
void ModeLabel::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void ModeLabel::enterEvent(QEnterEvent* /*event*/) { SetOpaque(true); }

void ModeLabel::leaveEvent(QEvent* /*event*/) { SetOpaque(marked_); }

}  // namespace versetta
