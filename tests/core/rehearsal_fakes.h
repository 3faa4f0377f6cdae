// A moved clock with what falls due on it, a timer on that clock, and a speech engine
// that "speaks" each text for 100 ms per UTF-16 unit of it: reading aloud runs in the
// tests as it would in the program, without sound and without waiting.
#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rehearsal/rehearsal_clock.h"
#include "rehearsal/rehearsal_timer.h"
#include "rehearsal/speech_engine.h"

namespace versetta::test {

class Timeline {
 public:
  MillisecondClock Clock() {
    return [this] { return now_; };
  }
  std::int64_t Now() const { return now_; }

  // Calls `due` at `at`; events due at one moment run in the order they were added.
  int Schedule(std::int64_t at, std::function<void()> due) {
    const int id = next_id_++;
    due_.emplace(std::pair{at, id}, std::move(due));
    return id;
  }
  void Cancel(int id) {
    std::erase_if(due_, [id](const auto& entry) { return entry.first.second == id; });
  }
  // Moves the clock to the next event and runs it; false when nothing is due.
  bool RunNext() {
    if (due_.empty()) return false;
    auto first = due_.begin();
    now_ = first->first.first;
    auto due = std::move(first->second);
    due_.erase(first);
    due();
    return true;
  }
  // Runs every event, those added on the way too; at most `limit` of them.
  int RunAll(int limit = 1'000'000) {
    int ran = 0;
    while (ran < limit && RunNext()) ++ran;
    return ran;
  }
  bool Idle() const { return due_.empty(); }

 private:
  std::int64_t now_ = 0;
  int next_id_ = 0;
  std::map<std::pair<std::int64_t, int>, std::function<void()>> due_;
};

class FakeTimer : public RehearsalTimer {
 public:
  explicit FakeTimer(Timeline& timeline) : timeline_(timeline) {}
  void Start(std::int64_t milliseconds, std::function<void()> fire) override {
    Cancel();
    id_ = timeline_.Schedule(timeline_.Now() + milliseconds, [this, fire = std::move(fire)] {
      id_.reset();
      fire();
    });
  }
  void Cancel() override {
    if (id_) timeline_.Cancel(*id_);
    id_.reset();
  }

 private:
  Timeline& timeline_;
  std::optional<int> id_;
};

class FakeSpeechEngine : public SpeechEngine {
 public:
  explicit FakeSpeechEngine(Timeline& timeline) : timeline_(timeline) {}

  static constexpr std::int64_t kMsPerUnit = 100;

  // What was handed over, in order.
  std::vector<std::u16string> said;
  int stops = 0;
  double rate = 0.0;
  // Reports a start (without one a line's length cannot be measured).
  bool reports_start = true;
  // Answers inside Say: started and finished before it returns.
  bool answers_at_once = false;
  // Fails instead of speaking the said line with this index (0-based).
  std::optional<std::size_t> fail_at_say;
  SpeechFailure failure = SpeechFailure::kEngineDied;
  // How many failures that one fault reports (a dying engine may report more than one).
  int failure_reports = 1;

  void SetListener(Listener* listener) override { listener_ = listener; }
  void Say(std::u16string_view text) override {
    said.emplace_back(text);
    const std::int64_t length = kMsPerUnit * static_cast<std::int64_t>(text.size());
    if (fail_at_say && *fail_at_say == said.size() - 1) {
      // Reported whether or not the line is stopped: the engine is gone.
      for (int i = 0; i < failure_reports; ++i) {
        timeline_.Schedule(timeline_.Now() + length / 2,
                           [this] { listener_->SpeechFailed(failure); });
      }
      return;
    }
    if (answers_at_once) {
      if (reports_start) listener_->SpeechStarted();
      listener_->SpeechFinished();
      return;
    }
    if (reports_start) {
      ids_.push_back(timeline_.Schedule(timeline_.Now(), [this] { listener_->SpeechStarted(); }));
    }
    ids_.push_back(timeline_.Schedule(timeline_.Now() + length, [this] {
      ids_.clear();
      listener_->SpeechFinished();
    }));
  }
  void Stop() override {
    ++stops;
    for (const int id : ids_) timeline_.Cancel(id);
    ids_.clear();
  }
  // The engine dies while nothing is being said.
  void Die() { listener_->SpeechFailed(SpeechFailure::kEngineDied); }

  std::vector<SpeechVoice> Voices() const override { return {{"fake", "en"}}; }
  void SetVoice(const SpeechVoice&) override {}
  void SetRate(double new_rate) override { rate = new_rate; }

 private:
  Timeline& timeline_;
  Listener* listener_ = nullptr;
  std::vector<int> ids_;
};

}  // namespace versetta::test
