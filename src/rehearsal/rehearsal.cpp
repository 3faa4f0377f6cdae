/*
 * Drives one reading aloud at a time. Start builds the lines and a plan, then Advance pulls steps
 * from the plan, handing speech to the engine and silences to the timer, and stops to wait. The
 * engine's listener calls and the timer's callback clear waiting_ and call Advance again. This
 * repeats until the plan ends, Stop runs or speech fails. reading_ goes up each time a reading
 * ends, so a step handler that stops or restarts reading is detected afterwards.
 */
#include "rehearsal/rehearsal.h"

#include <utility>

#include "rehearsal/spoken_length.h"

namespace versetta {

Rehearsal::Rehearsal(SpeechEngine& engine, RehearsalTimer& timer, MillisecondClock clock,
                     RehearsalEvents events)
    : engine_(engine), timer_(timer), clock_(std::move(clock)), events_(std::move(events)) {
  // Cleared again in the destructor after Stop, so the engine keeps no pointer to a destroyed
  // object.
  engine_.SetListener(this);
}

Rehearsal::~Rehearsal() {
  Stop();
  engine_.SetListener(nullptr);
}

void Rehearsal::Start(std::u16string_view text, std::vector<LineVoice> voices,
                      const RehearsalSettings& settings) {
  Stop();
  const RehearsalSettings clamped = ClampRehearsalSettings(settings);
  lines_ = std::make_unique<TextLines>(text, std::move(voices));
  plan_ = std::make_unique<RehearsalPlan>(*lines_, clamped);
  failure_told_ = false;
  engine_.SetRate(clamped.rate);
  Advance();
}

void Rehearsal::Stop() {
  // waiting_ is cleared before the engine or timer is stopped, so any report they make while
  // stopping finds nothing to act on.
  const Waiting waiting = std::exchange(waiting_, Waiting::kNothing);
  if (waiting == Waiting::kLine || waiting == Waiting::kHint) engine_.Stop();
  if (waiting == Waiting::kSilence) timer_.Cancel();
  EndReading();
}

void Rehearsal::EndReading() {
  ++reading_;
  plan_.reset();
  lines_.reset();
  started_at_.reset();
}

std::optional<RehearsalStep> Rehearsal::CurrentStep() const {
  if (!plan_) return std::nullopt;
  return step_;
}

bool Rehearsal::SpeakWord(std::u16string_view word) {
  if (!IsSpeakable(word)) return false;
  Stop();
  failure_told_ = false;
  waiting_ = Waiting::kHint;
  if (events_.peek) events_.peek();
  // The peek handler may itself stop or start reading; the word is said only if the hint is still
  // what is awaited.
  if (waiting_ == Waiting::kHint) engine_.Say(word);
  return true;
}

void Rehearsal::Advance() {
  // A call from inside a step, such as an engine or timer that reports at once, only flags another
  // turn of the loop below, so the stack does not nest.
  if (advancing_) {
    advance_again_ = true;
    return;
  }
  advancing_ = true;
  do {
    advance_again_ = false;
    if (!plan_ || waiting_ != Waiting::kNothing) break;
    const auto step = plan_->Next();
    if (!step) {
      EndReading();
      if (events_.finished) events_.finished();  // which may start reading again
      // continue goes on to test advance_again_, which is set if the finished handler started a
      // new reading; this loop then takes that reading's first step.
      continue;
    }
    step_ = *step;
    const std::uint64_t reading = reading_;
    if (events_.step) events_.step(step_);
    if (reading != reading_) continue;  // stopped, or started anew, by whoever heard
    if (step_.kind == StepKind::kSpeak) {
      waiting_ = Waiting::kLine;
      // Reset so the length is measured only from this line's own start report.
      started_at_.reset();
      engine_.Say(lines_->Line(step_.line).value_or(u""));
    } else {
      waiting_ = Waiting::kSilence;
      timer_.Start(step_.ms, [this] {
        // A fire that arrives when no silence is awaited, for example after Stop, is ignored.
        if (waiting_ != Waiting::kSilence) return;
        waiting_ = Waiting::kNothing;
        Advance();
      });
    }
  } while (advance_again_);
  advancing_ = false;
}

void Rehearsal::SpeechStarted() {
  if (waiting_ == Waiting::kLine) started_at_ = clock_();
}

void Rehearsal::SpeechFinished() {
  if (waiting_ == Waiting::kHint) {
    waiting_ = Waiting::kNothing;
    return;
  }
  if (waiting_ != Waiting::kLine) return;
  waiting_ = Waiting::kNothing;
  // Without a start report nothing is recorded, and the plan keeps its estimate for this line's
  // gaps.
  if (started_at_) plan_->RecordSpokenLength(step_.line, clock_() - *started_at_);
  Advance();
}

void Rehearsal::SpeechFailed(SpeechFailure failure) {
  // A report that comes while no reading exists and nothing is awaited is ignored.
  if (waiting_ == Waiting::kNothing && !plan_) return;  // nothing of ours was speaking
  Stop();
  // failure_told_ is cleared only by Start and SpeakWord, so repeated failures within one reading
  // or hint are told once.
  if (failure_told_) return;
  failure_told_ = true;
  if (events_.failed) events_.failed(failure);
}

}  // namespace versetta
