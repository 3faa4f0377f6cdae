// The plan of reading a text aloud: which line is spoken, which silent gap and which
// pause follow, cycle after cycle, as the settings say. Steps are made one at a time
// as they are asked for, so the first is at hand at once however long the text, and
// stepped repeats over thousands of lines never hold more than the next two steps.
//
//   line, then gap; 2 repeats; pause 1 s:   speak 0, gap 0, pause, speak 0, gap 0,
//                                           pause, speak 1, gap 1, ...
//   read all; stepped:                      speak 0, speak 0, speak 1, speak 0, ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>

#include "rehearsal/rehearsal_settings.h"
#include "rehearsal/text_lines.h"

namespace versetta {

enum class StepKind {
  kSpeak,  // speak the line
  kGap,    // silence the length of the line (scaled), to say it yourself
  kPause,  // silence between two cycles
};

struct RehearsalStep {
  StepKind kind = StepKind::kSpeak;
  std::size_t line = 0;  // the line spoken or gapped; for a pause, the line after it
  std::int64_t ms = 0;   // the silence's length; 0 for speech

  bool operator==(const RehearsalStep&) const = default;
};

class RehearsalPlan {
 public:
  // `lines` must outlive the plan. The settings are clamped; a start past the last
  // line starts on the last line, an end at or before the start reads to the end.
  RehearsalPlan(TextLines& lines, const RehearsalSettings& settings);

  // The next step, or nothing when the plan is done.
  std::optional<RehearsalStep> Next();
  // The line's length as the engine spoke it: later gaps of that line follow it
  // instead of the estimate from its words.
  void RecordSpokenLength(std::size_t line, std::int64_t ms);

  std::size_t StartLine() const { return begin_; }

 private:
  // What the plan does with line `index`: silent for a line with nothing to say.
  LineVoice VoiceOf(std::size_t index);
  // Finds the next run of lines to cycle through, or speaks a cue on its own; false
  // at the end of the passage.
  bool FormBlock();
  bool FormStep();
  void QueueLine(std::size_t index);
  std::int64_t GapLength(std::size_t index);

  TextLines& lines_;
  RehearsalSettings settings_;
  std::size_t begin_ = 0;
  std::size_t end_ = kToTheEnd;
  std::size_t next_ = 0;  // the first line no block has reached yet
  bool in_block_ = false;
  std::size_t block_begin_ = 0;
  std::size_t block_end_ = 0;
  std::size_t pos_ = 0;  // the next line of the current cycle
  int pass_ = 0;         // the current cycle of the block
  bool pause_owed_ = false;
  std::deque<RehearsalStep> queued_;
  std::unordered_map<std::size_t, std::int64_t> spoken_ms_;
};

}  // namespace versetta
