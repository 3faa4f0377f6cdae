/*
 * Runs a recall check over a fixed list of words, one word at a time. Each Type or GiveUp call
 * settles the word at current_, records its answer in answers_, counts right answers in right_ and
 * moves on. Later queries read these records, and WordsIn maps a range of the text to word
 * indexes.
 */
#include "recall/recall_check.h"

#include <algorithm>

namespace versetta {

// answers_ starts with one Pending per word and matches words_ by index.
RecallCheck::RecallCheck(std::vector<CheckWord> words)
    : words_(std::move(words)), answers_(words_.size(), CheckAnswer::Pending) {}

CheckAnswer RecallCheck::Type(char32_t key) {
  // Once every word is answered, further keys change nothing.
  if (Finished()) return CheckAnswer::Pending;
  return Answer(words_[current_].key == key);
}

CheckAnswer RecallCheck::GiveUp() {
  if (Finished()) return CheckAnswer::Pending;
  return Answer(false);
}

CheckAnswer RecallCheck::Answer(bool right) {
  const CheckAnswer answer = right ? CheckAnswer::Right : CheckAnswer::Missed;
  answers_[current_++] = answer;
  if (right) ++right_;
  return answer;
}

std::vector<CheckWord> RecallCheck::MissedWords() const {
  std::vector<CheckWord> missed;
  for (std::size_t i = 0; i < words_.size(); ++i) {
    if (answers_[i] == CheckAnswer::Missed) missed.push_back(words_[i]);
  }
  return missed;
}

// For words [0,4), [5,9) and [10,14) and the range [6,10), first stops at index 1 and last at
// index 2, giving {1,2}.
std::pair<std::size_t, std::size_t> RecallCheck::WordsIn(std::size_t begin, std::size_t end) const {
  // The words lie in reading order and never overlap, so both ends are sorted.
  const auto first = std::partition_point(words_.begin(), words_.end(),
                                          [begin](const CheckWord& w) { return w.end <= begin; });
  const auto last = std::partition_point(first, words_.end(),
                                         [end](const CheckWord& w) { return w.begin < end; });
  return {static_cast<std::size_t>(first - words_.begin()),
          static_cast<std::size_t>(last - words_.begin())};
}

}  // namespace versetta
