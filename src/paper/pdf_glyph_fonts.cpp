/*
 * Turns the glyphs a document draws into embedded PDF fonts, and keeps the characters each glyph
 * stands for. Face registers a QRawFont once and decides how it goes in: a TrueType face whose
 * outlines match what Qt draws becomes one Type 0 font keyed by glyph index, and any other face
 * becomes Type 3 fonts of up to 256 glyphs each, drawn as pictures where a colour bitmap face has
 * no outline. CodeOf hands out one Code per face and glyph, stored by slot in codes_ and texts_;
 * StandsFor fills texts_, and ToUnicodeMap reads it. Write must come after the last CodeOf, since
 * each font is written from the glyphs gathered so far.
 */
#include "paper/pdf_glyph_fonts.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "paper/font_character_map.h"

namespace versetta {
namespace {

// A Type 3 font's codes are single bytes, so CodeOf opens a new font once the open one holds this
// many glyphs.
constexpr std::size_t kCodesPerFont = 256;
// Glyph space: a thousandth of the font's size, as the font matrix says.
constexpr double kUnitsPerSize = 1000;
constexpr int kBfCharsPerBlock = 100;  // the most a CMap's bfchar block may hold
// Pixels an em, for a glyph drawn as a picture.
constexpr double kPictureSize = 64;

void AppendHex(std::string& out, std::uint32_t value, int digits) {
  char buffer[12];
  // Uppercase hex, zero padded to `digits`: 0x41 with 4 digits gives "0041". A wider value keeps
  // all its digits, and twelve bytes hold any 32-bit value.
  std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
  out += buffer;
}

void AppendUtf16Hex(std::string& out, const QString& text) {
  // Each UTF-16 unit becomes four digits, so a character beyond the BMP comes out as its surrogate
  // pair, as a ToUnicode destination holds it: U+1F600 gives "D83DDE00".
  for (const QChar unit : text) AppendHex(out, unit.unicode(), 4);
}

// The glyph's outline in glyph space (y up), and the box it fills.
std::string GlyphProcedure(const QRawFont& raw, quint32 glyph, double width, QRectF& box) {
  const QPainterPath path = raw.pathForGlyph(glyph);
  // Qt paths are in pixels of the face's size with y down; k turns them into glyph space. At a
  // pixel size of 20, k is 50, and a point at (2, -14) becomes (100, 700) once y is flipped.
  const double k = kUnitsPerSize / raw.pixelSize();
  const QRectF bounds = path.boundingRect();
  // Flipping y swaps the edges, so the path's bottom becomes the box's lower y. Left, top, right
  // and bottom of `box` then read as the lower left and upper right corners that d1 takes.
  box = QRectF(QPointF(bounds.left() * k, -bounds.bottom() * k),
               QPointF(bounds.right() * k, -bounds.top() * k));
  std::string out;
  out.reserve(static_cast<std::size_t>(path.elementCount()) * 16 + 48);
  // d1: the glyph takes the colour the page sets, as text does.
  AppendPdfNumber(out, width);
  out += " 0 ";
  for (const double v : {box.left(), box.top(), box.right(), box.bottom()}) {
    AppendPdfNumber(out, v, 1);
    out += ' ';
  }
  out += "d1\n";
  // A glyph with no outline, such as a space, still gets its width and box, so it advances the
  // text without painting.
  if (path.isEmpty()) return out;
  const auto point = [&](const QPainterPath::Element& e) {
    AppendPdfNumber(out, e.x * k, 1);
    out += ' ';
    AppendPdfNumber(out, -e.y * k, 1);
    out += ' ';
  };
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element& e = path.elementAt(i);
    if (e.isMoveTo()) {
      point(e);
      out += "m\n";
    } else if (e.isLineTo()) {
      point(e);
      out += "l\n";
    } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
      point(e);
      point(path.elementAt(i + 1));
      point(path.elementAt(i + 2));
      out += "c\n";
      i += 2;
    }
  }
  out += "f\n";
  return out;
}

