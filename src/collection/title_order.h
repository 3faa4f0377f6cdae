// How two titles compare. The collection takes the comparison as a function object so
// that the program can hand it the platform's collation (collation/title_collation.h)
// while the core stays free of it; CompareTitlesPlain is the built-in stand-in.
#pragma once

#include <functional>
#include <string_view>

namespace versetta {

// Negative when `a` sorts before `b`, zero when they are equal, positive otherwise.
using TitleCompare = std::function<int(std::u16string_view a, std::u16string_view b)>;

// A locale-free order for titles: symbols before digits before letters, digits one by
// one ("10" before "2"), letters regardless of case, case only as a tie-break with
// lower case first. Characters outside ASCII come after the letters, by code unit;
// the real collation sorts them by their letters.
int CompareTitlesPlain(std::u16string_view a, std::u16string_view b);

}  // namespace versetta
