// The program's one random source: std::mt19937, seeded, mapped without bias.
#include "engine/random_source.h"

#include <gtest/gtest.h>

#include <vector>

namespace versetta {
namespace {

TEST(RandomSource, SameSeedSameDraws) {
  RandomSource a(42);
  RandomSource b(7);
  b.Seed(42);
  for (int k = 0; k < 100; ++k) EXPECT_EQ(a.Below(1000), b.Below(1000));
}

TEST(RandomSource, DrawsAreFixedByTheStandard) {
  // Below(2^32) is the generator's raw output; mt19937's 10000th output with the
  // default seed is fixed by the C++ standard.
  RandomSource source;
  std::uint64_t value = 0;
  for (int k = 0; k < 10000; ++k) value = source.Below(std::uint64_t{1} << 32);
  EXPECT_EQ(value, 4123659995u);
}

TEST(RandomSource, StaysBelowTheBound) {
  RandomSource source(1);
  EXPECT_EQ(source.Below(0), 0u);
  EXPECT_EQ(source.Below(1), 0u);
  std::vector<int> counts(6, 0);
  for (int k = 0; k < 60000; ++k) {
    const auto value = source.Below(6);
    ASSERT_LT(value, 6u);
    ++counts[value];
  }
  for (int count : counts) {
    EXPECT_GT(count, 9500);
    EXPECT_LT(count, 10500);
  }
  const std::uint64_t big = (std::uint64_t{1} << 40) + 3;
  for (int k = 0; k < 1000; ++k) EXPECT_LT(source.Below(big), big);
}

TEST(RandomSource, TheProgramHasOneSeededFromTheClock) {
  // Not left at the default seed: its draws are not the default sequence's.
  RandomSource unseeded;
  std::vector<std::uint64_t> program_draws, default_draws;
  for (int k = 0; k < 4; ++k) {
    program_draws.push_back(ProgramRandom().Below(std::uint64_t{1} << 32));
    default_draws.push_back(unseeded.Below(std::uint64_t{1} << 32));
  }
  EXPECT_NE(program_draws, default_draws);
  // Every use reaches the same generator: reseeded through one call, the next
  // calls continue that seed's sequence.
  ProgramRandom().Seed(99);
  RandomSource expected(99);
  for (int k = 0; k < 20; ++k) EXPECT_EQ(ProgramRandom().Below(1000), expected.Below(1000));
  ProgramRandom().Seed(RandomSource::ClockSeed());
}

}  // namespace
}  // namespace versetta