// Whether `font` draws `face`'s own outlines. Qt slants or thickens a face that lacks
// the italic or bold asked for; the face's outlines would then not be what the view
// shows. Told by the tallest of the first glyphs, where a slant shows most.
bool DrawsOwnOutlines(const QRawFont& font, const TrueTypeFace& face) {
  quint32 probe = 0;
  double tallest = 0;
  // Only glyphs 1 to 255 are measured, which keeps the probe short on large faces; glyph 0 is
  // .notdef.
  const int last = std::min(face.GlyphCount(), 256);
  for (int glyph = 1; glyph < last; ++glyph) {
    const QRectF box = face.GlyphBox(static_cast<quint32>(glyph));
    if (box.height() > tallest) {
      tallest = box.height();
      probe = static_cast<quint32>(glyph);
    }
  }
  // No glyph with any height means there is nothing to compare, so the face goes in as Type 3.
  if (probe == 0) return false;
  const double scale = font.pixelSize() / face.UnitsPerEm();
  const QRectF own = face.GlyphBox(probe);                           // y upwards
  const QRectF drawn = font.pathForGlyph(probe).controlPointRect();  // y downwards
  // The tolerance is at least a pixel, or 1.5% of the size: at 40 px it is 1 (0.6 is smaller), and
  // at 100 px it is 1.5.
  const double tolerance = std::max(1.0, 0.015 * font.pixelSize());
  // The drawn path's y runs down, so its top is compared with the negated, scaled bottom of the
  // face's box, and its bottom with the negated top. All four edges must agree.
  return std::abs(drawn.left() - own.left() * scale) <= tolerance &&
         std::abs(drawn.right() - own.right() * scale) <= tolerance &&
         std::abs(drawn.top() + own.bottom() * scale) <= tolerance &&
         std::abs(drawn.bottom() + own.top() * scale) <= tolerance;
}

// A glyph of a colour bitmap face (emoji) as a picture in glyph space, drawn as Qt
// draws it, its see-through parts kept by a soft mask; the picture goes into `pictures`
// (the entries of the font's /XObject) as "/G<code>".
std::string PictureProcedure(PdfFile& file, const QRawFont& face, quint32 glyph, double width,
                             std::size_t code, QRectF& box, std::string& pictures) {
  // Qt draws colour bitmaps only up to a size, larger ones as outlines they do not have;
  // the picture is taken at the size of the face's bitmaps.
  QRawFont raw = face;
  // A copy, so the face kept in faces_ keeps its size: a face at 96 px is drawn at 64, and one at
  // 20 stays at 20.
  raw.setPixelSize(std::min(face.pixelSize(), kPictureSize));
  QRectF pixels = raw.boundingRect(glyph);
  // A glyph Qt gives no box for is framed by its advance and the face's ascent and descent, so the
  // picture still has a size.
  if (pixels.isEmpty()) {
    pixels = QRectF(0, -raw.ascent(), width * raw.pixelSize() / kUnitsPerSize,
                    raw.ascent() + raw.descent());
  }
  // At least one pixel each way, so a degenerate box still makes a valid image, and at most 1024.
  const QSize size(std::clamp(static_cast<int>(std::ceil(pixels.width())), 1, 1024),
                   std::clamp(static_cast<int>(std::ceil(pixels.height())), 1, 1024));
  QImage image(size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes({glyph});
    // Placing the glyph at minus the box's top left puts that corner at the image's origin.
    run.setPositions({-pixels.topLeft()});
    painter.drawGlyphRun(QPointF(0, 0), run);
  }
  std::string colour;
  std::string alpha;
  // ARGB32 keeps the colour unpremultiplied. Each pixel's three colour bytes and its alpha byte go
  // to separate streams, row by row from the top.
  for (int y = 0; y < size.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < size.width(); ++x) {
      for (const int channel : {qRed(line[x]), qGreen(line[x]), qBlue(line[x])}) {
        colour += static_cast<char>(channel);
      }
      alpha += static_cast<char>(qAlpha(line[x]));
    }
  }
  const std::string entries = "/Type /XObject /Subtype /Image /Width " +
                              std::to_string(size.width()) + " /Height " +
                              std::to_string(size.height()) + " /BitsPerComponent 8";
  // The mask is added first, as the picture's /SMask refers to its object number.
  const int mask = file.AddStream(entries + " /ColorSpace /DeviceGray", alpha);
  const int picture = file.AddStream(
      entries + " /ColorSpace /DeviceRGB /SMask " + std::to_string(mask) + " 0 R", colour);
  pictures += "/G" + std::to_string(code) + ' ' + std::to_string(picture) + " 0 R ";

  const double k = kUnitsPerSize / raw.pixelSize();
  box = QRectF(QPointF(pixels.left() * k, -pixels.bottom() * k),
               QPointF(pixels.right() * k, -pixels.top() * k));
  // d0: the picture keeps its own colours.
  std::string out;
  AppendPdfNumber(out, width);
  out += " 0 d0\nq ";
  // This matrix maps the image's unit square onto `box` in glyph space, so the picture covers the
  // box just computed.
  for (const double v : {box.width(), 0.0, 0.0, box.height(), box.left(), box.top()}) {
    AppendPdfNumber(out, v, 1);
    out += ' ';
  }
  out += "cm /G" + std::to_string(code) + " Do Q\n";
  return out;
}

