// The glyph runs Qt shapes a line of text into, each with the characters its glyphs
// were shaped from: a cluster is the glyphs and characters that only go together (a
// conjunct, a vowel drawn before its consonant, a letter with its marks, a ligature).
// Qt tells the glyphs of any stretch of characters; characters whose glyphs meet are
// one cluster.
//
//   for (const ShapedRun& run : ShapedRuns(layout, 0, layout.text().size())) {
//     canvas.DrawGlyphs(run.glyphs.rawFont(), run.glyphs.glyphIndexes(), places, colour, run.text);
//   }
#pragma once

#include <QGlyphRun>
#include <QList>
#include <QTextLayout>

#include "paper/sheet_canvas.h"

namespace versetta {

struct ShapedRun {
  QGlyphRun glyphs;
  GlyphText text;
};

// The runs of the characters from `from`, `length` of them, of `layout`'s one line.
QList<ShapedRun> ShapedRuns(const QTextLayout& layout, int from, int length);

}  // namespace versetta
