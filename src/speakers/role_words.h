// A role: the speakers one person learns. Which lines of a script are theirs, and
// which words the practice may hide: only the words of their speeches, never a
// speaker's name, a direction or a heading, nor a word in brackets within a speech.
//
//   RoleWords mine(text, script, {hamlet});
//   mine.WordCount();                      // the words a check would ask
//   MaskFlags in_play = mine.InPlay(text, engine.Lines());  // per WordList entry
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/text_model.h"
#include "speakers/script.h"

namespace versetta {

// [begin, end) in the text, UTF-16 units.
struct TextSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool operator==(const TextSpan&) const = default;
};

class RoleWords {
 public:
  RoleWords(std::u16string_view text, const Script& script, const std::vector<std::size_t>& role);

  // Whether source line `line` of the script is a speech of the role.
  bool IsMine(std::size_t line) const { return line < mine_.size() && mine_[line]; }
  // The spoken parts of the role's speeches, in the order of the text.
  const std::vector<TextSpan>& Spans() const { return spans_; }
  // The role's words, counted as the engine cuts tokens.
  std::size_t WordCount() const { return words_; }
  // For each WordList entry of a re-wrap of the same text (its LineTable), whether it
  // is a word of the role: a token whose word starts in a spoken part. Line breaks
  // are never in play.
  MaskFlags InPlay(std::u16string_view text, const LineTable& lines) const;

 private:
  std::vector<bool> mine_;
  std::vector<TextSpan> spans_;
  std::size_t words_ = 0;
};

}  // namespace versetta
