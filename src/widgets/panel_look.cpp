#include "widgets/panel_look.h"

#include <QPalette>
#include <QWidget>

namespace versetta::look {

void Paint(QWidget& widget, const QColor& background, const QColor& text) {
  widget.setAutoFillBackground(true);
  QPalette colours = widget.palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    colours.setColor(group, QPalette::Window, background);
    colours.setColor(group, QPalette::Base, background);
    colours.setColor(group, QPalette::WindowText, text);
    colours.setColor(group, QPalette::Text, text);
  }
  widget.setPalette(colours);
}

QFont PixelFont(const QString& family, int pixels) {
  QFont font(family);
  if (family == QStringLiteral("Courier New")) font.setStyleHint(QFont::Monospace);
  font.setPixelSize(pixels);
  return font;
}

}  // namespace versetta::look