// The six capitals that mark a font as a subset, different for each font of the document.
std::string SubsetTag(int index) {
  std::string tag = "VAAAAA";
  // Writes `index` in base 26 into the last five letters, the least significant last, and leaves
  // the first letter V: 0 gives "VAAAAA" and 27 gives "VAAABB".
  for (std::size_t at = tag.size() - 1; at > 0 && index > 0; --at, index /= 26) {
    tag[at] = static_cast<char>('A' + index % 26);
  }
  return tag;
}

// The face's name as a PDF name may hold it: "LiberationMono-Italic".
std::string PostScriptName(const QRawFont& font) {
  std::string name;
  const QString whole = font.familyName() + QLatin1Char('-') + font.styleName();
  for (const QChar c : whole) {
    // Spaces and anything other than ASCII letters, digits and the hyphen are dropped, so the name
    // needs no escaping.
    if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
        (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
        (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-')) {
      name += static_cast<char>(c.unicode());
    }
  }
  return name.empty() ? std::string("Font") : name;
}

}  // namespace

int PdfGlyphFonts::Face(const QRawFont& font) {
  // Faces are matched by QRawFont equality, so each face is read and probed once. Its index stays
  // valid, since faces_ only grows.
  auto found = std::find_if(faces_.begin(), faces_.end(),
                            [&](const FaceGlyphs& face) { return face.raw == font; });
  if (found == faces_.end()) {
    std::optional<TrueTypeFace> truetype = TrueTypeFace::Read(font);
    // A face whose drawn outlines differ from its own keeps no TrueType face, which sends it to
    // Type 3 as drawn.
    if (truetype && !DrawsOwnOutlines(font, *truetype)) truetype.reset();
    // Colour bitmaps have no outline to give: their glyphs go in as pictures.
    const bool pictures = !font.fontTable("CBDT").isEmpty() || !font.fontTable("sbix").isEmpty();
    faces_.push_back({font, std::move(truetype), {}, -1, pictures});
    found = faces_.end() - 1;
  }
  return static_cast<int>(found - faces_.begin());
}

PdfGlyphFonts::Code PdfGlyphFonts::CodeOf(int face, quint32 glyph) {
  FaceGlyphs& glyphs = faces_[static_cast<std::size_t>(face)];
  if (glyph > 0xFFFF) glyph = 0;  // glyph indexes of a font are 16 bits
  // The table grows to the highest glyph seen, and its new entries are -1 for glyphs not yet
  // coded.
  if (glyph >= glyphs.slot_of_glyph.size()) glyphs.slot_of_glyph.resize(glyph + 1, -1);
  std::int32_t& slot = glyphs.slot_of_glyph[glyph];
  // A glyph already coded keeps its first code, so repeats always get the same font and number.
  if (slot >= 0) return codes_[static_cast<std::size_t>(slot)];

  // A face that goes in as itself is one font, whose codes are its glyph indexes.
  const bool wide = glyphs.truetype.has_value();
  int& open = glyphs.open_font;
  // A Type 0 face opens a single font the first time and never another, since its codes are 16-bit
  // glyph indexes. A Type 3 face opens a new font when the open one reaches 256 glyphs, so its
  // 257th glyph becomes code 0 of a second font.
  if (open < 0 ||
      (!wide && fonts_[static_cast<std::size_t>(open)].glyphs.size() == kCodesPerFont)) {
    fonts_.push_back({face, {}});
    open = static_cast<int>(fonts_.size()) - 1;
  }
  Font& font = fonts_[static_cast<std::size_t>(open)];
  const QList<QPointF> advance = glyphs.raw.advancesForGlyphIndexes(QList<quint32>{glyph});
  // The advance in glyph space, rounded to hundredths: 7.3 px at a pixel size of 12 gives 608.33.
  // An empty answer leaves the glyph with zero width.
  const double width =
      advance.isEmpty() ? 0 : advance[0].x() * kUnitsPerSize / glyphs.raw.pixelSize();
  // Type 0 codes are the glyph index itself; Type 3 codes count up from 0 in order of first use.
  const auto number = static_cast<std::uint16_t>(wide ? glyph : font.glyphs.size());
  Code code{open, number, wide, std::round(width * 100) / 100};
  font.glyphs.push_back(glyph);
  // codes_ and texts_ grow together, so one slot indexes both.
  slot = static_cast<std::int32_t>(codes_.size());
  codes_.push_back(code);
  texts_.emplace_back();
  return code;
}

