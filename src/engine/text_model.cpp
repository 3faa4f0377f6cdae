#include "engine/text_model.h"

#include <algorithm>
#include <iterator>

#include "storage/utf8_codec.h"

namespace versetta {

CachedWidths::CachedWidths(const WidthFunction& measure) : measure_(measure) {
  std::fill(std::begin(ascii_), std::end(ascii_), -1);
}

int CachedWidths::MeasureAscii(char16_t unit) const {
  ascii_[unit] = measure_(std::u16string_view(&unit, 1));
  return ascii_[unit];
}

int CachedWidths::operator()(std::u16string_view text) const {
  int width = 0;
  for (const char16_t unit : text) {
    if (unit >= 128) return measure_(text);
    width += Ascii(unit);
  }
  return width;
}

namespace {

using Emit = std::function<void(std::u16string_view)>;

std::size_t BrokenTokenCount(std::u16string_view line) {
  std::vector<TokenPlace> places;
  BreakLine(line, places);
  return places.size();
}
using CountedEmit = std::function<void(std::u16string_view, std::size_t)>;

// Breaks one line (no line-break characters) at `available_width`, handing each
// piece to `emit` with its number of tokens. WrapTextCounted has already found that
// the line does not fit whole, or holds other than ASCII.
void WrapLine(std::u16string_view line, const CachedWidths& measure, int available_width,
              const CountedEmit& emit) {
  const std::size_t size = line.size();
  std::size_t first_word = 0;
  while (first_word < size && line[first_word] == u' ') ++first_word;
  if (first_word == size) {  // spaces only: no place to break
    emit(line, 0);
    return;
  }
  thread_local std::vector<std::size_t> starts;
  // In a line of a script written without spaces a line may also break where a word
  // starts right after the one before it.
  thread_local std::vector<std::size_t> word_starts;
  word_starts.clear();
  if (NeedsWordBreaker(line)) {
    std::vector<TokenPlace> places;
    BreakLine(line, places);
    for (const TokenPlace& place : places) {
      if (place.begin > 0 && line[place.begin - 1] != u' ') word_starts.push_back(place.begin);
    }
  }
  std::size_t next_word_start = 0;
  const long long space_width = measure(u" ");
  std::size_t line_start = 0;
  long long line_width = 0;      // up to the end of the last word on the line
  long long pending_spaces = 0;  // the spaces after that word
  bool has_content = false;
  std::size_t pos = 0;
  while (pos < size) {
    // One piece: a word (the first with the line's leading spaces) and its spaces. The
    // word's width is added up as it is walked; one with other than ASCII is measured.
    const std::size_t word_start = pos;
    std::size_t word_end = pos;
    int ascii_width = 0;
    bool other = false;
    while (next_word_start < word_starts.size() && word_starts[next_word_start] <= word_start) {
      ++next_word_start;
    }
    const std::size_t piece_limit =
        next_word_start < word_starts.size() ? word_starts[next_word_start] : size;
    for (; word_end < piece_limit && (word_end < first_word || line[word_end] != u' ');
         ++word_end) {
      const char16_t unit = line[word_end];
      if (unit < 128) {
        ascii_width += measure.Ascii(unit);
      } else {
        other = true;
      }
    }
    std::size_t spaces_end = word_end;
    while (spaces_end < size && line[spaces_end] == u' ') ++spaces_end;
    const long long word_width =
        other ? measure(line.substr(word_start, word_end - word_start)) : ascii_width;
    if (has_content && line_width + pending_spaces + word_width > available_width) {
      const std::u16string_view piece = line.substr(line_start, word_start - line_start);
      emit(piece, CountTokens(piece));
      line_start = word_start;
      line_width = 0;
      has_content = false;
    }
    if (!has_content && word_width > available_width) {
      // Too wide for any line: break between characters.
      const std::u16string_view word = line.substr(word_start, word_end - word_start);
      starts.clear();
      ClusterStarts(word, starts);
      long long width = 0;
      for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : word.size();
        const long long char_width = measure(word.substr(starts[k], end - starts[k]));
        const std::size_t at = word_start + starts[k];
        if (at > line_start && width + char_width > available_width) {
          const std::u16string_view piece = line.substr(line_start, at - line_start);
          emit(piece, CountTokens(piece));
          line_start = at;
          width = 0;
        }
        width += char_width;
      }
      line_width = width;
    } else {
      line_width += (has_content ? pending_spaces : 0) + word_width;
    }
    has_content = true;
    // Widths add up character by character, so a run of spaces is a multiple of one.
    pending_spaces = static_cast<long long>(spaces_end - word_end) * space_width;
    pos = spaces_end;
  }
  const std::u16string_view piece = line.substr(line_start);
  emit(piece, CountTokens(piece));
}

}  // namespace

void CutLine(std::u16string_view line, std::vector<std::u16string_view>& out) {
  ForEachToken(line, [&out](std::u16string_view token) { out.push_back(token); });
}

