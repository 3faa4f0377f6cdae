// Time for reading aloud: gaps and spoken lengths are measured in milliseconds on a
// clock that only moves forward. The program hands in the steady clock; tests hand
// in one they move. (The checks' clock counts whole seconds of the calendar, too
// coarse for a gap.)
#pragma once

#include <cstdint>
#include <functional>

namespace versetta {

using MillisecondClock = std::function<std::int64_t()>;

// The system's steady clock.
MillisecondClock SteadyMillisecondClock();

}  // namespace versetta
