/*
 * Turns a stored 32-bit colour code into a QColor: either a colour from the running application's
 * palette or a literal RGB value.
 */
#include "shell/colour_code.h"

#include <QApplication>
#include <QPalette>

namespace versetta {

QColor ColorFromCode(std::int32_t code) {
  const auto value = static_cast<std::uint32_t>(code);
  if ((value >> 24) == 0xFF) {
    const QPalette palette = QApplication::palette();
    switch (value & 0xFF) {
      case 5:
        return palette.color(QPalette::Base);  // the window colour behind text
      case 8:
        return palette.color(QPalette::Text);
      default:
        return palette.color(QPalette::Window);
    }
  }
  // The low byte is red, so 0x00FF8040 gives red 0x40, green 0x80, blue 0xFF.
  return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

}  // namespace versetta
