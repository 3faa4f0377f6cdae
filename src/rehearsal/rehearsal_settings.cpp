/*
 * Brings stored or user-supplied settings within bounds field by field; start and end lines are
 * left to the plan.
 */
#include "rehearsal/rehearsal_settings.h"

#include <algorithm>
#include <cmath>

namespace versetta {

RehearsalSettings ClampRehearsalSettings(RehearsalSettings settings) {
  switch (settings.order) {
    case RehearsalOrder::kReadAll:
    case RehearsalOrder::kLineThenGap:
    case RehearsalOrder::kGapThenLine:
      break;
    // Any value outside the three known orders falls back to reading all.
    default:
      settings.order = RehearsalOrder::kReadAll;
  }
  settings.gap_percent = std::clamp(settings.gap_percent, kMinGapPercent, kMaxGapPercent);
  settings.repeats = std::clamp(settings.repeats, kMinRepeats, kMaxRepeats);
  settings.cycle_pause_ms = std::clamp<std::int64_t>(settings.cycle_pause_ms, 0, kMaxCyclePauseMs);
  // std::clamp cannot order NaN, so NaN is first mapped to 0, the voice's own rate.
  settings.rate = std::isnan(settings.rate)
                      ? 0.0
                      : std::clamp(settings.rate, kMinSpeakingRate, kMaxSpeakingRate);
  return settings;
}

}  // namespace versetta
