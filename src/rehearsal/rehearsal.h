// Reading a text aloud: drives a speech engine and a timer through the plan, one
// step at a time, from a given line until the plan ends, Stop() is called or speech
// fails. Each spoken line's length is measured from the engine's start and end
// reports, so the gaps after it match the voice. A single word spoken as a hint is
// counted as a peek.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "rehearsal/line_voice.h"
#include "rehearsal/rehearsal_clock.h"
#include "rehearsal/rehearsal_plan.h"
#include "rehearsal/rehearsal_settings.h"
#include "rehearsal/rehearsal_timer.h"
#include "rehearsal/speech_engine.h"
#include "rehearsal/text_lines.h"

namespace versetta {

struct RehearsalEvents {
  // A step begins: the view marks step.line and scrolls to it.
  std::function<void(const RehearsalStep&)> step;
  // The plan has run out; reading has stopped.
  std::function<void()> finished;
  // Speech failed; reading has stopped. Told once per reading or hint.
  std::function<void(SpeechFailure)> failed;
  // A single word was handed to the engine as a hint.
  std::function<void()> peek;
};

class Rehearsal final : private SpeechEngine::Listener {
 public:
  // The engine and the timer must outlive this.
  Rehearsal(SpeechEngine& engine, RehearsalTimer& timer, MillisecondClock clock,
            RehearsalEvents events);
  ~Rehearsal();
  Rehearsal(const Rehearsal&) = delete;
  Rehearsal& operator=(const Rehearsal&) = delete;

  // Reads `text` (which must outlive the reading) from settings.start_line, after
  // stopping whatever was spoken. `voices` says what is done with each line.
  void Start(std::u16string_view text, std::vector<LineVoice> voices,
             const RehearsalSettings& settings);
  template <class Text>
  requires std::is_same_v<Text, std::u16string>
  void Start(Text&& text, std::vector<LineVoice> voices,
             const RehearsalSettings& settings) = delete;
  // Stops at once, wherever reading is: speech is cut off, a gap or pause ends.
  void Stop();
  bool Reading() const { return plan_ != nullptr; }
  // The step under way while reading.
  std::optional<RehearsalStep> CurrentStep() const;

  // Speaks `word` as a hint (reading stops first) and counts a peek. False, and
  // nothing spoken or counted, for a word with nothing to say.
  bool SpeakWord(std::u16string_view word);

 private:
  enum class Waiting { kNothing, kLine, kSilence, kHint };

  void SpeechStarted() override;
  void SpeechFinished() override;
  void SpeechFailed(SpeechFailure failure) override;

  // Takes steps until one must be waited for. Safe to call again from inside a
  // step (an engine or timer that answers at once): the loop takes the next step
  // instead of nesting.
  void Advance();
  void EndReading();

  SpeechEngine& engine_;
  RehearsalTimer& timer_;
  MillisecondClock clock_;
  RehearsalEvents events_;
  std::unique_ptr<TextLines> lines_;
  std::unique_ptr<RehearsalPlan> plan_;
  RehearsalStep step_;
  Waiting waiting_ = Waiting::kNothing;
  std::optional<std::int64_t> started_at_;
  std::uint64_t reading_ = 0;  // counts readings ended, so a step knows it is stale
  bool advancing_ = false;
  bool advance_again_ = false;
  bool failure_told_ = false;
};

}  // namespace versetta
