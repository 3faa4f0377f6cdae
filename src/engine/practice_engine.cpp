#include "engine/practice_engine.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/cover_mark.h"
#include "engine/mask_transforms.h"
#include "storage/utf8_codec.h"

namespace versetta {
namespace {

std::u16string Caption(std::size_t total, std::size_t masked) {
  const std::string text = std::to_string(total) + "/" + std::to_string(masked) + " ";
  return std::u16string(text.begin(), text.end());
}

// The first-letter transform's switches for a mode; the modes
// that do not show first-letter tokens still fill the list, with blanks off.
struct FirstLetterSwitches {
  bool blanks = false;
  bool hide_first = false;
};
FirstLetterSwitches SwitchesFor(MaskMode mode) {
  switch (mode) {
    case MaskMode::FirstLetterBlanks:
      return {true, false};
    case MaskMode::Blanks:
      return {true, true};
    case MaskMode::Beginnings:
      return {false, true};
    default:
      return {false, false};
  }
}

}  // namespace

int CodeUnitWidth(std::u16string_view text) {
  return static_cast<int>(
      text.size() - static_cast<std::size_t>(std::count(text.begin(), text.end(), kCoverMark16)));
}

PracticeEngine::PracticeEngine(RandomSource& random) : random_(&random), measure_(CodeUnitWidth) {}

void PracticeEngine::SetText(std::u16string text) { source_text_ = std::move(text); }

void PracticeEngine::Rewrap(WidthFunction measure, int available_width) {
  if (measure) measure_ = std::move(measure);
  // Each line is encoded and cut into the word list as soon as it is found, while
  // it is in the cache, into the strings of the last re-wrap where there are some
  // (a resize reuses them).
  std::size_t count = 0;
  WordListWriter words(words_);
  row_starts_.clear();
  WrapTextInto(source_text_, measure_, available_width,
               [this, &count, &words](std::u16string_view line) {
                 row_starts_.push_back(static_cast<std::size_t>(line.data() - source_text_.data()));
                 if (count == source_lines_.size()) source_lines_.emplace_back();
                 std::string& target = source_lines_[count++];
                 target.clear();
                 AppendUtf8(target, line);
                 words.AddLine(target);
               });
  source_lines_.resize(count);
  words.Finish();
  words_current_ = true;
}

RenderResult PracticeEngine::Render(bool reselect) {
  RenderResult result;
  const Amount before = amount_;
  const MaskMode mode = mode_;
  rendered_mode_ = mode;

  // The word list, the flags kept by index, the early range fit, the selection. The word list
  // follows SourceLines alone, so it is rebuilt only after a re-wrap.
  if (!words_current_) {
    BuildWordListInto(source_lines_, words_);
    words_current_ = true;
  }
  flags_.resize(words_.size(), false);
  if (mode != MaskMode::Beginnings) amount_.SetMaximum(10);
  if (reselect) {
    Select(flags_, words_.size(), mode, amount_.Position(), spread_evenly_, *random_);
  }

  // The range fit comes before the records: it needs only the token counts of the
  // lines, and each line's text is then made while its tokens are still in the cache.
  amount_.SetMinimum(1);
  if (mode != MaskMode::Beginnings) {
    amount_.SetMaximum(10);
  } else {
    std::size_t longest = 1;
    std::size_t count = 0;
    for (const WordEntry& entry : words_) {
      count = entry.IsLineBreak() ? 0 : count + 1;
      longest = std::max(longest, count);
    }
    const auto most = static_cast<std::size_t>(std::numeric_limits<int>::max());
    amount_.SetMaximum(static_cast<int>(std::min(longest, most)));
  }

  // One record per view line: the widths and where its tokens start. Each token's form in this
  // mode is made in one shared buffer, measured and added to the line's text while it is in the
  // cache; the records keep their widths' memory from the last render, so a render of a long text
  // allocates next to nothing.
  line_table_.resize(source_lines_.size());
  const FirstLetterSwitches switches = SwitchesFor(mode);
  const bool first_letter_mode = IsFirstLetterMode(mode);
  const bool whole_words = mode == MaskMode::ScrambleWords;
  const bool scramble_mode = whole_words || mode == MaskMode::ScrambleInside;
  const std::size_t beginnings_limit = BeginningsLimit(amount_.Position());
  const CachedWidths measure(measure_);
  std::string line_bytes;
  std::string shown;
  std::size_t beginnings_masked = 0;
  result.lines = std::move(spare_lines_);
  spare_lines_.clear();
  result.lines.resize(line_table_.size());
  std::size_t i = 0;
  for (std::size_t row = 0; row < line_table_.size(); ++row) {
    LineRecord& record = line_table_[row];
    record.first_word = i;
    record.widths.clear();
    line_bytes.clear();
    for (std::size_t k = 0; i < words_.size() && !words_[i].IsLineBreak(); ++i, ++k) {
      const bool flagged = flags_[i];
      const std::string_view source = words_[i].token;
      // Only this mode's form is made; the scramble draws only in the modes that show it.
      if (first_letter_mode) {
        FirstLetterTransformInto(shown, source, flagged, switches.blanks, switches.hide_first);
        record.widths.push_back(measure(shown));
        line_bytes += shown;
        continue;
      }
      record.widths.push_back(measure(source));
      if (mode == MaskMode::CoverText) {
        CoverTransformInto(shown, source, flagged);
        line_bytes += shown;
      } else if (scramble_mode) {
        ScrambleTransformInto(shown, source, flagged, whole_words, *random_);
        line_bytes += shown;
      } else if (mode == MaskMode::Beginnings && k >= beginnings_limit) {
        FirstLetterTransformInto(shown, source, true, true, true);
        line_bytes += shown;
        ++beginnings_masked;
      } else {
        line_bytes += source;
      }
    }
    ++i;  // the line break
    // The tokens are whole UTF-8 sequences, so the line converts in one piece.
    std::u16string& text = result.lines[row];
    text.clear();
    AppendUtf16(text, line_bytes);
  }

  // The word count.
  result.total = words_.size();
  switch (mode) {
    case MaskMode::ShowAll:
      result.masked = 0;
      break;
    case MaskMode::FirstLetter:
      result.masked = result.total;
      break;
    case MaskMode::Beginnings:
      result.masked = beginnings_masked;
      break;
    default:
      result.masked = FlaggedCount();
      break;
  }
  word_count_label_ = Caption(result.total, result.masked);
  result.word_count_label = word_count_label_;
  result.amount_changed = amount_.Position() != before.Position();
  result.amount_range_changed =
      amount_.Minimum() != before.Minimum() || amount_.Maximum() != before.Maximum();
  return result;
}

WordHit PracticeEngine::WordAt(std::size_t row, int x, bool whole_line) const {
  WordHit hit;
  if (whole_line) x = 0;
  if (row >= line_table_.size()) return hit;
  const LineRecord& record = line_table_[row];
  long long total = 0;
  for (const int width : record.widths) total += width;
  if (x < 0 || x >= total) return hit;
  std::size_t j = 0;
  long long left = 0;
  long long sum = record.widths.empty() ? 0 : record.widths[0];
  while (sum < x && j + 1 < record.widths.size()) {
    left = sum;
    ++j;
    sum += record.widths[j];
  }
  hit.found = true;
  if (whole_line) {
    hit.text =
        row < source_lines_.size() ? Utf8Codec::Decode(source_lines_[row]) : std::u16string();
    hit.left = 0;
    hit.width = static_cast<int>(total);
    return hit;
  }
  // The token as the source has it (a cover mark is a format code, so the covered
  // form gives the same text).
  std::string text;
  const std::size_t word = record.first_word + j;
  if (word < words_.size()) {
    for (const char c : words_[word].token) {
      if (!IsFormatCode(c)) text.push_back(c);
    }
  }
  if (j > 0 && !IsFirstLetterMode(rendered_mode_)) {
    const WordSpan span = FindWord(text);
    text = text.substr(span.begin, span.end - span.begin);
  }
  hit.text = Utf8Codec::Decode(text);
  hit.left = static_cast<int>(left);
  hit.width = record.widths[j];
  return hit;
}

std::u16string PracticeEngine::QuickRevealLabel() const { return Caption(words_.size(), 0); }

std::vector<std::u16string> PracticeEngine::UnmaskedLines() const {
  std::vector<std::u16string> lines;
  lines.reserve(source_lines_.size());
  for (const auto& line : source_lines_) lines.push_back(Utf8Codec::Decode(line));
  return lines;
}

std::size_t PracticeEngine::TokenCount(std::size_t row) const {
  return row < line_table_.size() ? line_table_[row].TokenCount() : 0;
}

std::size_t PracticeEngine::FlaggedCount() const {
  return static_cast<std::size_t>(std::count(flags_.begin(), flags_.end(), true));
}

}  // namespace versetta
