#include "widgets/mode_label.h"

#include <QFont>
#include <QMouseEvent>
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
  marked_ = marked;
  SetOpaque(marked);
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
