#include "engine/practice_engine.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/cover_mark.h"
#include "engine/mask_transforms.h"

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

void PracticeEngine::SetText(std::u16string text, std::optional<TextScan> scan) {
  source_text_ = std::make_shared<const std::u16string>(std::move(text));
  scan_ = std::move(scan);
}

void PracticeEngine::Rewrap(WidthFunction measure, int available_width) {
  if (measure) measure_ = std::move(measure);
  // Each line is kept as its place in the text, with the number of tokens the scan
  // counted.
  lines_.clear();
  places_.clear();
  // The scan handed over with the text serves one wrap; later ones read the text's
  // lines again rather than keep a record per line twice.
  const std::u16string& source = *source_text_;
  const TextScan scan = scan_ ? std::move(*scan_) : ScanText(source);
  scan_.reset();
  lines_.reserve(scan.lines.size() + 1);
  std::size_t entries = 0;
  const char16_t* const text = source.data();
  WrapScanned(source, scan, measure_, available_width,
              [this, &entries, text](std::u16string_view line, std::size_t tokens) {
                if (!lines_.empty()) ++entries;  // the line break before this line
                LineRecord& record = lines_.emplace_back();
                record.start = static_cast<std::size_t>(line.data() - text);
                record.length = line.size();
                record.first_word = entries;
                record.token_count = tokens;
                entries += tokens;
                // A line of a script without spaces keeps the word breaker's tokens:
                // a render then cuts it as quickly as a line cut at spaces.
                record.right_to_left = StartsRightToLeft(line);
                if (tokens > 0 && NeedsWordBreaker(line)) {
                  record.first_place = places_.size();
                  BreakLine(line, places_);
                }
              });
  word_count_ = entries;
  rendered_ = false;
}

