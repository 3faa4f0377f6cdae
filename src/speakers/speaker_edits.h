// The merges and splits a person made by hand, kept by name key so they hold while
// the text is edited. FindSpeakers applies them over what it found on its own: a
// merged form joins the other's speaker; a split form stands alone even where the
// names would merge by themselves ("Ann." and "Anna" as two people).
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "speakers/script.h"

namespace versetta {

struct SpeakerEdits {
  std::vector<std::pair<std::u16string, std::u16string>> merges;  // form key, joins this key
  std::vector<std::u16string> splits;                             // form keys kept apart

  bool operator==(const SpeakerEdits&) const = default;
};

// Records that speaker `from` of `script` is the same person as speaker `into`.
void MergeSpeakers(SpeakerEdits& edits, const Script& script, std::size_t from, std::size_t into);
// Records that each form of speaker `speaker` stands alone again, undoing merges
// made by hand and by the finder alike.
void SplitSpeaker(SpeakerEdits& edits, const Script& script, std::size_t speaker);

}  // namespace versetta
