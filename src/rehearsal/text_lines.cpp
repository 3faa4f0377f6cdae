/*
 * Splits the viewed text into lines on demand. FindNext records each line's start and end as it
 * reaches them, and Line and Count only extend those records, so a line already found is not split
 * again.
 */
#include "rehearsal/text_lines.h"

#include <algorithm>
#include <utility>

namespace versetta {

TextLines::TextLines(std::u16string_view text, std::vector<LineVoice> voices)
    : text_(text), voices_(std::move(voices)) {}

bool TextLines::FindNext() {
  if (next_ >= text_.size()) return false;
  const auto it = std::find_if(text_.begin() + static_cast<std::ptrdiff_t>(next_), text_.end(),
                               [](char16_t unit) { return unit == u'\r' || unit == u'\n'; });
  const auto end = static_cast<std::size_t>(it - text_.begin());
  starts_.push_back(next_);
  ends_.push_back(end);
  next_ = end;
  // CR LF is skipped as one break, so "a\r\nb" gives two lines with no empty one between. A text
  // ending in a break leaves next_ at its size, so no empty line follows.
  if (next_ < text_.size()) {
    const bool crlf =
        text_[next_] == u'\r' && next_ + 1 < text_.size() && text_[next_ + 1] == u'\n';
    next_ += crlf ? 2 : 1;
  }
  return true;
}

std::optional<std::u16string_view> TextLines::Line(std::size_t index) {
  while (index >= starts_.size()) {
    if (!FindNext()) return std::nullopt;
  }
  return text_.substr(starts_[index], ends_[index] - starts_[index]);
}

LineVoice TextLines::Voice(std::size_t index) const {
  // A line with no voice given is mine.
  return index < voices_.size() ? voices_[index] : LineVoice::kMine;
}

std::size_t TextLines::Count() {
  while (FindNext()) {
  }
  return starts_.size();
}

}  // namespace versetta
