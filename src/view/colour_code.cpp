/*
 * Turns a stored colour code into a QColor: plain codes give their RGB as they are, and system
 * codes are looked up in the application palette at the time of the call.
 */
#include "view/colour_code.h"

#include <QApplication>
#include <QPalette>

#include "engine/color_code.h"

namespace versetta {

QColor ColorFromCode(std::int32_t code) {
  const DecodedColor decoded = DecodeColorCode(code);
  if (!decoded.system_index) return QColor(decoded.rgb.red, decoded.rgb.green, decoded.rgb.blue);
  const QPalette palette = QApplication::palette();
  switch (*decoded.system_index) {
    case kSystemColorWindow:
      return palette.color(QPalette::Base);
    case kSystemColorWindowText:
      return palette.color(QPalette::Text);
    // Any other system index gets the palette's window colour.
    default:
      return palette.color(QPalette::Window);
  }
}

}  // namespace versetta