RenderResult PracticeEngine::Render(bool reselect) {
  RenderResult result;
  const Amount before = amount_;
  const MaskMode mode = mode_;
  rendered_mode_ = mode;

  // The flags kept by index, the early range fit, the selection.
  flags_.resize(word_count_, false);
  if (mode != MaskMode::Beginnings) amount_.SetMaximum(10);
  if (reselect) {
    Select(flags_, word_count_, mode, amount_.Position(), spread_evenly_, *random_);
  }

  // The range fit comes before the rows: it needs only the token counts of the lines.
  amount_.SetMinimum(1);
  if (mode != MaskMode::Beginnings) {
    amount_.SetMaximum(10);
  } else {
    std::size_t longest = 1;
    for (const LineRecord& record : lines_) longest = std::max(longest, record.token_count);
    const auto most = static_cast<std::size_t>(std::numeric_limits<int>::max());
    amount_.SetMaximum(static_cast<int>(std::min(longest, most)));
  }

  ViewRows& rows = result.lines;
  rows = std::move(spare_lines_);
  spare_lines_ = ViewRows();
  std::size_t beginnings_masked = 0;
  if (mode == MaskMode::ShowAll) {
    PlaceLines(rows, true);  // every line as it stands, a line without a word empty
  } else {
    beginnings_masked = WriteRows(rows, mode);
  }
  rendered_ = true;

  // The word count.
  result.total = word_count_;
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

std::size_t PracticeEngine::WriteRows(ViewRows& rows, MaskMode mode) {
  // One row per line, written straight into the rows' one buffer (the memory of an
  // earlier render's rows, so a render of a long text allocates next to nothing).
  // Each line is cut into tokens in one pass; a token the mode shows as it stands is
  // not copied on its own but with the run of such tokens it belongs to, so most rows
  // take a handful of copies.
  const FirstLetterSwitches switches = SwitchesFor(mode);
  const bool first_letter_mode = IsFirstLetterMode(mode);
  const bool whole_words = mode == MaskMode::ScrambleWords;
  const bool scramble_mode = whole_words || mode == MaskMode::ScrambleInside;
  const std::size_t beginnings_limit = BeginningsLimit(amount_.Position());
  std::size_t beginnings_masked = 0;
  rows.clear();
  // The rows hold the text less its line breaks, and two cover marks per covered word.
  rows.Reserve(source_text_->size() + (mode == MaskMode::CoverText ? 2 * FlaggedCount() : 0),
               lines_.size());
  std::u16string& out = rows.Buffer();
  for (std::size_t row = 0; row < lines_.size(); ++row) {
    const LineRecord& record = lines_[row];
    if (record.right_to_left) rows.SetRightToLeft(row);
    if (record.token_count == 0) {  // a line without a word shows empty
      rows.EndRow();
      continue;
    }
    const std::u16string_view line = SourceLine(row);
    // A line none of whose tokens this mode changes is copied as it stands, without
    // being cut into tokens: most lines in the modes that change only the flagged
    // words. The scramble draws only for flagged tokens, so the draws stay the same.
    const bool unchanged =
        (mode == MaskMode::Beginnings && record.token_count <= beginnings_limit) ||
        ((mode == MaskMode::CoverText || scramble_mode) &&
         !AnyFlagged(record.first_word, record.token_count));
    if (unchanged) {
      out.append(line);
      rows.EndRow();
      continue;
    }
    std::size_t entry = record.first_word;
    std::size_t copied = 0;  // the line is in `out` up to here
    // One token: [begin, pos), its word [word_begin, word_end), its index k in the line.
    const auto show = [&](std::size_t k, std::size_t begin, std::size_t word_begin,
                          std::size_t word_end, std::size_t pos) {
      const std::u16string_view token = line.substr(begin, pos - begin);
      const WordSpan word{word_begin - begin, word_end - begin};
      const bool flagged = flags_[entry++];
      // The run before this token, when the token is shown otherwise.
      const auto copy_up_to_token = [&] {
        out.append(line.substr(copied, begin - copied));
        copied = pos;
      };
      // Only this mode's form is made; the scramble draws only in the modes that show it.
      if (first_letter_mode) {
        copy_up_to_token();
        AppendFirstLetterForm(out, token, word, flagged, switches.blanks, switches.hide_first);
      } else {
        if (mode == MaskMode::CoverText) {
          if (flagged) {
            copy_up_to_token();
            AppendCoverForm(out, token, word, true);
          }
        } else if (scramble_mode) {
          if (flagged && record.first_place != kNoPlaces) {
            // A word of a spaceless script that cannot change is not scrambled at all.
            copy_up_to_token();
            if (!AppendSpacelessScrambledForm(out, token, word, whole_words, *random_)) {
              flags_[entry - 1] = false;
            }
          } else if (flagged) {
            copy_up_to_token();
            AppendScrambledForm(out, token, word, true, whole_words, *random_);
          }
        } else if (mode == MaskMode::Beginnings && k >= beginnings_limit) {
          copy_up_to_token();
          AppendFirstLetterForm(out, token, word, true, true, true);
          ++beginnings_masked;
        }
      }
    };
    if (record.first_place != kNoPlaces) {
      for (std::size_t k = 0; k < record.token_count; ++k) {
        const TokenPlace& place = places_[record.first_place + k];
        show(k, place.begin, place.word_begin, place.word_end, place.end);
      }
    } else {
      const std::size_t size = line.size();
      std::size_t begin = 0;  // the token's start
      std::size_t pos = 0;
      while (pos < size && IsSeparatorUnit(line[pos])) ++pos;
      for (std::size_t k = 0; pos < size; ++k) {
        const std::size_t word_begin = pos;
        while (pos < size && !IsSeparatorUnit(line[pos])) ++pos;
        const std::size_t word_end = pos;
        while (pos < size && IsSeparatorUnit(line[pos])) ++pos;
        show(k, begin, word_begin, word_end, pos);
        begin = pos;
      }
    }
    out.append(line.substr(copied));
    rows.EndRow();
  }
  return beginnings_masked;
}

std::u16string_view PracticeEngine::SourceLine(std::size_t row) const {
  if (row >= lines_.size()) return {};
  return std::u16string_view(*source_text_).substr(lines_[row].start, lines_[row].length);
}

std::size_t PracticeEngine::RowOfEntry(std::size_t entry) const {
  // The last row whose first entry is at or before `entry`.
  const auto after = std::upper_bound(
      lines_.begin(), lines_.end(), entry,
      [](std::size_t e, const LineRecord& record) { return e < record.first_word; });
  return after == lines_.begin() ? 0 : static_cast<std::size_t>(after - lines_.begin()) - 1;
}

bool PracticeEngine::IsLineBreak(std::size_t entry) const {
  if (entry >= word_count_) return false;
  const LineRecord& record = lines_[RowOfEntry(entry)];
  return entry >= record.first_word + record.token_count;
}

std::u16string_view PracticeEngine::Token(std::size_t entry) const {
  if (entry >= word_count_) return {};
  const std::size_t row = RowOfEntry(entry);
  const std::size_t k = entry - lines_[row].first_word;
  std::u16string_view found;
  std::size_t index = 0;
  ForEachToken(SourceLine(row), [&](std::u16string_view token) {
    if (index++ == k) found = token;
  });
  return found;
}

std::vector<int> PracticeEngine::Widths(std::size_t row) const {
  std::vector<int> widths;
  if (row >= lines_.size() || !rendered_) return widths;
  // As the last render measured them: the first-letter modes' tokens as they show
  // them, every other mode's as they stand.
  const CachedWidths measure(measure_);
  const FirstLetterSwitches switches = SwitchesFor(rendered_mode_);
  const bool first_letter_mode = IsFirstLetterMode(rendered_mode_);
  std::size_t entry = lines_[row].first_word;
  std::u16string shown;
  ForEachToken(SourceLine(row), [&](std::u16string_view token) {
    const bool flagged = entry < flags_.size() && flags_[entry];
    ++entry;
    if (first_letter_mode) {
      shown.clear();
      AppendFirstLetterForm(shown, token, FindWord(token), flagged, switches.blanks,
                            switches.hide_first);
      widths.push_back(measure(shown));
    } else {
      widths.push_back(measure(token));
    }
  });
  return widths;
}

std::vector<std::size_t> PracticeEngine::ShownEnds(std::size_t row) const {
  std::vector<std::size_t> ends;
  if (row >= lines_.size() || !rendered_) return ends;
  const FirstLetterSwitches switches = SwitchesFor(rendered_mode_);
  const std::size_t beginnings_limit = BeginningsLimit(amount_.Position());
  std::size_t entry = lines_[row].first_word;
  std::size_t end = 0;
  std::u16string shown;
  ForEachToken(SourceLine(row), [&](std::u16string_view token) {
    const bool flagged = entry < flags_.size() && flags_[entry];
    const std::size_t k = entry++ - lines_[row].first_word;
    std::size_t length = token.size();
    shown.clear();
    if (IsFirstLetterMode(rendered_mode_)) {
      AppendFirstLetterForm(shown, token, FindWord(token), flagged, switches.blanks,
                            switches.hide_first);
      length = shown.size();
    } else if (rendered_mode_ == MaskMode::Beginnings && k >= beginnings_limit) {
      AppendFirstLetterForm(shown, token, FindWord(token), true, true, true);
      length = shown.size();
    } else if (rendered_mode_ == MaskMode::CoverText && flagged) {
      length += 2;  // the two cover marks
    }
    end += length;
    ends.push_back(end);
  });
  return ends;
}

WordHit PracticeEngine::TokenHit(std::size_t row, std::size_t j, bool whole_line) const {
  WordHit hit;
  if (row >= lines_.size() || j >= lines_[row].token_count) return hit;
  hit.found = true;
  if (whole_line) {
    hit.text = std::u16string(SourceLine(row));
    return hit;
  }
  // The token as the source has it, less any formatting codes the text holds.
  for (const char16_t c : Token(lines_[row].first_word + j)) {
    if (!IsFormatCode(c)) hit.text.push_back(c);
  }
  if (j > 0 && !IsFirstLetterMode(rendered_mode_)) {
    const WordSpan span = FindWord(hit.text);
    hit.text = hit.text.substr(span.begin, span.end - span.begin);
  }
  return hit;
}

WordHit PracticeEngine::WordAt(std::size_t row, int x, bool whole_line) const {
  WordHit hit;
  if (whole_line) x = 0;
  const std::vector<int> widths = Widths(row);
  long long total = 0;
  for (const int width : widths) total += width;
  if (x < 0 || x >= total) return hit;
  std::size_t j = 0;
  long long left = 0;
  long long sum = widths[0];
  while (sum < x && j + 1 < widths.size()) {
    left = sum;
    ++j;
    sum += widths[j];
  }
  if (whole_line) {
    hit = TokenHit(row, 0, true);
    hit.width = static_cast<int>(total);
    return hit;
  }
  hit = TokenHit(row, j, false);
  hit.left = static_cast<int>(left);
  hit.width = widths[j];
  return hit;
}

std::u16string PracticeEngine::QuickRevealLabel() const { return Caption(word_count_, 0); }

ViewRows PracticeEngine::UnmaskedLines() const {
  ViewRows rows;
  PlaceLines(rows, false);
  return rows;
}

void PracticeEngine::PlaceLines(ViewRows& rows, bool empty_wordless) const {
  rows.ShareText(source_text_);
  rows.Reserve(0, lines_.size());
  for (const LineRecord& record : lines_) {
    rows.AddPlace(record.start, empty_wordless && record.token_count == 0 ? 0 : record.length);
    if (record.right_to_left) rows.SetRightToLeft(rows.size() - 1);
  }
}

std::size_t PracticeEngine::TokenCount(std::size_t row) const {
  return row < lines_.size() ? lines_[row].token_count : 0;
}

bool PracticeEngine::AnyFlagged(std::size_t first, std::size_t count) const {
  const std::size_t end = std::min(first + count, flags_.size());
  for (std::size_t entry = first; entry < end; ++entry) {
    if (flags_[entry]) return true;
  }
  return false;
}

std::size_t PracticeEngine::FlaggedCount() const {
  return static_cast<std::size_t>(std::count(flags_.begin(), flags_.end(), true));
}

}  // namespace versetta
