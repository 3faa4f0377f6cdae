/*
 * Produces reading steps lazily. Next drains a small queue, refills it one line at a time from the
 * current block, and forms a new block when one runs out. FormBlock picks a single line of mine or
 * queues a lone cue. FormStep picks a range from the passage's beginning to the next speech of
 * mine. Each block is cycled `repeats` times, with a pause owed between cycles. A gap's length is
 * computed when it is dequeued, using a spoken length recorded by the caller if there is one.
 */
#include "rehearsal/rehearsal_plan.h"

#include "rehearsal/spoken_length.h"

namespace versetta {

RehearsalPlan::RehearsalPlan(TextLines& lines, const RehearsalSettings& settings)
    : lines_(lines), settings_(ClampRehearsalSettings(settings)) {
  begin_ = settings_.start_line;
  // Line() gives nothing past the last line, so a start beyond the text falls back to the last
  // line, or to 0 for an empty text.
  if (!lines_.Line(begin_)) {
    const std::size_t count = lines_.Count();
    begin_ = count > 0 ? count - 1 : 0;
  }
  end_ = settings_.end_line > begin_ ? settings_.end_line : kToTheEnd;
  next_ = begin_;
}

LineVoice RehearsalPlan::VoiceOf(std::size_t index) {
  const LineVoice voice = lines_.Voice(index);
  if (voice == LineVoice::kSilent) return voice;
  const auto line = lines_.Line(index);
  return line && IsSpeakable(*line) ? voice : LineVoice::kSilent;
}

std::optional<RehearsalStep> RehearsalPlan::Next() {
  for (;;) {
    if (!queued_.empty()) {
      RehearsalStep step = queued_.front();
      queued_.pop_front();
      // A gap is measured when it comes: the line before it may just have been spoken.
      if (step.kind == StepKind::kGap && (step.ms = GapLength(step.line)) <= 0) continue;
      return step;
    }
    if (in_block_) {
      if (pos_ < block_end_) {
        QueueLine(pos_++);
        continue;
      }
      // A cycle is over, so the next queued line carries a pause first. With repeats 2, pass_ goes
      // from 0 to 1 and the block reruns; when it reaches 2, the block ends.
      pause_owed_ = true;
      if (++pass_ < settings_.repeats) {
        pos_ = block_begin_;
      } else {
        in_block_ = false;
      }
      continue;
    }
    if (!(settings_.stepped ? FormStep() : FormBlock())) return std::nullopt;
  }
}

bool RehearsalPlan::FormBlock() {
  for (std::size_t index = next_; index < end_ && lines_.Line(index); ++index) {
    const LineVoice voice = VoiceOf(index);
    if (voice == LineVoice::kSilent) continue;
    // next_ also moves past the silent lines skipped on the way, so the next block starts after
    // this line.
    next_ = index + 1;
    if (voice == LineVoice::kCue) {
      QueueLine(index);  // spoken once, before the speech it leads to
    } else {
      in_block_ = true;
      block_begin_ = pos_ = index;
      block_end_ = index + 1;
      pass_ = 0;
    }
    return true;
  }
  return false;
}

bool RehearsalPlan::FormStep() {
  // Each step reaches one speech of mine further; cues after the last one make a
  // final step of their own.
  bool cue = false;
  std::size_t index = next_;
  for (; index < end_ && lines_.Line(index); ++index) {
    const LineVoice voice = VoiceOf(index);
    if (voice == LineVoice::kMine) break;
    cue = cue || voice == LineVoice::kCue;
  }
  const bool mine = index < end_ && lines_.Line(index);
  if (!mine && !cue) return false;
  in_block_ = true;
  block_begin_ = pos_ = begin_;
  // When only cues follow the last speech of mine, the block ends at index and those cues make the
  // final step.
  block_end_ = next_ = mine ? index + 1 : index;
  pass_ = 0;
  return true;
}

void RehearsalPlan::QueueLine(std::size_t index) {
  const LineVoice voice = VoiceOf(index);
  if (voice == LineVoice::kSilent) return;
  // A pause of 0 ms is dropped, but pause_owed_ is still cleared, so the pause is not carried over
  // to a later line.
  if (pause_owed_ && settings_.cycle_pause_ms > 0) {
    queued_.push_back({StepKind::kPause, index, settings_.cycle_pause_ms});
  }
  pause_owed_ = false;
  const RehearsalStep speak{StepKind::kSpeak, index, 0};
  const RehearsalStep gap{StepKind::kGap, index, 0};
  // Cues ignore the order: they are only spoken, never gapped.
  if (voice == LineVoice::kCue || settings_.order == RehearsalOrder::kReadAll) {
    queued_.push_back(speak);
  } else if (settings_.order == RehearsalOrder::kLineThenGap) {
    queued_.push_back(speak);
    queued_.push_back(gap);
  } else {
    queued_.push_back(gap);
    queued_.push_back(speak);
  }
}

std::int64_t RehearsalPlan::GapLength(std::size_t index) {
  const auto spoken = spoken_ms_.find(index);
  const std::int64_t length =
      spoken != spoken_ms_.end()
          ? spoken->second
          : EstimateSpokenMs(lines_.Line(index).value_or(u""), settings_.rate);
  // Rounded to the nearest millisecond: 1234 ms at 150% gives (185100 + 50) / 100 = 1851.
  return (length * settings_.gap_percent + 50) / 100;
}

void RehearsalPlan::RecordSpokenLength(std::size_t line, std::int64_t ms) {
  // A negative length is ignored, leaving the estimate or an earlier measurement in place.
  if (ms >= 0) spoken_ms_[line] = ms;
}

}  // namespace versetta
