#include "recall/hidden_words.h"

#include <string_view>

#include "engine/mask_transforms.h"
#include "engine/practice_engine.h"

namespace versetta {
namespace {

// The UTF-16 length of a piece of a token: each unit is encoded on its own, so every
// byte that is not a continuation byte starts one unit.
std::size_t Utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (const char c : utf8) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++units;
  }
  return units;
}

bool IsHidden(const PracticeEngine& engine, std::size_t word, std::size_t index_in_row,
              std::size_t beginnings_limit) {
  switch (engine.Mode()) {
    case MaskMode::ShowAll:
    case MaskMode::FirstLetter:
      return true;
    case MaskMode::Beginnings:
      return index_in_row >= beginnings_limit;
    default:
      return word < engine.Flags().size() && engine.Flags()[word];
  }
}

}  // namespace

std::vector<HiddenWord> HiddenWords(const PracticeEngine& engine) {
  std::vector<HiddenWord> hidden;
  const LineTable& rows = engine.Lines();
  const WordList& words = engine.Words();
  const std::vector<std::size_t>& starts = engine.RowStarts();
  const std::size_t beginnings_limit = BeginningsLimit(engine.GetAmount().Position());
  std::uint32_t number = 0;
  for (std::size_t row = 0; row < rows.size() && row < starts.size(); ++row) {
    std::size_t at = starts[row];
    const LineRecord& record = rows[row];
    for (std::size_t k = 0; k < record.TokenCount(); ++k) {
      const std::size_t index = record.first_word + k;
      if (index >= words.size()) break;
      const std::string_view token = words[index].token;
      ++number;
      if (IsHidden(engine, index, k, beginnings_limit)) {
        const WordSpan word = FindWord(token);
        const std::size_t begin = at + Utf16Length(token.substr(0, word.begin));
        hidden.push_back(
            {begin, begin + Utf16Length(token.substr(word.begin, word.end - word.begin)), number});
      }
      at += Utf16Length(token);
    }
  }
  return hidden;
}

}  // namespace versetta
