// Colour codes as the settings and the colour schemes keep them: 0x00BBGGRR, or
// 0xFF0000nn for the system colour nn, resolved through the application palette.
#pragma once

#include <QColor>
#include <cstdint>

namespace versetta {

QColor ColorFromCode(std::int32_t code);

}  // namespace versetta
