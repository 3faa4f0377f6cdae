#include "engine/text_model.h"

#include "storage/utf8_codec.h"

namespace versetta {
namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

bool IsSeparatorAt(std::string_view text, std::size_t i) {
  return IsSeparator(static_cast<unsigned char>(text[i]));
}

// Breaks one line (no line-break characters) at `availableWidth`.
using Emit = std::function<void(std::u16string_view)>;

void WrapLine(std::u16string_view line, const WidthFunction& measure, int availableWidth,
              const Emit& emit) {
  const std::size_t size = line.size();
  std::size_t firstWord = 0;
  while (firstWord < size && line[firstWord] == u' ') ++firstWord;
  if (availableWidth == kNoWrap || firstWord == size) {
    emit(line);
    return;
  }
  thread_local std::vector<std::size_t> starts;
  std::size_t lineStart = 0;
  long long lineWidth = 0;      // up to the end of the last word on the line
  long long pendingSpaces = 0;  // the spaces after that word
  bool hasContent = false;
  std::size_t pos = 0;
  while (pos < size) {
    // One piece: a word (the first with the line's leading spaces) and its spaces.
    const std::size_t wordStart = pos;
    std::size_t wordEnd = pos == 0 ? firstWord : pos;
    while (wordEnd < size && line[wordEnd] != u' ') ++wordEnd;
    std::size_t spacesEnd = wordEnd;
    while (spacesEnd < size && line[spacesEnd] == u' ') ++spacesEnd;
    const long long wordWidth = measure(line.substr(wordStart, wordEnd - wordStart));
    if (hasContent && lineWidth + pendingSpaces + wordWidth > availableWidth) {
      emit(line.substr(lineStart, wordStart - lineStart));
      lineStart = wordStart;
      lineWidth = 0;
      hasContent = false;
    }
    if (!hasContent && wordWidth > availableWidth) {
      // Too wide for any line: break between characters.
      const std::u16string_view word = line.substr(wordStart, wordEnd - wordStart);
      starts.clear();
      CharacterStarts(word, starts);
      long long width = 0;
      for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : word.size();
        const long long charWidth = measure(word.substr(starts[k], end - starts[k]));
        const std::size_t at = wordStart + starts[k];
        if (at > lineStart && width + charWidth > availableWidth) {
          emit(line.substr(lineStart, at - lineStart));
          lineStart = at;
          width = 0;
        }
        width += charWidth;
      }
      lineWidth = width;
    } else {
      lineWidth += (hasContent ? pendingSpaces : 0) + wordWidth;
    }
    hasContent = true;
    pendingSpaces = spacesEnd > wordEnd ? measure(line.substr(wordEnd, spacesEnd - wordEnd)) : 0;
    pos = spacesEnd;
  }
  emit(line.substr(lineStart));
}

}  // namespace

void CutLine(std::string_view line, std::vector<std::string>& out) {
  const std::size_t size = line.size();
  std::size_t pos = 0;
  while (pos < size && IsSeparatorAt(line, pos)) ++pos;  // leading separators
  bool first = true;
  while (pos < size) {
    const std::size_t start = first ? 0 : pos;
    while (pos < size && !IsSeparatorAt(line, pos)) ++pos;
    while (pos < size && IsSeparatorAt(line, pos)) ++pos;
    out.emplace_back(line.substr(start, pos - start));
    first = false;
  }
}

WordSpan FindWord(std::string_view token) {
  WordSpan span;
  while (span.begin < token.size() && IsSeparatorAt(token, span.begin)) ++span.begin;
  span.end = span.begin;
  while (span.end < token.size() && !IsSeparatorAt(token, span.end)) ++span.end;
  return span;
}

WordList BuildWordList(const std::vector<std::string>& lines) {
  WordList list;
  std::vector<std::string> tokens;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    tokens.clear();
    CutLine(lines[i], tokens);
    for (auto& token : tokens) list.push_back({WordEntry::Kind::Token, std::move(token)});
    if (i + 1 < lines.size()) list.push_back(WordEntry::LineBreak());
  }
  return list;
}

void WrapTextInto(std::u16string_view text, const WidthFunction& measure, int availableWidth,
                  const Emit& emit) {
  emit(text.substr(0, 0));  // the view's text starts with CR LF
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
    WrapLine(text.substr(start, end - start), measure, availableWidth, emit);
    if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() &&
        text[end + 1] == u'\n') {
      ++end;
    }
    start = end + 1;
  }
}

std::vector<std::u16string> WrapText(std::u16string_view text, const WidthFunction& measure,
                                     int availableWidth) {
  std::vector<std::u16string> lines;
  WrapTextInto(text, measure, availableWidth,
               [&lines](std::u16string_view line) { lines.emplace_back(line); });
  return lines;
}

void AppendUtf16(std::u16string& out, std::string_view bytes) {
  const auto continuation = [&bytes](std::size_t at) {
    return at < bytes.size() && (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80;
  };
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      i += 1;
    } else if (lead >= 0xC0 && lead < 0xE0 && continuation(i + 1)) {
      out.push_back(static_cast<char16_t>(((lead & 0x1F) << 6) | (bytes[i + 1] & 0x3F)));
      i += 2;
    } else if (lead >= 0xE0 && lead < 0xF0 && continuation(i + 1) && continuation(i + 2)) {
      out.push_back(static_cast<char16_t>(((lead & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) |
                                          (bytes[i + 2] & 0x3F)));
      i += 3;
    } else {
      // Anything the engine's own encoding does not make: the codec decides.
      out += Utf8Codec::Decode(bytes.substr(i));
      return;
    }
  }
}

void AppendUtf8(std::string& out, std::u16string_view text) {
  for (const char16_t unit : text) {
    if (unit < 0x80) {
      out.push_back(static_cast<char>(unit));
    } else if (unit < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
      out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
      out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    }
  }
}

void CharacterStarts(std::u16string_view text, std::vector<std::size_t>& starts) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    starts.push_back(i);
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ++i;
  }
}

}  // namespace versetta
