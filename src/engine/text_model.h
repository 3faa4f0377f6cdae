// The text model: separators, tokens, the word list, the line table,
// and the re-wrap step's line breaking.
//
//   IsSeparator(byte)           SeparatorSet: 1-38, 40-47, 58-64, 91-95, 123-126
//   CutLine(line, out)          appends the line's tokens (UTF-8) to `out`
//   FindWord(token)             where the token's word (its run of word bytes) lies
//   BuildWordList(lines)        the WordList of SourceLines
//   WrapText(text, measure, w)  the display lines of a text: the view's leading empty
//                               line, then every line broken greedily at spaces
//
// Strings are UTF-8 made by Utf8Codec (each UTF-16 unit encoded on its own) and
// classes are tested byte by byte, so every non-ASCII byte is a word byte.
// A WordList entry is a token or a line break, told apart by its kind: a line that
// reads "#return#" is a word like any other.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace versetta {

// Measures a UTF-16 text in pixels in the view's current font. Widths add up
// character by character (the view's font is measured without kerning), so a text
// is as wide as its characters together.
using WidthFunction = std::function<int(std::u16string_view)>;

// A width function with the widths of the ASCII characters looked up in a table:
// most tokens of most texts are ASCII, and a long text has tens of thousands.
class CachedWidths {
 public:
  explicit CachedWidths(const WidthFunction& measure);
  int operator()(std::u16string_view text) const;
  int operator()(std::string_view utf8) const;

 private:
  const WidthFunction& measure_;
  int ascii_[128];
};

// An available width meaning "do not wrap".
inline constexpr int kNoWrap = 0x7FFFFFFF;

constexpr bool IsSeparator(unsigned char byte) {
  return (byte >= 1 && byte <= 38) || (byte >= 40 && byte <= 47) || (byte >= 58 && byte <= 64) ||
         (byte >= 91 && byte <= 95) || (byte >= 123 && byte <= 126);
}

// A UTF-16 unit is a separator when its single-byte UTF-8 form is one; every unit
// of 0x80 and above encodes to word bytes only.
constexpr bool IsSeparatorUnit(char16_t unit) {
  return unit < 0x80 && IsSeparator(static_cast<unsigned char>(unit));
}

// Appends the tokens of one line (no line-break characters in it) to `out`: each a
// run of word bytes with the run of separators after it, the first also carrying
// the separators the line begins with. A line without a word byte gives nothing.
void CutLine(std::string_view line, std::vector<std::string>& out);

// The word of a token: [begin, end) of its one run of word bytes.
struct WordSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
};
WordSpan FindWord(std::string_view token);

struct WordEntry {
  enum class Kind : unsigned char { Token, LineBreak };
  Kind kind = Kind::Token;
  std::string token;  // empty for a line break

  bool IsLineBreak() const { return kind == Kind::LineBreak; }
};

// The text a line-break entry stands for ("#return#"); for display only,
// never compared.
inline constexpr std::string_view kLineBreakText = "#return#";

using WordList = std::vector<WordEntry>;
using MaskFlags = std::vector<bool>;

// Every line's tokens, with a line-break entry after every line but the last.
WordList BuildWordList(const std::vector<std::string>& lines);
// The same into `list`, whose entries and strings are reused: a render rebuilds
// the list of a long text without allocating.
void BuildWordListInto(const std::vector<std::string>& lines, WordList& list);

// Builds a WordList line by line, as BuildWordList does, over the entries of an
// earlier list: the re-wrap cuts each line into tokens while it is in the cache.
class WordListWriter {
 public:
  explicit WordListWriter(WordList& list) : list_(list) {}
  // Adds a line-break entry (from the second line on), then the line's tokens.
  void AddLine(std::string_view line);
  // Drops the entries of the earlier list that were not written over.
  void Finish() { list_.resize(count_); }

 private:
  WordEntry& Next();

  WordList& list_;
  std::size_t count_ = 0;
  bool first_line_ = true;
};

// One LineTable record: the widths of the tokens of one view line, as the mode of
// the last render shows them, and where the line's tokens start in the WordList.
// The masked forms are not kept: a render makes each token's form, measures it and
// adds it to the line's text, so a long text holds each token once.
struct LineRecord {
  std::vector<int> widths;     // pixels, as the mode shows the token
  std::size_t first_word = 0;  // WordList index of the line's first token

  std::size_t TokenCount() const { return widths.size(); }
};
using LineTable = std::vector<LineRecord>;

// The re-wrap step's lines: the view's text is CR LF followed by `text`, so the
// first line is always empty. CR LF, a lone CR and a lone LF each end a line; a
// final line break makes no further empty line. Each line wider than
// `available_width` (kNoWrap: never) is broken greedily at spaces: spaces at a break
// stay at the end of the line and do not count against the width; a word wider
// than the line is broken between characters (a surrogate pair is one character),
// at least one character per line. Leading spaces count with the first word.
// Widths are summed from measures of single words, runs of spaces and characters,
// so the cost is linear in the text's length.
std::vector<std::u16string> WrapText(std::u16string_view text, const WidthFunction& measure,
                                     int available_width);
// The same lines as views into `text` (the first, empty one included), each handed
// to `emit` as soon as it is found.
void WrapTextInto(std::u16string_view text, const WidthFunction& measure, int available_width,
                  const std::function<void(std::u16string_view)>& emit);

// The characters of a UTF-16 text: a high surrogate followed by a low one is one
// character, every other unit (a lone surrogate included) is one. Appends the
// offset of each character's first unit to `starts`.
void CharacterStarts(std::u16string_view text, std::vector<std::size_t>& starts);

}  // namespace versetta
