/*
 * Walks the engine's rendered lines token by token and numbers every word in reading order. For
 * each token the mode hides, it keeps the word's bounds as offsets into SourceText.
 */
#include "recall/hidden_words.h"

#include <string_view>

#include "engine/mask_transforms.h"
#include "engine/practice_engine.h"

namespace versetta {
namespace {

// Show all and FirstLetter count every word as asked, Beginnings hides the tokens of a row from
// beginnings_limit on, and any other mode reads the engine's flag for the word, where an entry
// past the flags counts as shown.
bool IsHidden(const PracticeEngine& engine, std::size_t entry, std::size_t index_in_row,
              std::size_t beginnings_limit) {
  switch (engine.Mode()) {
    case MaskMode::ShowAll:
    case MaskMode::FirstLetter:
      return true;
    case MaskMode::Beginnings:
      return index_in_row >= beginnings_limit;
    default:
      return entry < engine.Flags().size() && engine.Flags()[entry];
  }
}

}  // namespace

std::vector<HiddenWord> HiddenWords(const PracticeEngine& engine) {
  std::vector<HiddenWord> hidden;
  const char16_t* const text = engine.SourceText().data();
  const std::size_t beginnings_limit = BeginningsLimit(engine.GetAmount().Position());
  std::uint32_t number = 0;
  for (const LineRecord& record : engine.Lines()) {
    for (std::size_t k = 0; k < record.TokenCount(); ++k) {
      const std::size_t entry = record.first_word + k;
      const std::u16string_view token = engine.Token(entry);
      // Counted before the test, so a word's number stays the same whichever words the mode hides.
      ++number;
      if (!IsHidden(engine, entry, k, beginnings_limit)) continue;
      const WordSpan word = FindWord(token);
      // The token's view lies inside SourceText, so the pointer difference is its offset there.
      const auto at = static_cast<std::size_t>(token.data() - text);
      hidden.push_back({at + word.begin, at + word.end, number});
    }
  }
  return hidden;
}

}  // namespace versetta
