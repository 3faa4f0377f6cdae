// The program's one source of "now" for the checks and their schedule: Unix time in
// seconds. The builder hands the system's clock to whoever needs the time; tests hand
// in one they move.
#pragma once

#include <cstdint>
#include <functional>

namespace versetta {

using Clock = std::function<std::int64_t()>;

// The system's clock.
Clock SystemClock();

}  // namespace versetta
