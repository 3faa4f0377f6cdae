/*
 * Paints the label's window colour orange and handles the mouse itself. A left press flips the
 * mark at once; the release emits Clicked only over the label, and otherwise flips the mark back.
 */
#include "options/option_label.h"

#include <QMouseEvent>
#include <QPalette>

namespace versetta {
namespace {
const QColor kOnColour(255, 128, 0);
}  // namespace

OptionLabel::OptionLabel(const QString& caption, QWidget* parent) : ModeLabel(caption, parent) {
  QPalette colours = palette();
  colours.setColor(QPalette::Window, kOnColour);
  setPalette(colours);
  setContentsMargins(2, 0, 2, 0);
  adjustSize();
}

void OptionLabel::ShowMark(bool on) {
  SetMarked(on);
  // Fills the background with the orange Window colour when the pointer is over the label.
  if (underMouse()) setAutoFillBackground(true);
}

void OptionLabel::mousePressEvent(QMouseEvent* event) {
  // Presses of every button are accepted, so none reaches the parent.
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  pressed_ = true;
  SetMarked(!IsMarked());
}

void OptionLabel::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // A release without a left press on this label is ignored.
  if (!pressed_ || event->button() != Qt::LeftButton) return;
  pressed_ = false;
  if (rect().contains(event->position().toPoint())) {
    emit Clicked(IsMarked());
  } else {
    SetMarked(!IsMarked());
  }
}

}  // namespace versetta
