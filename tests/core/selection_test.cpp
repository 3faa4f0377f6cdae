// The amount's range rules, the step table, the random share with its
// extended-precision rounding, and Select (even pattern, uniform random choice).
#include "engine/selection.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

namespace versetta {
namespace {

TEST(Amount, HeldWithinItsRange) {
  Amount amount;
  EXPECT_EQ(amount.Position(), 1);
  EXPECT_EQ(amount.Minimum(), 1);
  EXPECT_EQ(amount.Maximum(), 10);
  EXPECT_FALSE(amount.SetPosition(0));  // Left at 1: no change
  EXPECT_TRUE(amount.SetPosition(10));
  EXPECT_FALSE(amount.SetPosition(11));  // Right at 10: no change
  EXPECT_EQ(amount.Position(), 10);
  EXPECT_TRUE(amount.SetMaximum(8));  // lowering the maximum moves the position
  EXPECT_EQ(amount.Position(), 8);
  EXPECT_FALSE(amount.SetMaximum(14));
  EXPECT_TRUE(amount.SetPosition(14));
  EXPECT_TRUE(amount.SetMaximum(10));
  EXPECT_EQ(amount.Position(), 10);
  EXPECT_TRUE(amount.SetMinimum(12));  // the maximum follows a larger minimum
  EXPECT_EQ(amount.Maximum(), 12);
  EXPECT_EQ(amount.Position(), 12);
}

TEST(EvenStep, StepTable) {
  const int expected[10] = {10, 5, 4, 3, 2, 3, 4, 5, 7, 0};
  for (int p = 1; p <= 10; ++p) EXPECT_EQ(EvenStep(p), expected[p - 1]) << p;
}

struct ShareCase {
  std::uint64_t n;
  int amount;
  std::uint64_t flagged;
};

TEST(RandomShare, RoundingCases) {
  const std::vector<ShareCase> cases = {
      {95, 3, 29},  // just above 28.5 in extended precision
      {57, 5, 28},  // exactly 28.5: to even
      {25, 1, 2},   // 2.5
      {25, 3, 8},   // 7.5
      {25, 5, 12},  // 12.5
      {0, 5, 0},   {1, 5, 0}, {3, 5, 2}, {353, 3, 106}, {353, 10, 353}, {1000000, 7, 700000},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RandomShare(c.n, c.amount), c.flagged) << c.n << " " << c.amount;
}

TEST(RandomShare, ExtendedQuotientsAreTheX87Ones) {
  // 0.3 = 0x9999999999999999A x 2^-65 rounded: the 64-bit mantissa ends in ...9A.
  const ExtendedValue q3 = ExtendedDivide(3, 10);
  EXPECT_EQ(q3.mantissa, 0x999999999999999AULL);
  EXPECT_EQ(q3.exponent, -65);
  const ExtendedValue q5 = ExtendedDivide(5, 10);
  EXPECT_EQ(q5.mantissa, 0x8000000000000000ULL);
  EXPECT_EQ(q5.exponent, -64);
  const ExtendedValue q1 = ExtendedDivide(1, 10);
  EXPECT_EQ(q1.mantissa, 0xCCCCCCCCCCCCCCCDULL);
  EXPECT_EQ(q1.exponent, -67);
  const ExtendedValue one = ExtendedDivide(10, 10);
  EXPECT_EQ(one.mantissa, 0x8000000000000000ULL);
  EXPECT_EQ(one.exponent, -63);
}

TEST(RandomShare, MatchesLongDoubleWhereItIsTheExtendedFormat) {
  if constexpr (std::numeric_limits<long double>::digits != 64) {
    GTEST_SKIP() << "long double is not the 64-bit-mantissa format here";
  } else {
    for (int p = 1; p <= 10; ++p) {
      const volatile long double ten = 10;
      const long double q = static_cast<long double>(p) / ten;
      for (std::uint64_t n = 0; n <= 200000; ++n) {
        const long double m = static_cast<long double>(n) * q;
        // Nearest integer, halves to even, from the extended product.
        long double whole = static_cast<long double>(static_cast<std::uint64_t>(m));
        const long double fraction = m - whole;
        if (fraction > 0.5L || (fraction == 0.5L && static_cast<std::uint64_t>(whole) % 2 == 1)) {
          whole += 1;
        }
        ASSERT_EQ(RandomShare(n, p), static_cast<std::uint64_t>(whole)) << n << " " << p;
      }
    }
    // Large counts, where the product needs its rounding to 64 bits.
    for (std::uint64_t n : {0xFFFFFFFFULL, 0x123456789ABCULL, 0x7FFFFFFFFFFFULL}) {
      for (int p = 1; p <= 10; ++p) {
        const long double m = static_cast<long double>(n) * (static_cast<long double>(p) / 10);
        const auto near = static_cast<std::uint64_t>(m + 0.5L);
        const std::uint64_t got = RandomShare(n, p);
        EXPECT_LE(got > near ? got - near : near - got, 1u) << n << " " << p;
      }
    }
  }
}

std::size_t Count(const MaskFlags& flags) {
  std::size_t count = 0;
  for (const bool flag : flags) count += flag ? 1 : 0;
  return count;
}

TEST(Select, EvenPatternAtFive) {
  RandomSource random(1);
  std::set<std::size_t> starts;
  for (int round = 0; round < 40; ++round) {
    MaskFlags flags;
    Select(flags, 11, MaskMode::CoverText, 5, true, random);
    ASSERT_EQ(flags.size(), 11u);
    const std::size_t first = flags[1] ? 1 : 2;
    starts.insert(first);
    for (std::size_t k = 0; k < 11; ++k) {
      EXPECT_EQ(flags[k], k >= first && (k - first) % 2 == 0) << k;
    }
  }
  EXPECT_EQ(starts, (std::set<std::size_t>{1, 2}));
}

TEST(Select, EvenPatternTable) {
  // Entries flagged out of 30, for start 0, by amount: every step-th set (p <= 5),
  // every step-th cleared (6..9), all (10).
  for (int p = 1; p <= 10; ++p) {
    for (std::uint32_t seed = 0; seed < 8; ++seed) {
      RandomSource random(seed);
      MaskFlags flags;
      Select(flags, 30, MaskMode::Blanks, p, true, random);
      const std::size_t start =
          p == 10 ? 0
                  : (p <= 5 ? (flags[EvenStep(p) - 1] ? 0 : 1) : (flags[EvenStep(p) - 1] ? 1 : 0));
      const int step = EvenStep(p);
      for (std::size_t k = 0; k < 30; ++k) {
        bool on_step = false;
        if (step > 0 && k >= start) on_step = (k - start + 1) % static_cast<std::size_t>(step) == 0;
        const bool expected = p <= 5 ? on_step : !on_step;
        EXPECT_EQ(flags[k], expected) << "p=" << p << " k=" << k << " start=" << start;
      }
    }
  }
}

TEST(Select, RandomCountsAndAmountTen) {
  RandomSource random(2);
  MaskFlags flags;
  Select(flags, 95, MaskMode::CoverText, 3, false, random);
  EXPECT_EQ(Count(flags), 29u);
  Select(flags, 57, MaskMode::ScrambleWords, 5, false, random);
  EXPECT_EQ(Count(flags), 28u);
  for (int p : {1, 3, 5}) {
    Select(flags, 25, MaskMode::FirstLetterBlanks, p, false, random);
    EXPECT_EQ(Count(flags), p == 1 ? 2u : p == 3 ? 8u : 12u);
  }
  Select(flags, 40, MaskMode::CoverText, 10, false, random);
  EXPECT_EQ(Count(flags), 40u);
  Select(flags, 40, MaskMode::CoverText, 10, true, random);
  EXPECT_EQ(Count(flags), 40u);
}

TEST(Select, BeginningsAndEmptyListsFlagNothing) {
  RandomSource random(4);
  MaskFlags flags(10, true);
  Select(flags, 10, MaskMode::Beginnings, 5, false, random);
  EXPECT_EQ(Count(flags), 0u);
  EXPECT_EQ(flags.size(), 10u);
  Select(flags, 0, MaskMode::CoverText, 5, false, random);
  EXPECT_TRUE(flags.empty());
}

TEST(Select, RandomChoiceIsUniformOverLongLists) {
  // With 100000 entries, a fixed 100000 random transpositions would leave about
  // 13% of the list untouched, all flags piling into the shuffled part. The partial
  // Fisher-Yates shuffle flags every tenth equally often.
  constexpr std::size_t n = 100000;
  RandomSource random(20240501);
  MaskFlags flags;
  Select(flags, n, MaskMode::CoverText, 1, false, random);
  ASSERT_EQ(Count(flags), 10000u);
  std::vector<int> buckets(10, 0);
  for (std::size_t k = 0; k < n; ++k) buckets[k * 10 / n] += flags[k] ? 1 : 0;
  for (int bucket : buckets) {
    EXPECT_GT(bucket, 850);  // expected 1000, standard deviation about 30
    EXPECT_LT(bucket, 1150);
  }
  // Every entry can be chosen: over many draws on a short list each is flagged
  // about equally often.
  std::vector<int> hits(7, 0);
  for (int round = 0; round < 7000; ++round) {
    Select(flags, 7, MaskMode::CoverText, 3, false, random);  // 2 of 7
    for (std::size_t k = 0; k < 7; ++k) hits[k] += flags[k] ? 1 : 0;
  }
  for (int hit : hits) {
    EXPECT_GT(hit, 1700);  // expected 2000
    EXPECT_LT(hit, 2300);
  }
}

}  // namespace
}  // namespace versetta
