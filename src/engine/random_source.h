// RandomSource: the program's one pseudo-random generator.
//
//   RandomSource& ProgramRandom();      the program's instance, seeded once from
//                                       the clock on first use
//   source.Seed(s);                     reseed (tests, `versetta-data sheet --seed`)
//   source.Below(n);                    Random(n): a uniform integer in [0, n)
//
// The generator is std::mt19937, whose output the standard fixes, and Below()
// maps it to a range by rejection, not by std::uniform_int_distribution (whose
// mapping differs between standard libraries): a seed gives the same draws with
// every compiler and library.
#pragma once

#include <cstdint>
#include <random>

namespace versetta {

class RandomSource {
 public:
  explicit RandomSource(std::uint32_t seed = std::mt19937::default_seed) : engine_(seed) {}

  void Seed(std::uint32_t seed) { engine_.seed(seed); }

  // A uniform integer from 0 to n - 1; 0 when n is 0. Unbiased for every n.
  std::uint64_t Below(std::uint64_t n);

  // A seed taken from the clock (the program's start-up seeding).
  static std::uint32_t ClockSeed();

 private:
  std::mt19937 engine_;
};

// The program's one random source: the selection of masked words and the
// scrambling draw from it. Seeded once from the clock when first used.
RandomSource& ProgramRandom();

}  // namespace versetta
