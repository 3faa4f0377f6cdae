/*
 * Records which hidden words were looked at as a set of word starts fed by Saw, one pending rest
 * begun by RestOn, and a flag for the quick reveal. EndRest turns a rest into a look only once
 * kRestMs has passed, and Take closes any rest, counts, then clears it all through Forget.
 */
#include "practice/peek_watch.h"

#include <chrono>
#include <utility>

namespace versetta {

// The default clock counts steady milliseconds, so changes to the wall clock cannot shorten or
// lengthen a rest; SetClock replaces it.
PeekWatch::PeekWatch(HiddenIn hidden_in)
    : hidden_in_(std::move(hidden_in)), clock_([] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
      }) {}

void PeekWatch::Forget() {
  words_.clear();
  all_ = false;
  rest_.reset();
}

void PeekWatch::Saw(std::size_t begin, std::size_t end) {
  // A set, so a word clicked twice or rested on again counts once.
  for (const std::size_t word : hidden_in_(begin, end)) words_.insert(word);
}

void PeekWatch::RestOn(std::size_t begin, std::size_t end) {
  // The same box reported again keeps its start time; otherwise each pointer move would restart
  // the rest and it would never reach kRestMs.
  if (rest_ && rest_->begin == begin && rest_->end == end) return;
  EndRest();
  rest_ = Rest{begin, end, clock_()};
}

void PeekWatch::EndRest() {
  if (!rest_) return;
  const Rest rest = *rest_;
  rest_.reset();
  // E.g. a rest begun at 1000 ms and ended at 1399 counts nothing; ended at 1400 it counts.
  if (clock_() - rest.since >= kRestMs) Saw(rest.begin, rest.end);
}

std::size_t PeekWatch::Take() {
  EndRest();
  // Counted only now: most quick reveals are not followed by a check.
  const std::size_t looked =
      all_ ? hidden_in_(0, static_cast<std::size_t>(-1)).size() : words_.size();
  Forget();
  return looked;
}

}  // namespace versetta
