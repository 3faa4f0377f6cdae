/*
 * Wraps the steady clock, which never moves backward, as a function giving whole milliseconds.
 */
#include "rehearsal/rehearsal_clock.h"

#include <chrono>

namespace versetta {

MillisecondClock SteadyMillisecondClock() {
  return [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
}

}  // namespace versetta
