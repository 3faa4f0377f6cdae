#include "engine/random_source.h"

#include <chrono>

namespace versetta {

std::uint64_t RandomSource::Below(std::uint64_t n) {
  if (n <= 1) return 0;
  if (n <= (std::uint64_t{1} << 32)) {
    // One 32-bit draw; values below `threshold` would bias the remainder.
    const std::uint64_t range = std::uint64_t{1} << 32;
    const std::uint64_t threshold = range % n;
    for (;;) {
      const std::uint64_t x = engine_();
      if (x >= threshold) return x % n;
    }
  }
  // Two draws make a 64-bit value; reject the biased low values likewise.
  const std::uint64_t threshold = (0 - n) % n;
  for (;;) {
    const std::uint64_t x = (std::uint64_t{engine_()} << 32) | engine_();
    if (x >= threshold) return x % n;
  }
}

std::uint32_t RandomSource::ClockSeed() {
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  const auto value = static_cast<std::uint64_t>(ticks);
  return static_cast<std::uint32_t>(value ^ (value >> 32));
}

RandomSource& ProgramRandom() {
  static RandomSource source(RandomSource::ClockSeed());
  return source;
}

}  // namespace versetta
