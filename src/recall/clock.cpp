/*
 * Supplies the system clock as whole Unix seconds read through std::time.
 */
#include "recall/clock.h"

#include <ctime>

namespace versetta {

Clock SystemClock() {
  return [] { return static_cast<std::int64_t>(std::time(nullptr)); };
}

}  // namespace versetta
