#include "engine/random_source.h"

#include <chrono>

namespace versetta {

std::uint64_t RandomSource::Below(std::uint64_t n) {
  if (n <= 1) return 0;
  if (n < (std::uint64_t{1} << 32)) {
    // The same draw and rejection in 32-bit arithmetic, whose divisions are cheaper:
    // the scrambling draws thirty numbers for every mixed word. 2^32 mod n is
    // (2^32 - n) mod n.
    const auto small = static_cast<std::uint32_t>(n);
    const std::uint32_t threshold = (0u - small) % small;
    for (;;) {
      const auto x = static_cast<std::uint32_t>(engine_());
      if (x >= threshold) return x % small;
    }
  }
  // Every 32-bit draw is a fair pick of 2^32 values.
  if (n == (std::uint64_t{1} << 32)) return engine_();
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
