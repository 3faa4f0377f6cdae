// The shape of one line of a script, read on its own: blank, a heading, a stage
// direction, a speaker's name with the speech after it, a name alone (the speech
// follows on the next lines), or plain text. Whether a shape really is a speaker is
// decided over the whole text (ScriptFinder); this only reads the line.
//
//   "HAMLET: To be"           kNamed, colon, name "HAMLET", speech at 8
//   "Ham. To be"              kNamed, full stop, weak (a title-case name)
//   "          JOHN (V.O.)"   kCue, name "JOHN (V.O.)"
//   "[Exit Ghost]"            kDirection        "INT. KITCHEN - NIGHT"  kHeading
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace versetta {

enum class ShapeKind {
  kBlank,
  kText,
  kDirection,      // a whole line in brackets, parentheses or italics marks; a transition
  kDirectionOpen,  // "[" opened and not closed on this line: the direction goes on
  kHeading,
  kNamed,  // a name, then the speech on the same line
  kCue,    // a name alone on its line
};

struct LineShape {
  ShapeKind kind = ShapeKind::kText;
  std::size_t name_begin = 0;    // the name as written, extensions included
  std::size_t name_end = 0;      // (offsets in the line)
  std::size_t speech_begin = 0;  // kNamed: where the speech starts in the line
  // A name that text often holds by chance (a capitalised word and a full stop at a
  // line's start, a short line of a script without case): it needs more speeches.
  bool weak = false;
  bool abbreviated = false;    // the name was written with a full stop: "Ham."
  bool colon = false;          // the name ends in a colon: "HAMLET:"
  bool parenthetical = false;  // kDirection in parentheses: a speech goes on past it
};

LineShape ShapeOfLine(std::u16string_view line);

// Whether a line, ended here, closes a direction opened with "[" on an earlier line.
bool ClosesDirection(std::u16string_view line);

// A speaker's name as a key: extensions and parentheticals, "@", "^", a final full
// stop and colon dropped, spaces collapsed, case folded. "Hamlet (aside)" and
// "HAMLET." give "hamlet".
std::u16string NameKey(std::u16string_view name);

// A name as shown: the name as written without extensions, "@", "^" or a final
// full stop.
std::u16string ShownName(std::u16string_view name);

// Whether `shorter` abbreviates `longer`: as many words, each a start of the
// other's word ("ham" and "hamlet", "lady m" and "lady macbeth").
bool Abbreviates(std::u16string_view shorter, std::u16string_view longer);

// Whether a code point is a space between words (including no-break and ideographic).
bool IsSpaceCode(char32_t code);

// Hands each spoken part of a speech line to `emit` as [begin, end) in the line, from
// `from` on: the words outside brackets and parentheses, which hold directions
// ("(aside)", "[Drinks]").
template <class Emit>
void ForEachSpokenPart(std::u16string_view line, std::size_t from, Emit&& emit) {
  int depth = 0;
  std::size_t part = from;
  for (std::size_t i = from; i < line.size(); ++i) {
    const char16_t unit = line[i];
    if (unit == u'(' || unit == u'[' || unit == 0xFF08) {
      if (depth++ == 0 && i > part) emit(part, i);
    } else if ((unit == u')' || unit == u']' || unit == 0xFF09) && depth > 0) {
      if (--depth == 0) part = i + 1;
    }
  }
  if (depth == 0 && part < line.size()) emit(part, line.size());
}

}  // namespace versetta
