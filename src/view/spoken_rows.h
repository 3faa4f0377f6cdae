// What a screen reader hears of the practice view: its rows as text, with every
// word the view hides told by what it is, never by what it says. A covered word
// (framed by cover marks, or covered by a check's mark) is "[hidden, 5 letters]",
// the word a check asks for "[hidden, 5 letters, asked]", a run of blanks
// "[blank]" and a word a check counts as missed (the span it colours)
// "[missed: word]"; the formatting codes are dropped.
//
//   SpokenRow(u"The \x03sea\x03 is", {}, false)  -> "The [hidden, 3 letters] is"
#pragma once

#include <QString>
#include <span>
#include <string_view>

#include "view/row_marks.h"

namespace versetta {

// `marks` are the row's marks, sorted and not overlapping; `blanks` says that the
// row's blanks stand for hidden letters (in the modes that write blanks).
QString SpokenRow(std::u16string_view row, std::span<const RowMark> marks, bool blanks);

// "1 letter", "5 letters": counted as a reader sees letters (a letter with its marks is one).
QString LetterCount(std::u16string_view word);

}  // namespace versetta
