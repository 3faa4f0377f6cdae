// A TrueType face as its tables, read from a QRawFont, and cut down to the glyphs a
// document uses: the outlines of every other glyph are left out, while every glyph
// keeps its index, so the document's glyph codes are the face's own indexes.
//
//   if (auto face = TrueTypeFace::Read(raw_font)) {
//     QByteArray font_file = face->Subset({36, 72, 81});
//   }
#pragma once

#include <QByteArray>
#include <QRawFont>
#include <QRectF>
#include <functional>
#include <optional>
#include <vector>

namespace versetta {

class TrueTypeFace {
 public:
  // The face's tables, where it has TrueType outlines and tables that agree with each
  // other; nothing for other outlines (CFF), a variable face, or a damaged one.
  static std::optional<TrueTypeFace> Read(const QRawFont& font);
  // The same from the tables `table` gives by tag ("glyf"); an empty one for a table
  // the face lacks.
  static std::optional<TrueTypeFace> Read(const std::function<QByteArray(const char*)>& table);

  int UnitsPerEm() const { return units_per_em_; }
  int GlyphCount() const { return glyph_count_; }
  // In font units, y upwards.
  QRectF Box() const;
  int Ascent() const;
  int Descent() const;
  double ItalicAngle() const;
  // The box the face gives for `glyph`'s outline, in font units, y upwards; empty for
  // a glyph without one.
  QRectF GlyphBox(quint32 glyph) const;

  // A font file with the outlines of `glyphs` and of the glyphs they are built from,
  // and of glyph 0.
  QByteArray Subset(const std::vector<quint32>& glyphs) const;

 private:
  struct Table {
    const char* tag;
    QByteArray data;
  };

  // Where `glyph`'s outline lies in glyf; begin == end for none.
  std::pair<qsizetype, qsizetype> GlyphSpan(quint32 glyph) const;

  QByteArray head_, hhea_, maxp_, hmtx_, loca_, glyf_, cvt_, fpgm_, prep_, post_;
  int units_per_em_ = 0;
  int glyph_count_ = 0;
  bool long_offsets_ = false;
};

}  // namespace versetta
