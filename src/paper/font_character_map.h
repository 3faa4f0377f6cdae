// The characters a font's glyphs stand for, read from its character map (its "cmap"
// table). A map comes from whatever font the system offers, so it is read only where
// its counts fit the table and its ranges rise without overlapping: reading a sound map
// visits each character at most once, however the table is made.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <vector>

namespace versetta {

// Whether the Unicode subtable CharactersOfGlyphs reads is whole and in order (a map
// without one is sound: it gives nothing).
bool CharacterMapIsSound(const QByteArray& cmap);

// The character each of the first `glyph_count` glyphs of a font stands for, by glyph;
// 0 where none, and 0 throughout for a map that is not sound. Where several characters
// share a glyph, one kept only for older encodings (a radical, a presentation form)
// gives way to the character itself, and the lowest is taken among the rest (a space
// rather than a no-break space).
std::vector<char32_t> CharactersOfGlyphs(const QByteArray& cmap, std::size_t glyph_count);

}  // namespace versetta
