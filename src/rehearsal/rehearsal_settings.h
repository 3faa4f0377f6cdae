// How a text is read aloud: the order of lines and gaps, the gap's length, repeats,
// the pause between cycles, stepped repeats, the speaking rate and where to start.
// Values from outside (a stored choice, a control) are brought within bounds by
// ClampRehearsalSettings before a plan uses them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace versetta {

enum class RehearsalOrder {
  kReadAll,      // every line in order
  kLineThenGap,  // each line, then a gap to say it yourself
  kGapThenLine,  // the gap first, then the line to hear whether you were right
};

inline constexpr int kMinGapPercent = 50;
inline constexpr int kMaxGapPercent = 200;
inline constexpr int kMinRepeats = 1;
inline constexpr int kMaxRepeats = 100;
inline constexpr std::int64_t kMaxCyclePauseMs = 60'000;
inline constexpr double kMinSpeakingRate = -1.0;
inline constexpr double kMaxSpeakingRate = 1.0;
// The end of a passage that runs to the text's last line.
inline constexpr std::size_t kToTheEnd = static_cast<std::size_t>(-1);

struct RehearsalSettings {
  RehearsalOrder order = RehearsalOrder::kReadAll;
  int gap_percent = 100;  // the gap as a share of the line's spoken length
  int repeats = 1;        // cycles of each line (of each step when stepped)
  std::int64_t cycle_pause_ms = 0;
  bool stepped = false;  // line 1; lines 1-2; lines 1-3; ...
  double rate = 0.0;     // as SpeechEngine::SetRate takes it
  std::size_t start_line = 0;
  std::size_t end_line = kToTheEnd;  // one past the passage's last line

  bool operator==(const RehearsalSettings&) const = default;
};

// The settings with every value within its bounds: an unknown order reads all, a
// rate that is no number is the voice's own. The lines are bounded by the plan,
// which knows the text.
RehearsalSettings ClampRehearsalSettings(RehearsalSettings settings);

}  // namespace versetta
