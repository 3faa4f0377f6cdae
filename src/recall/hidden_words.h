// The words a render hides, as places in the practised text: what a typed recall
// check asks for. A place in SourceText keeps its meaning through a re-wrap, so a
// check goes on after a resize or a font change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace versetta {

class PracticeEngine;

struct HiddenWord {
  std::size_t begin = 0;     // the word's first UTF-16 unit in SourceText
  std::size_t end = 0;       // one past its last
  std::uint32_t number = 0;  // the word's number in the text, from 1
};

// The words of the engine's last render that its mode and amount hide, in reading
// order; every word when the mode hides none ("Show all"). A word is a token's run
// of word bytes, without the separators around it.
std::vector<HiddenWord> HiddenWords(const PracticeEngine& engine);

}  // namespace versetta
