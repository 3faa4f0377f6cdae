// The lines of a text as reading aloud walks them, found as they are asked for: the
// first line of a long text is at hand without splitting the rest. CR LF, a lone CR
// and a lone LF each end a line; a final line break makes no further empty line.
// Each line carries its voice (mine unless roles say otherwise).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "rehearsal/line_voice.h"

namespace versetta {

class TextLines {
 public:
  // `text` must outlive this. `voices` holds the voice of each line from the first
  // on; a line past its end is mine.
  explicit TextLines(std::u16string_view text, std::vector<LineVoice> voices = {});
  // Not a text about to go away.
  template <class Text>
  requires std::is_same_v<Text, std::u16string>
  explicit TextLines(Text&& text, std::vector<LineVoice> voices = {}) = delete;

  // The line `index` without its line break, or nothing past the last line.
  std::optional<std::u16string_view> Line(std::size_t index);
  LineVoice Voice(std::size_t index) const;
  // The number of lines (finds them all).
  std::size_t Count();
  // The lines found so far: how far the text has been split.
  std::size_t Found() const { return starts_.size(); }

 private:
  // Finds the next line; false at the end of the text.
  bool FindNext();

  std::u16string_view text_;
  std::vector<LineVoice> voices_;
  std::vector<std::size_t> starts_;  // where each found line starts
  std::vector<std::size_t> ends_;    // where it ends, before its line break
  std::size_t next_ = 0;             // where the next line starts
};

}  // namespace versetta