std::size_t CountTokens(std::u16string_view line) {
  // A token for every run of word units: count the word units that follow a
  // separator (or start the line). Each unit is looked at with its neighbour alone,
  // so the loop carries nothing from one unit to the next but the count.
  if (line.empty()) return 0;
  std::size_t count = IsSeparatorUnit(line[0]) ? 0 : 1;
  unsigned all_units = line[0];
  for (std::size_t i = 1; i < line.size(); ++i) {
    count += static_cast<std::size_t>(!IsSeparatorUnit(line[i])) &
             static_cast<std::size_t>(IsSeparatorUnit(line[i - 1]));
    all_units |= line[i];
  }
  // The word breaker's scripts all lie at 0x0E00 and above.
  if (all_units >= 0x0E00 && NeedsWordBreaker(line)) return BrokenTokenCount(line);
  return count;
}

WordSpan FindWord(std::u16string_view token) {
  const auto separator = [](char16_t unit) {
    return IsSeparatorUnit(unit) || IsWidePunctuation(unit);
  };
  WordSpan span;
  while (span.begin < token.size() && separator(token[span.begin])) ++span.begin;
  span.end = span.begin;
  while (span.end < token.size() && !separator(token[span.end])) ++span.end;
  return span;
}

TextScan ScanText(std::u16string_view text) {
  TextScan scan;
  scan.lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n')) + 1);
  const std::size_t size = text.size();
  std::size_t start = 0;
  while (start < size) {
    // One pass finds the line's end, counts its tokens and notes its ASCII units,
    // without a branch on its units but the line's end.
    unsigned all_units = 0;  // every unit or-ed together: at 0x80 or above, not all ASCII
    std::size_t tokens = 0;
    bool separator_before = true;
    std::size_t end = start;
    for (; end < size; ++end) {
      const char16_t unit = text[end];
      // Carriage return and line feed are the only units at or below 13 that end a line.
      if (unit <= u'\r' && (unit == u'\r' || unit == u'\n')) break;
      all_units |= unit;
      scan.ascii_used[unit & 0x7F] = true;
      const bool separator = IsSeparatorUnit(unit);
      tokens += static_cast<std::size_t>(!separator & separator_before);
      separator_before = separator;
    }
    if (all_units >= 0x0E00) {
      const std::u16string_view line = text.substr(start, end - start);
      if (NeedsWordBreaker(line)) tokens = BrokenTokenCount(line);
    }
    scan.lines.push_back({start, end - start, tokens, all_units < 0x80});
    if (end < size && text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n') ++end;
    start = end + 1;
  }
  return scan;
}

void WrapScanned(std::u16string_view text, const TextScan& scan, const WidthFunction& measure,
                 int available_width, const CountedEmit& emit) {
  emit(text.substr(0, 0), 0);  // the view's text starts with CR LF
  const CachedWidths widths(measure);
  // The widest ASCII character the text holds, measured when first needed: an ASCII
  // line no longer than the width over it fits whole without adding up its units.
  long long widest = -1;
  for (const TextLine& record : scan.lines) {
    const std::u16string_view line = text.substr(record.start, record.length);
    if (available_width == kNoWrap) {
      emit(line, record.tokens);
      continue;
    }
    if (record.ascii) {
      if (widest < 0) {
        widest = 0;
        for (char16_t unit = 0; unit < 128; ++unit) {
          if (scan.ascii_used[unit]) widest = std::max<long long>(widest, widths.Ascii(unit));
        }
      }
      bool fits = static_cast<long long>(line.size()) * widest <= available_width;
      if (!fits) {
        long long width = 0;
        for (const char16_t unit : line) width += widths.Ascii(unit);
        fits = width <= available_width;
      }
      if (fits) {
        emit(line, record.tokens);
        continue;
      }
    }
    // Too wide, or holding other than ASCII: broken piece by piece.
    WrapLine(line, widths, available_width, emit);
  }
}

void WrapTextCounted(std::u16string_view text, const WidthFunction& measure, int available_width,
                     const CountedEmit& emit) {
  WrapScanned(text, ScanText(text), measure, available_width, emit);
}

void WrapTextInto(std::u16string_view text, const WidthFunction& measure, int available_width,
                  const Emit& emit) {
  WrapTextCounted(text, measure, available_width,
                  [&emit](std::u16string_view line, std::size_t) { emit(line); });
}

std::vector<std::u16string> WrapText(std::u16string_view text, const WidthFunction& measure,
                                     int available_width) {
  std::vector<std::u16string> lines;
  WrapTextInto(text, measure, available_width,
               [&lines](std::u16string_view line) { lines.emplace_back(line); });
  return lines;
}

void CharacterStarts(std::u16string_view text, std::vector<std::size_t>& starts) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    starts.push_back(i);
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ++i;
  }
}

}  // namespace versetta
