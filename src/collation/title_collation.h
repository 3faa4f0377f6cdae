// The title comparison the program really uses: the platform's collation (QCollator,
// backed by ICU), so that accented and non-Latin titles sort by their letters. The
// core only ever sees the TitleCompare it returns.
#pragma once

#include <QLocale>

#include "collection/title_order.h"

namespace versetta {

// Compares in the collation of `locale`, in string-sort mode: punctuation counts,
// digits compare one by one, case decides only between otherwise equal titles, lower
// case first. The C locale has no collation of its own (it would compare code
// units), so English is used in its place.
TitleCompare MakeTitleCollation(const QLocale& locale = QLocale::system());

}  // namespace versetta
