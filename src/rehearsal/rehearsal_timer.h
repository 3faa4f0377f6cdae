// A one-shot timer for the silent gaps and pauses of reading aloud: the program's
// event loop runs it, tests fire it from a moved clock.
#pragma once

#include <cstdint>
#include <functional>

namespace versetta {

class RehearsalTimer {
 public:
  virtual ~RehearsalTimer() = default;
  // Calls `fire` once, `milliseconds` from now, replacing any timer not yet fired.
  virtual void Start(std::int64_t milliseconds, std::function<void()> fire) = 0;
  // The timer not yet fired never fires.
  virtual void Cancel() = 0;
};

}  // namespace versetta