bool PdfGlyphFonts::StandsFor(int face, quint32 glyph, QStringView text) {
  if (glyph > 0xFFFF) glyph = 0;
  const std::vector<std::int32_t>& slot_of_glyph =
      faces_[static_cast<std::size_t>(face)].slot_of_glyph;
  if (glyph >= slot_of_glyph.size() || slot_of_glyph[glyph] < 0 || text.isEmpty()) return false;
  QString& known = texts_[static_cast<std::size_t>(slot_of_glyph[glyph])];
  // The first non-empty text sticks. A later call with other text returns false and leaves it as
  // it was.
  if (known.isEmpty()) known = text.toString();
  return known == text;
}

std::string PdfGlyphFonts::ToUnicodeMap(const Font& font, bool wide) const {
  const FaceGlyphs& face = faces_[static_cast<std::size_t>(font.face)];
  std::vector<char32_t> mapped;  // the face's own map, read only where a glyph was given no text
  std::vector<std::pair<std::size_t, QString>> known;
  for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
    const quint32 glyph = font.glyphs[i];
    // Every glyph in a font has a slot, since CodeOf gave it one before pushing it.
    QString text = texts_[static_cast<std::size_t>(face.slot_of_glyph[glyph])];
    if (text.isEmpty()) {
      if (mapped.empty())
        mapped = CharactersOfGlyphs(face.raw.fontTable("cmap"), face.slot_of_glyph.size());
      // A glyph that the cmap gives no character is left out of the map.
      if (mapped[glyph] == 0) continue;
      const char32_t c = mapped[glyph];
      text = QString::fromUcs4(&c, 1);
    }
    // The key is the code the page writes: the glyph index for Type 0, and the position in the
    // font for Type 3.
    known.emplace_back(wide ? glyph : i, std::move(text));
  }
  // Type 3 positions are already in order; Type 0 glyph indexes arrive in order of use and are
  // sorted here.
  std::sort(known.begin(), known.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  const int digits = wide ? 4 : 2;
  std::string out =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n";
  out += wide ? "<0000> <FFFF>" : "<00> <FF>";
  out += "\nendcodespacerange\n";
  // Entries go in blocks of at most 100, so 250 entries make blocks of 100, 100 and 50.
  for (std::size_t first = 0; first < known.size(); first += kBfCharsPerBlock) {
    const std::size_t last = std::min(known.size(), first + kBfCharsPerBlock);
    out += std::to_string(last - first) + " beginbfchar\n";
    for (std::size_t i = first; i < last; ++i) {
      out += '<';
      AppendHex(out, static_cast<std::uint32_t>(known[i].first), digits);
      out += "> <";
      AppendUtf16Hex(out, known[i].second);
      out += ">\n";
    }
    out += "endbfchar\n";
  }
  out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return out;
}

std::string PdfGlyphFonts::Write(PdfFile& file) const {
  std::string resources;
  for (std::size_t index = 0; index < fonts_.size(); ++index) {
    const Font& font = fonts_[index];
    const FaceGlyphs& face = faces_[static_cast<std::size_t>(font.face)];
    const std::string dictionary =
        face.truetype ? WriteTrueType(file, font, static_cast<int>(index)) : WriteType3(file, font);
    const int object = file.Add(dictionary);
    // The resource name /T<index> matches Code::font, since both are the same index into fonts_.
    resources += "/T" + std::to_string(index) + ' ' + std::to_string(object) + " 0 R ";
  }
  return resources;
}

