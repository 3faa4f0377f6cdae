// How the practice text is shown and revealed, beside the mode and amount: the
// options the display options panel switches, the keys N, W and H toggle and
// settings.dat keeps between runs.
#pragma once

#include <cstdint>

#include "settings/app_settings.h"

namespace versetta {

struct DisplayOptions {
  bool LineNumbers = true;
  bool ShowLine = false;     // reveal the whole line, not only a word
  bool ShowOnClick = false;  // reveal on click instead of hover
  bool Hints = true;
  std::int32_t BackgroundImageIndex = 1;  // -1 none, 0 "Text2", 1 "Text1"
  std::int32_t FontColor = 0;             // colour codes
  std::int32_t BackgroundColor = AppSettings::kSystemWindowColor;

  bool operator==(const DisplayOptions&) const = default;
};

}  // namespace versetta
