// Feeds arbitrary bytes, read as a font file, to what the PDF writer reads of a font:
// the character map and the tables of a TrueType face, cut down to some of its glyphs.
// Every read must stay inside the tables and end in time, however they are made.
#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "paper/font_character_map.h"
#include "paper/font_table.h"
#include "paper/truetype_subset.h"

namespace {

// The table `tag` of the font file `file`, as Qt hands one over; empty where there is none.
QByteArray TableOf(const QByteArray& file, const char* tag) {
  const std::uint32_t count = versetta::TableU16(file, 4);
  for (std::uint32_t i = 0; i < count; ++i) {
    const qsizetype record = 12 + 16 * static_cast<qsizetype>(i);
    if (!versetta::TableHas(file, record, 16)) break;
    if (std::memcmp(file.constData() + record, tag, 4) != 0) continue;
    const qsizetype at = versetta::TableU32(file, record + 8);
    const qsizetype size = versetta::TableU32(file, record + 12);
    return versetta::TableHas(file, at, size) ? file.mid(at, size) : QByteArray();
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray file =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QByteArray cmap = TableOf(file, "cmap");
  const std::vector<char32_t> characters = versetta::CharactersOfGlyphs(cmap, 0x10000);
  if (!versetta::CharacterMapIsSound(cmap) &&
      std::any_of(characters.begin(), characters.end(), [](char32_t c) { return c != 0; })) {
    __builtin_trap();  // nothing is read from a map that is refused
  }

  const auto face =
      versetta::TrueTypeFace::Read([&](const char* tag) { return TableOf(file, tag); });
  if (!face) return 0;
  // The glyphs the map names first, and the last glyph of the face.
  std::vector<quint32> glyphs{static_cast<quint32>(face->GlyphCount() - 1)};
  for (std::size_t glyph = 0; glyph < characters.size() && glyphs.size() < 64; ++glyph) {
    if (characters[glyph] != 0) glyphs.push_back(static_cast<quint32>(glyph));
  }
  for (const quint32 glyph : glyphs) (void)face->GlyphBox(glyph);
  (void)face->Box();
  const QByteArray subset = face->Subset(glyphs);
  // What is cut down reads again as a face.
  if (!versetta::TrueTypeFace::Read([&](const char* tag) {
        return tag == std::string_view("cmap") ? QByteArray() : TableOf(subset, tag);
      })) {
    __builtin_trap();
  }
  return 0;
}