std::string PdfGlyphFonts::WriteType3(PdfFile& file, const Font& font) const {
  const FaceGlyphs& face = faces_[static_cast<std::size_t>(font.face)];
  std::string procs = "<< ";
  std::string pictures;
  std::string names = "[0";
  std::string widths = "[";
  QRectF font_box;
  for (std::size_t code = 0; code < font.glyphs.size(); ++code) {
    const quint32 glyph = font.glyphs[code];
    const double width = codes_[static_cast<std::size_t>(face.slot_of_glyph[glyph])].width;
    QRectF box;
    const int proc =
        file.AddStream("", face.pictures && face.raw.pathForGlyph(glyph).isEmpty()
                               ? PictureProcedure(file, face.raw, glyph, width, code, box, pictures)
                               : GlyphProcedure(face.raw, glyph, width, box));
    // isNull marks that no box has been taken yet, so the first non-empty box starts the union.
    // Blank glyphs widen nothing.
    if (!box.isEmpty()) font_box = font_box.isNull() ? box : font_box.united(box);
    const std::string name = "/g" + std::to_string(code);
    procs += name + ' ' + std::to_string(proc) + " 0 R ";
    names += ' ' + name;
    AppendPdfNumber(widths, width);
    widths += ' ';
  }
  procs += ">>";
  names += ']';
  widths += ']';
  const int to_unicode = file.AddStream("", ToUnicodeMap(font, false));

  std::string dictionary = "<< /Type /Font /Subtype /Type3 /FontBBox [";
  for (const double v : {font_box.left(), font_box.top(), font_box.right(), font_box.bottom()}) {
    AppendPdfNumber(dictionary, std::floor(v), 0);
    dictionary += ' ';
  }
  // The matrix matches kUnitsPerSize: a thousand glyph units make one unit of text space.
  dictionary += "] /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs " + procs;
  dictionary += " /Encoding << /Type /Encoding /Differences " + names + " >>";
  // A font always holds at least one glyph, since CodeOf creates it just before pushing one, so
  // the count less one does not wrap.
  dictionary += " /FirstChar 0 /LastChar " + std::to_string(font.glyphs.size() - 1);
  dictionary += " /Widths " + widths;
  dictionary += " /ToUnicode " + std::to_string(to_unicode) + " 0 R /Resources << /XObject << " +
                pictures + ">> >> >>";
  return dictionary;
}

std::string PdfGlyphFonts::WriteTrueType(PdfFile& file, const Font& font, int index) const {
  const FaceGlyphs& face = faces_[static_cast<std::size_t>(font.face)];
  const TrueTypeFace& truetype = *face.truetype;
  // Only the glyphs in use are kept; Length1 gives the subset's length in bytes.
  const QByteArray subset = truetype.Subset(font.glyphs);
  const int font_file =
      file.AddStream("/Length1 " + std::to_string(subset.size()),
                     std::string_view(subset.constData(), static_cast<std::size_t>(subset.size())));
  const std::string name = "/" + SubsetTag(index) + '+' + PostScriptName(face.raw);
  // Converts font units to thousandths of the size. A face of 2048 units an em gives 0.48828125 a
  // unit, so an edge at 2048 is written as 1000.
  const double per_unit = kUnitsPerSize / truetype.UnitsPerEm();
  std::string descriptor = "<< /Type /FontDescriptor /FontName " + name + " /Flags 4 /FontBBox [";
  const QRectF box = truetype.Box();
  for (const double v : {box.left(), box.top(), box.right(), box.bottom()}) {
    AppendPdfNumber(descriptor, v * per_unit, 0);
    descriptor += ' ';
  }
  descriptor += "] /ItalicAngle ";
  AppendPdfNumber(descriptor, truetype.ItalicAngle());
  descriptor += " /Ascent ";
  AppendPdfNumber(descriptor, truetype.Ascent() * per_unit, 0);
  descriptor += " /Descent ";
  AppendPdfNumber(descriptor, truetype.Descent() * per_unit, 0);
  descriptor += " /CapHeight ";
  AppendPdfNumber(descriptor, truetype.Ascent() * per_unit, 0);
  descriptor += " /StemV 80 /FontFile2 " + std::to_string(font_file) + " 0 R >>";
  const int descriptor_object = file.Add(descriptor);

  // A sorted copy, since font.glyphs stays in order of use. Each glyph appears once, because
  // CodeOf codes it once.
  std::vector<quint32> glyphs = font.glyphs;
  std::sort(glyphs.begin(), glyphs.end());
  std::string widths = "[";
  for (const quint32 glyph : glyphs) {
    widths += std::to_string(glyph) + " [";
    AppendPdfNumber(widths, codes_[static_cast<std::size_t>(face.slot_of_glyph[glyph])].width);
    widths += "] ";
  }
  widths += ']';
  // Under the Identity CIDToGIDMap, each CID in /W is the glyph index itself.
  const int descendant = file.Add(
      "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + name +
      " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
      " /FontDescriptor " +
      std::to_string(descriptor_object) + " 0 R /W " + widths + " /CIDToGIDMap /Identity >>");
  const int to_unicode = file.AddStream("", ToUnicodeMap(font, true));
  return "<< /Type /Font /Subtype /Type0 /BaseFont " + name +
         " /Encoding /Identity-H /DescendantFonts [" + std::to_string(descendant) +
         " 0 R] /ToUnicode " + std::to_string(to_unicode) + " 0 R >>";
}

}  // namespace versetta
