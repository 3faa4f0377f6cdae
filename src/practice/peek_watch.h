// What the person looked at of the hidden words since they were last drawn. Only a
// look a person means counts: the quick reveal (Space or the eye picture) shows them
// all, a click reveals one, and the box under the pointer counts only once it has
// rested on a hidden word for kRestMs. A pointer crossing the text on its way
// somewhere counts for nothing. A check that follows a look is graded a step lower.
//
//   PeekWatch peeks([&](auto begin, auto end) { return HiddenBetween(begin, end); });
//   peeks.RestOn(word.begin, word.end);   // the box shows a word under the pointer
//   peeks.EndRest();                      // it went: counted if it stayed long enough
//   const std::size_t looked = peeks.Take();
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace versetta {

class PeekWatch {
 public:
  // Long enough to read a word or two, and well over the time a pointer on its way
  // elsewhere spends over one word.
  static constexpr std::int64_t kRestMs = 400;
  // A steady time in milliseconds.
  using MsClock = std::function<std::int64_t()>;
  // The starts (in the practised text) of the hidden words that overlap [begin, end);
  // every hidden word for [0, SIZE_MAX).
  using HiddenIn = std::function<std::vector<std::size_t>(std::size_t begin, std::size_t end)>;

  explicit PeekWatch(HiddenIn hidden_in);

  void SetClock(MsClock clock) { clock_ = std::move(clock); }
  // A new choice of hidden words: nothing of it was looked at yet.
  void Forget();
  // Every hidden word shown at once.
  void SawAll() { all_ = true; }
  // The hidden words in [begin, end) shown on purpose (a click).
  void Saw(std::size_t begin, std::size_t end);
  // The box under the pointer shows [begin, end): a rest starts there, unless it
  // already rests on the same place.
  void RestOn(std::size_t begin, std::size_t end);
  // The box went or moved on: the rest counts if it lasted kRestMs.
  void EndRest();
  // How many hidden words were looked at (a rest still going counts as it stands);
  // afterwards nothing is.
  std::size_t Take();

 private:
  struct Rest {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::int64_t since = 0;
  };

  HiddenIn hidden_in_;
  MsClock clock_;
  std::set<std::size_t> words_;  // the starts of the words looked at
  bool all_ = false;             // the quick reveal showed them all
  std::optional<Rest> rest_;
};

}  // namespace versetta
