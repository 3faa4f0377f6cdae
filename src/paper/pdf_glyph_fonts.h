// The glyphs a PDF document draws, gathered face by face and embedded at its end, so
// the page looks the same on any machine, with the characters each glyph was shaped
// from, so text copied out of the document reads as it was written. A glyph that was
// given none stands for what the face's character map says.
//
// A TrueType face drawn as it is goes in as itself, cut down to the glyphs in use
// (a Type 0 font whose codes are the face's glyph indexes). Any other (CFF outlines,
// a face Qt slants or thickens because it lacks the italic or bold asked for) goes in
// as Type 3 fonts of the outlines exactly as they are drawn, 256 glyphs to a font; a
// face of colour bitmaps (emoji) as Type 3 fonts of the pictures Qt draws.
//
//   PdfGlyphFonts fonts;
//   const int face = fonts.Face(raw_font);
//   const PdfGlyphFonts::Code code = fonts.CodeOf(face, glyph);   // "/T<font>", <code>
//   if (!fonts.StandsFor(face, glyph, u"a")) { /* the text goes beside the glyph */ }
//   std::string resources = fonts.Write(file);   // "/T0 7 0 R /T1 9 0 R"
#pragma once

#include <QRawFont>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "paper/pdf_file.h"
#include "paper/truetype_subset.h"

namespace versetta {

class PdfGlyphFonts {
 public:
  struct Code {
    int font = 0;  // the resource "/T<font>"
    std::uint16_t code = 0;
    bool wide = false;  // two bytes a code, not one
    double width = 0;   // the glyph's advance in thousandths of the font's size, as written
  };

  int Face(const QRawFont& font);
  // The size to set the face's glyphs at, in the units of the face's pixels.
  double Size(int face) const { return faces_[static_cast<std::size_t>(face)].raw.pixelSize(); }
  Code CodeOf(int face, quint32 glyph);
  // Whether the code of `glyph` (given by CodeOf) stands for `text` in the document: a
  // code stands for the first text it is given, and for no other.
  bool StandsFor(int face, quint32 glyph, QStringView text);

  // Writes every font to `file`; the entries of a resource dictionary's /Font.
  std::string Write(PdfFile& file) const;

 private:
  struct FaceGlyphs {
    QRawFont raw;
    std::optional<TrueTypeFace> truetype;     // where the face goes in as itself
    std::vector<std::int32_t> slot_of_glyph;  // into codes_, -1 for a glyph not yet used
    int open_font = -1;                       // into fonts_: the font taking new glyphs
    bool pictures = false;                    // colour bitmaps, drawn as pictures
  };
  struct Font {
    int face = 0;
    std::vector<quint32> glyphs;  // by code, for a Type 3 font; in order of use for a face
  };

  // The font's dictionary; what it refers to is added to `file`.
  std::string WriteType3(PdfFile& file, const Font& font) const;
  std::string WriteTrueType(PdfFile& file, const Font& font, int index) const;
  // The map from `font`'s codes to the characters they stand for.
  std::string ToUnicodeMap(const Font& font, bool wide) const;

  std::vector<FaceGlyphs> faces_;
  std::vector<Code> codes_;
  std::vector<QString> texts_;  // by slot, as codes_: what each stands for, empty for none yet
  std::vector<Font> fonts_;
};

}  // namespace versetta
