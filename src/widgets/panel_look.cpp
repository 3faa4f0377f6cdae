/*
 * Applies the panels' shared colours and fonts: a palette fill for any widget, a font sized in
 * pixels, and a menu style sheet built from the header's colours.
 */
#include "widgets/panel_look.h"

#include <QMenu>
#include <QPalette>
#include <QWidget>

namespace versetta::look {

void Paint(QWidget& widget, const QColor& background, const QColor& text) {
  widget.setAutoFillBackground(true);
  QPalette colours = widget.palette();
  // All three colour groups get the colours, so they hold when the window loses focus or the
  // widget is disabled.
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
  // The style hint lets font matching fall back to another fixed-width face if Courier New is
  // absent.
  if (family == QStringLiteral("Courier New")) font.setStyleHint(QFont::Monospace);
  font.setPixelSize(pixels);
  return font;
}

void StyleMenu(QMenu& menu) {
  menu.setFont(PixelFont(QStringLiteral("Arial"), 13));
  // Silver (%2) is both the menu's text and the selected entry's face, with the bar's dark grey
  // (%4) written on it.
  menu.setStyleSheet(
      QStringLiteral("QMenu { background: %1; color: %2; border: 1px solid %3; padding: 2px; }"
                     "QMenu::item { background: transparent; padding: 4px 20px 4px 12px; }"
                     "QMenu::item:selected { background: %2; color: %4; }"
                     "QMenu::item:disabled { color: %3; }"
                     "QMenu::separator { height: 1px; background: %3; margin: 3px 6px; }")
          .arg(kPanel.name(), kSilver.name(), kGray.name(), kBar.name()));
}

}  // namespace versetta::look
