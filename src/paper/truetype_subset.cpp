/*
 * Reads the tables of a TrueType face and writes a smaller font file that holds only the outlines
 * a document uses. Read refuses a face with an fvar table, an unsound character map, tables too
 * short for the fields read, or loca offsets that fall or run past glyf. The accessors read head,
 * hhea, post and glyf at fixed offsets. Subset gathers the glyphs asked for, glyph 0 and every
 * component of a composite among them, then rebuilds glyf and a long loca that keeps every glyph
 * index, and writes the table directory; the whole file's check sum goes into head last.
 */
#include "paper/truetype_subset.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string_view>

#include "paper/font_character_map.h"
#include "paper/font_table.h"

namespace versetta {
namespace {

// TrueType fields are big-endian: Put16 appends the low 16 bits high byte first, so 0x1234 appends
// 0x12 and then 0x34.
void Put16(QByteArray& out, std::uint32_t value) {
  out.append(static_cast<char>((value >> 8) & 0xFF)).append(static_cast<char>(value & 0xFF));
}
void Put32(QByteArray& out, std::uint32_t value) {
  Put16(out, value >> 16);
  Put16(out, value & 0xFFFF);
}
// Set16 and Set32 overwrite bytes in place, so `at` must leave room inside the array.
void Set16(QByteArray& table, qsizetype at, std::uint32_t value) {
  table[at] = static_cast<char>((value >> 8) & 0xFF);
  table[at + 1] = static_cast<char>(value & 0xFF);
}
void Set32(QByteArray& table, qsizetype at, std::uint32_t value) {
  Set16(table, at, value >> 16);
  Set16(table, at + 2, value & 0xFFFF);
}

// Adds the data up as big-endian 32-bit words, wrapping modulo 2^32, with a short last word padded
// with zeros: the bytes 01 02 03 count as 0x01020300.
std::uint32_t CheckSum(const QByteArray& data) {
  std::uint32_t sum = 0;
  for (qsizetype at = 0; at < data.size(); at += 4) {
    std::uint32_t word = 0;
    for (qsizetype i = 0; i < 4; ++i) {
      const auto byte = at + i < data.size() ? static_cast<unsigned char>(data[at + i]) : 0u;
      word = (word << 8) | byte;
    }
    sum += word;
  }
  return sum;
}

// Composite glyph flags.
constexpr std::uint32_t kArgsAreWords = 0x0001;
// These bits of a component's flags decide how long its record in a composite glyph is.
constexpr std::uint32_t kHaveScale = 0x0008;
constexpr std::uint32_t kMoreComponents = 0x0020;
constexpr std::uint32_t kHaveXYScale = 0x0040;
constexpr std::uint32_t kHaveTwoByTwo = 0x0080;

}  // namespace

std::optional<TrueTypeFace> TrueTypeFace::Read(const QRawFont& font) {
  if (!font.isValid()) return std::nullopt;
  return Read([&](const char* tag) { return font.fontTable(tag); });
}

std::optional<TrueTypeFace> TrueTypeFace::Read(
    const std::function<QByteArray(const char*)>& table) {
  // A character map out of order could cost a reader of it without end: such a face is
  // drawn from the outlines Qt gives instead.
  if (!table("fvar").isEmpty() || !CharacterMapIsSound(table("cmap"))) return std::nullopt;
  TrueTypeFace face;
  face.head_ = table("head");
  face.hhea_ = table("hhea");
  face.maxp_ = table("maxp");
  face.hmtx_ = table("hmtx");
  face.loca_ = table("loca");
  face.glyf_ = table("glyf");
  // These minimum sizes cover the fixed offsets read below: head up to 50, hhea up to 34 and maxp
  // up to 4.
  if (face.head_.size() < 54 || face.hhea_.size() < 36 || face.maxp_.size() < 6 ||
      face.hmtx_.isEmpty() || face.loca_.isEmpty() || face.glyf_.isEmpty()) {
    return std::nullopt;
  }
  face.cvt_ = table("cvt ");
  face.fpgm_ = table("fpgm");
  face.prep_ = table("prep");
  face.post_ = table("post");
  face.units_per_em_ = static_cast<int>(TableU16(face.head_, 18));
  face.glyph_count_ = static_cast<int>(TableU16(face.maxp_, 4));
  // A format of 1 in head means loca holds 32-bit offsets; any other value is read as 16-bit
  // offsets stored halved.
  face.long_offsets_ = TableI16(face.head_, 50) == 1;
  if (face.units_per_em_ < 16 || face.glyph_count_ == 0) return std::nullopt;
  // The metrics go into the document as they are: as many as the face says it holds.
  const qsizetype metrics = TableU16(face.hhea_, 34);
  // hmtx holds 4-byte long metrics, then a 2-byte side bearing for each other glyph: 100 glyphs
  // with 90 metrics need 380 bytes.
  if (metrics == 0 || metrics > face.glyph_count_ ||
      face.hmtx_.size() < 4 * metrics + 2 * (face.glyph_count_ - metrics)) {
    return std::nullopt;
  }
  // Every glyph's outline lies inside glyf, in order.
  const qsizetype entry = face.long_offsets_ ? 4 : 2;
  if (face.loca_.size() < (face.glyph_count_ + 1) * entry) return std::nullopt;
  qsizetype last = 0;
  // Glyph n ends where glyph n+1 begins, so count+1 offsets are checked; rising offsets keep
  // GlyphSpan's end at or after its begin.
  for (int glyph = 0; glyph <= face.glyph_count_; ++glyph) {
    const qsizetype offset = face.long_offsets_ ? qsizetype{TableU32(face.loca_, glyph * 4)}
                                                : qsizetype{TableU16(face.loca_, glyph * 2)} * 2;
    if (offset < last || offset > face.glyf_.size()) return std::nullopt;
    last = offset;
  }
  return face;
}

QRectF TrueTypeFace::Box() const {
  return QRectF(QPointF(TableI16(head_, 36), TableI16(head_, 38)),
                QPointF(TableI16(head_, 40), TableI16(head_, 42)));
}

int TrueTypeFace::Ascent() const { return TableI16(hhea_, 4); }
int TrueTypeFace::Descent() const { return TableI16(hhea_, 6); }

double TrueTypeFace::ItalicAngle() const {
  // The italic angle is 16.16 fixed point, so 0xFFF40000 reads as -12.0.
  return static_cast<std::int32_t>(TableU32(post_, 4)) / 65536.0;
}

std::pair<qsizetype, qsizetype> TrueTypeFace::GlyphSpan(quint32 glyph) const {
  // A glyph out of range gets the empty span, which callers treat as a glyph without outline.
  if (glyph >= static_cast<quint32>(glyph_count_)) return {0, 0};
  if (long_offsets_) return {TableU32(loca_, glyph * 4), TableU32(loca_, glyph * 4 + 4)};
  return {qsizetype{TableU16(loca_, glyph * 2)} * 2, qsizetype{TableU16(loca_, glyph * 2 + 2)} * 2};
}

QRectF TrueTypeFace::GlyphBox(quint32 glyph) const {
  const auto [begin, end] = GlyphSpan(glyph);
  // Under 10 bytes there is no glyph header (a contour count and four box coordinates), as for a
  // space, so the box is empty.
  if (end - begin < 10) return {};
  return QRectF(QPointF(TableI16(glyf_, begin + 2), TableI16(glyf_, begin + 4)),
                QPointF(TableI16(glyf_, begin + 6), TableI16(glyf_, begin + 8)));
}

QByteArray TrueTypeFace::Subset(const std::vector<quint32>& glyphs) const {
  // The glyphs asked for, and those a composite glyph among them is built from.
  std::set<quint32> keep(glyphs.begin(), glyphs.end());
  // Glyph 0, the missing glyph, always stays.
  keep.insert(0);
  std::vector<quint32> open(keep.begin(), keep.end());
  while (!open.empty()) {
    const quint32 glyph = open.back();
    open.pop_back();
    const auto [begin, end] = GlyphSpan(glyph);
    // Only a negative contour count marks a composite glyph; simple glyphs name no components.
    if (end - begin < 10 || TableI16(glyf_, begin) >= 0) continue;
    qsizetype at = begin + 10;
    // Seeded with the more-components bit so the first record is read; the loop also stops at the
    // end of the glyph's data.
    std::uint32_t flags = kMoreComponents;
    while ((flags & kMoreComponents) != 0 && at + 4 <= end) {
      flags = TableU16(glyf_, at);
      const quint32 part = TableU16(glyf_, at + 2);
      if (part < static_cast<quint32>(glyph_count_) && keep.insert(part).second) {
        open.push_back(part);
      }
      // A record holds flags and a glyph index (4 bytes), two arguments as bytes or words, then at
      // most one transform: a scale (2), x and y scales (4) or a 2x2 matrix (8).
      at += 4 + ((flags & kArgsAreWords) != 0 ? 4 : 2);
      if ((flags & kHaveScale) != 0) at += 2;
      if ((flags & kHaveXYScale) != 0) at += 4;
      if ((flags & kHaveTwoByTwo) != 0) at += 8;
    }
  }

  QByteArray glyf;
  QByteArray loca;
  // Every index keeps a loca entry; a glyph left out gets a zero-length entry at the current end,
  // so glyph numbers in the document stay valid.
  for (int glyph = 0; glyph < glyph_count_; ++glyph) {
    Put32(loca, static_cast<std::uint32_t>(glyf.size()));
    if (!keep.contains(static_cast<quint32>(glyph))) continue;
    const auto [begin, end] = GlyphSpan(static_cast<quint32>(glyph));
    glyf.append(glyf_.mid(begin, end - begin));
    while (glyf.size() % 4 != 0) glyf.append('\0');
  }
  // The last entry closes the last glyph.
  Put32(loca, static_cast<std::uint32_t>(glyf.size()));
  // Glyphs without outlines only (spaces): the table stays, empty glyphs pointing at
  // its start, so the face reads as whole.
  if (glyf.isEmpty()) glyf.append(4, '\0');
  QByteArray head = head_;
  Set32(head, 8, 0);  // the whole file's check sum goes here last
  // loca is written with 32-bit offsets, so head's format says so.
  Set16(head, 50, 1);

  // The tables a PDF reader needs of an embedded TrueType font, in the order of
  // their tags.
  std::vector<Table> tables = {{"cvt ", cvt_}, {"fpgm", fpgm_}, {"glyf", glyf},
                               {"head", head}, {"hhea", hhea_}, {"hmtx", hmtx_},
                               {"loca", loca}, {"maxp", maxp_}, {"prep", prep_}};
  // Tables the face lacks are left out, not written empty.
  tables.erase(std::remove_if(tables.begin(), tables.end(),
                              [](const Table& table) { return table.data.isEmpty(); }),
               tables.end());
  const auto count = static_cast<std::uint32_t>(tables.size());
  // power is the largest power of two not above the count: 7 tables give power 4, log 2, a search
  // range of 64 and a range shift of 48.
  std::uint32_t power = 1;
  std::uint32_t log = 0;
  while (power * 2 <= count) {
    power *= 2;
    ++log;
  }
  QByteArray out;
  Put32(out, 0x00010000);
  Put16(out, count);
  Put16(out, power * 16);
  Put16(out, log);
  Put16(out, count * 16 - power * 16);
  // Table data begins after the 12-byte header and a 16-byte entry per table, each table padded to
  // 4 bytes.
  std::uint32_t offset = 12 + 16 * count;
  qsizetype head_at = 0;
  for (const Table& table : tables) {
    out.append(table.tag, 4);
    Put32(out, CheckSum(table.data));
    Put32(out, offset);
    Put32(out, static_cast<std::uint32_t>(table.data.size()));
    if (std::string_view(table.tag, 4) == "head") head_at = offset;
    offset += (static_cast<std::uint32_t>(table.data.size()) + 3) & ~3u;
  }
  for (const Table& table : tables) {
    out.append(table.data);
    while (out.size() % 4 != 0) out.append('\0');
  }
  // The adjustment is 0xB1B0AFBA less the whole file's sum, taken while that field is still 0.
  Set32(out, head_at + 8, 0xB1B0AFBA - CheckSum(out));
  return out;
}

}  // namespace versetta
