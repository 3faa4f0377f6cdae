#include "paper/font_character_map.h"

#include <algorithm>
#include <cstdint>

#include "paper/font_table.h"

namespace versetta {
namespace {

constexpr std::uint32_t kLastCharacter = 0x10FFFF;

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Characters kept for older encodings, which a font maps to the glyph of the character
// they stand for: a radical drawn as the ideograph, a presentation form of a letter.
bool IsCompatibility(char32_t c) {
  return (c >= 0x2E80 && c < 0x2FE0) || (c >= 0xF900 && c < 0xFB00) ||
         (c >= 0xFB00 && c < 0xFE00) || (c >= 0xFE70 && c < 0xFF00) ||
         (c >= 0x2F800 && c < 0x2FA20);
}

// The subtable read: Unicode in full (format 12), else Unicode's first plane (format 4).
struct Subtable {
  qsizetype at = -1;
  std::uint32_t format = 0;  // 0 for none
};

Subtable UnicodeSubtable(const QByteArray& cmap) {
  Subtable best;
  const std::uint32_t records = TableU16(cmap, 2);
  for (std::uint32_t i = 0; i < records; ++i) {
    const qsizetype record = 4 + 8 * static_cast<qsizetype>(i);
    if (!TableHas(cmap, record, 8)) break;
    const std::uint32_t platform = TableU16(cmap, record);
    const std::uint32_t encoding = TableU16(cmap, record + 2);
    const qsizetype at = TableU32(cmap, record + 4);
    const std::uint32_t format = TableU16(cmap, at);
    const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
    if (unicode && (format == 12 || (format == 4 && best.format != 12))) best = {at, format};
  }
  return best;
}

// Groups of format 12: every group inside the table, each above the one before.
bool GroupsAreSound(const QByteArray& cmap, qsizetype at) {
  const qsizetype groups = TableU32(cmap, at + 12);
  if (!TableHas(cmap, at + 16, 12 * groups)) return false;
  std::int64_t previous_last = -1;
  for (qsizetype i = 0; i < groups; ++i) {
    const qsizetype group = at + 16 + 12 * i;
    const std::uint32_t first = TableU32(cmap, group);
    const std::uint32_t last = TableU32(cmap, group + 4);
    if (first > last || last > kLastCharacter || first <= previous_last) return false;
    previous_last = last;
  }
  return true;
}

// Segments of format 4: all four arrays inside the table, each segment above the one
// before. A list of glyphs a segment points into is read where it lies in the table.
bool SegmentsAreSound(const QByteArray& cmap, qsizetype at) {
  const std::uint32_t doubled = TableU16(cmap, at + 6);
  const qsizetype segments = doubled / 2;
  if (doubled % 2 != 0 || segments == 0 || !TableHas(cmap, at, 16 + 8 * segments)) return false;
  std::int64_t previous_last = -1;
  for (qsizetype s = 0; s < segments; ++s) {
    const std::uint32_t last = TableU16(cmap, at + 14 + 2 * s);
    const std::uint32_t first = TableU16(cmap, at + 16 + 2 * segments + 2 * s);
    if (first > last || first <= previous_last) return false;
    previous_last = last;
  }
  return true;
}

bool IsSound(const QByteArray& cmap, const Subtable& subtable) {
  if (subtable.format == 12) return GroupsAreSound(cmap, subtable.at);
  if (subtable.format == 4) return SegmentsAreSound(cmap, subtable.at);
  return true;
}

}  // namespace

bool CharacterMapIsSound(const QByteArray& cmap) { return IsSound(cmap, UnicodeSubtable(cmap)); }

std::vector<char32_t> CharactersOfGlyphs(const QByteArray& cmap, std::size_t glyph_count) {
  std::vector<char32_t> characters(glyph_count, 0);
  const Subtable subtable = UnicodeSubtable(cmap);
  if (!IsSound(cmap, subtable)) return characters;
  const auto put = [&](char32_t c, std::uint32_t glyph) {
    if (glyph == 0 || glyph >= glyph_count || IsControl(c)) return;
    char32_t& known = characters[glyph];
    const bool better =
        IsCompatibility(known) != IsCompatibility(c) ? !IsCompatibility(c) : c < known;
    if (known == 0 || better) known = c;
  };

  const qsizetype best = subtable.at;
  if (subtable.format == 12) {
    const qsizetype groups = TableU32(cmap, best + 12);
    for (qsizetype i = 0; i < groups; ++i) {
      const qsizetype group = best + 16 + 12 * i;
      const std::uint32_t first = TableU32(cmap, group);
      const std::uint32_t glyph = TableU32(cmap, group + 8);
      if (glyph >= glyph_count) continue;
      // Only as far as glyphs in use: the glyphs of a group rise with its characters.
      const std::uint32_t last = std::min(
          TableU32(cmap, group + 4), first + static_cast<std::uint32_t>(glyph_count - 1 - glyph));
      for (std::uint32_t c = first; c <= last; ++c) put(c, glyph + (c - first));
    }
  } else if (subtable.format == 4) {
    const std::uint32_t segments = TableU16(cmap, best + 6) / 2;
    const qsizetype ends = best + 14;
    const qsizetype starts = ends + 2 * qsizetype{segments} + 2;
    const qsizetype deltas = starts + 2 * qsizetype{segments};
    const qsizetype ranges = deltas + 2 * qsizetype{segments};
    for (std::uint32_t s = 0; s < segments; ++s) {
      const std::uint32_t last = std::min<std::uint32_t>(TableU16(cmap, ends + 2 * s), 0xFFFE);
      const std::uint32_t first = TableU16(cmap, starts + 2 * s);
      const std::uint32_t delta = TableU16(cmap, deltas + 2 * s);
      const std::uint32_t range = TableU16(cmap, ranges + 2 * s);
      for (std::uint32_t c = first; c <= last; ++c) {
        std::uint32_t glyph = 0;
        if (range == 0) {
          glyph = (c + delta) & 0xFFFF;
        } else {
          glyph = TableU16(cmap, ranges + 2 * s + range + 2 * (c - first));
          if (glyph != 0) glyph = (glyph + delta) & 0xFFFF;
        }
        put(c, glyph);
      }
    }
  }
  return characters;
}

}  // namespace versetta
