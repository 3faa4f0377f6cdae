/*
 * Amount keeps a track bar's position inside its range, and the rest turns an amount from 1 to 10
 * into flagged WordList entries. Select clears the flags and then either lays down the even
 * pattern from EvenStep or flags RandomShare(n, p) entries through a partial shuffle. RandomShare
 * gets n x p/10 from ExtendedDivide, ExtendedMultiply and RoundHalfEven, with each step rounded as
 * a 64-bit mantissa. Every draw comes from the RandomSource passed in, so a given seed fixes the
 * choice.
 */
#include "engine/selection.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

namespace versetta {

bool Amount::Clamp() {
  const int before = position_;
  // std::clamp needs minimum_ <= maximum_; SetMaximum and SetMinimum restore that order before
  // they call Clamp.
  position_ = std::clamp(position_, minimum_, maximum_);
  return position_ != before;
}

bool Amount::SetPosition(int position) {
  const int before = position_;
  position_ = position;
  Clamp();
  return position_ != before;
}

bool Amount::SetMaximum(int maximum) {
  const int before = position_;
  maximum_ = maximum;
  if (minimum_ > maximum_) minimum_ = maximum_;
  Clamp();
  return position_ != before;
}

bool Amount::SetMinimum(int minimum) {
  const int before = position_;
  minimum_ = minimum;
  if (maximum_ < minimum_) maximum_ = minimum_;
  Clamp();
  return position_ != before;
}

int EvenStep(int amount) {
  static constexpr int kSteps[10] = {10, 5, 4, 3, 2, 3, 4, 5, 7, 0};
  // Amount is clamped to 1..10 before it indexes the table, so 0 reads 10. At amount 10 the step
  // is 0, which Select's counter never reaches because it is incremented before the compare.
  return kSteps[std::clamp(amount, 1, 10) - 1];
}

ExtendedValue ExtendedDivide(std::uint64_t a, std::uint64_t b) {
  // Long division, one quotient bit at a time, until 64 significant bits and a
  // guard bit are known; the remainder is the sticky bit. Needs b < 2^63.
  if (a == 0 || b == 0) return {};
  std::uint64_t mantissa = a / b;
  std::uint64_t remainder = a % b;
  int exponent = 0;
  int bits = std::bit_width(mantissa);
  // bits counts the mantissa's significant bits and grows only from the first 1 bit on. Leading
  // zero quotient bits of a small a/b just lower the exponent, so the loop stops once 64 real bits
  // are known.
  while (bits < 64) {
    remainder <<= 1;
    const bool bit = remainder >= b;
    if (bit) remainder -= b;
    mantissa = (mantissa << 1) | (bit ? 1 : 0);
    --exponent;
    if (bits > 0 || bit) ++bits;
  }
  remainder <<= 1;
  const bool guard = remainder >= b;
  if (guard) remainder -= b;
  const bool sticky = remainder != 0;
  // Round to nearest: up when past the half, and on an exact half (guard set, sticky clear) only
  // when the mantissa is odd.
  if (guard && (sticky || (mantissa & 1))) {
    ++mantissa;
    // A wrap to zero means the value rounded up to 2^64, which is stored as 2^63 with the exponent
    // one higher.
    if (mantissa == 0) {
      mantissa = std::uint64_t{1} << 63;
      ++exponent;
    }
  }
  return {mantissa, exponent};
}

ExtendedValue ExtendedMultiply(std::uint64_t n, ExtendedValue q) {
  if (n == 0 || q.mantissa == 0) return {};
  // The exact 128-bit product from 32-bit halves.
  const std::uint64_t a0 = n & 0xFFFFFFFFu, a1 = n >> 32;
  const std::uint64_t b0 = q.mantissa & 0xFFFFFFFFu, b1 = q.mantissa >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  // Each of the three terms is below 2^32, so their sum cannot overflow 64 bits.
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  const std::uint64_t low = (middle << 32) | (p00 & 0xFFFFFFFFu);
  const std::uint64_t high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
  if (high == 0) {
    // The product fits in 64 bits and is exact; the shift only moves its top bit to bit 63.
    const int shift = 64 - std::bit_width(low);
    return {low << shift, q.exponent - shift};
  }
  // Keep the top 64 bits and round the `drop` bits below them to nearest even.
  const int drop = std::bit_width(high);
  std::uint64_t mantissa;
  std::uint64_t dropped;
  std::uint64_t half;
  // Kept apart because shifting a 64-bit value by 64 is undefined.
  if (drop == 64) {
    mantissa = high;
    dropped = low;
    half = std::uint64_t{1} << 63;
  } else {
    mantissa = (high << (64 - drop)) | (low >> drop);
    dropped = low & ((std::uint64_t{1} << drop) - 1);
    half = std::uint64_t{1} << (drop - 1);
  }
  int exponent = q.exponent + drop;
  if (dropped > half || (dropped == half && (mantissa & 1))) {
    ++mantissa;
    if (mantissa == 0) {
      mantissa = std::uint64_t{1} << 63;
      ++exponent;
    }
  }
  return {mantissa, exponent};
}

std::uint64_t RoundHalfEven(ExtendedValue value) {
  if (value.mantissa == 0) return 0;
  if (value.exponent >= 0)
    return value.exponent >= 64 ? ~std::uint64_t{0} : value.mantissa << value.exponent;
  const int shift = -value.exponent;
  if (shift > 64) return 0;  // below 2^64 x 2^-65 = 0.5
  std::uint64_t whole;
  std::uint64_t fraction;
  std::uint64_t half;
  if (shift == 64) {
    whole = 0;
    fraction = value.mantissa;
    half = std::uint64_t{1} << 63;
  } else {
    whole = value.mantissa >> shift;
    fraction = value.mantissa & ((std::uint64_t{1} << shift) - 1);
    half = std::uint64_t{1} << (shift - 1);
  }
  // Halves round to the even whole number.
  if (fraction > half || (fraction == half && (whole & 1))) ++whole;
  return whole;
}

std::uint64_t RandomShare(std::uint64_t n, int amount) {
  const auto p = static_cast<std::uint64_t>(std::clamp(amount, 1, 10));
  return RoundHalfEven(ExtendedMultiply(n, ExtendedDivide(p, 10)));
}

namespace {

// A partial Fisher-Yates shuffle: after step k the first k indexes are a uniform
// choice of k entries; the first m are flagged.
template <class Index>
void Shuffle(MaskFlags& flags, std::size_t n, std::size_t m, RandomSource& random) {
  std::vector<Index> indexes(n);
  std::iota(indexes.begin(), indexes.end(), Index{0});
  for (std::size_t k = 0; k < m; ++k) {
    // j is drawn from [k, n), so each of the m steps picks uniformly from the entries not yet
    // chosen.
    const std::size_t j = k + static_cast<std::size_t>(random.Below(n - k));
    std::swap(indexes[k], indexes[j]);
    flags[indexes[k]] = true;
  }
}

}  // namespace

void Select(MaskFlags& flags, std::size_t n, MaskMode mode, int amount, bool spread_evenly,
            RandomSource& random) {
  if (n == 0) {
    flags.clear();
    return;
  }
  flags.assign(n, false);
  if (mode == MaskMode::Beginnings) return;
  const int p = std::clamp(amount, 1, 10);
  if (spread_evenly) {
    const int step = EvenStep(p);
    // At p <= 5 every step-th entry is flagged; above 5 all entries start flagged and every
    // step-th is cleared. Example: n = 10, p = 2, step 5 and start 0 flag entries 4 and 9; start 1
    // flags only entry 5.
    if (p > 5) flags.assign(n, true);
    const std::size_t start = static_cast<std::size_t>(random.Below(2));
    int counter = 0;
    for (std::size_t k = start; k < n; ++k) {
      if (++counter == step) {
        counter = 0;
        flags[k] = p <= 5;
      }
    }
    return;
  }
  // The min keeps the count at n or below.
  const auto m = static_cast<std::size_t>(std::min<std::uint64_t>(RandomShare(n, p), n));
  if (n <= std::numeric_limits<std::uint32_t>::max()) {
    // Half the memory of full-width indexes for the text of a whole book; the same
    // draws and the same choice.
    Shuffle<std::uint32_t>(flags, n, m, random);
  } else {
    Shuffle<std::size_t>(flags, n, m, random);
  }
}

}  // namespace versetta
