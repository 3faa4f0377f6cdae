// Amount and selection.
//
//   Amount                    the track bar's position within [minimum, maximum]
//   EvenStep(p)               the step table of the even pattern
//   RandomShare(n, p)         round(n x (p / 10)) in 64-bit-mantissa binary floating point
//   Select(flags, n, ...)     fills MaskFlags: the even pattern or a uniform choice
//
// RandomShare computes q = p / 10 and m = n x q each rounded to a 64-bit mantissa
// (round to nearest, ties to even), as the x87 extended format does, then rounds m
// to the nearest integer with halves to even; it is done in integer arithmetic, so
// every platform gives 95 x 0.3 -> 29, 57 x 0.5 -> 28, 25 x 0.1/0.3/0.5 -> 2/8/12.
//
// The random choice is a partial Fisher-Yates shuffle: m entries drawn uniformly
// from all n (a fixed number of transpositions would leave long lists partly unshuffled).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/mask_mode.h"
#include "engine/random_source.h"
#include "engine/text_model.h"

namespace versetta {

// The track bar's state. Setting a value outside the range stores the nearest
// bound; a range change keeps the position inside it. Each setter says whether the
// position moved.
class Amount {
 public:
  int Position() const { return position_; }
  int Minimum() const { return minimum_; }
  int Maximum() const { return maximum_; }

  bool SetPosition(int position);
  // A maximum below the minimum lowers the minimum too (and the reverse).
  bool SetMaximum(int maximum);
  bool SetMinimum(int minimum);

 private:
  bool Clamp();

  int position_ = 1;
  int minimum_ = 1;
  int maximum_ = 10;
};

// The even pattern's step for amount 1..10: 10 5 4 3 2 3 4 5 7 0.
int EvenStep(int amount);

// The number of entries the random choice flags, n entries at amount p (1..10).
std::uint64_t RandomShare(std::uint64_t n, int amount);

// The x87-style value of p / 10 and of n x that, as mantissa x 2^exponent with the
// mantissa's top bit set (zero for zero). Exposed for the tests.
struct ExtendedValue {
  std::uint64_t mantissa = 0;
  int exponent = 0;
};
ExtendedValue ExtendedDivide(std::uint64_t a, std::uint64_t b);
ExtendedValue ExtendedMultiply(std::uint64_t n, ExtendedValue q);
std::uint64_t RoundHalfEven(ExtendedValue value);

// Select: resizes `flags` to n, clears them, and unless the mode is
// Beginnings sets the even pattern (spread_evenly) or RandomShare(n, amount)
// uniformly chosen entries. `amount` is held to 1..10.
void Select(MaskFlags& flags, std::size_t n, MaskMode mode, int amount, bool spread_evenly,
            RandomSource& random);

}  // namespace versetta
