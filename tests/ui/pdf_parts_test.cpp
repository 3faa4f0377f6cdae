// The parts of the PDF writer that carry no picture: numbers as a page writes them,
// the file's table of objects, and the characters a font's map gives its glyphs (on
// character maps built here, whole, cut short and hostile).
#include <QPainterPath>
#include <QRawFont>
#include <QTest>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "paper/font_character_map.h"
#include "paper/pdf_canvas.h"
#include "paper/pdf_file.h"
#include "paper/pdf_glyph_fonts.h"
#include "paper/truetype_subset.h"

using versetta::AppendPdfNumber;
using versetta::CharactersOfGlyphs;
using versetta::PdfFile;

namespace {

// Writes the low 16 bits of `value` big-endian, high byte first; higher bits are dropped, so
// 0x12345 is written as 0x23 0x45.
void Put16(QByteArray& out, std::uint32_t value) {
  out.append(char((value >> 8) & 0xFF)).append(char(value & 0xFF));
}
// Big-endian 32 bits, as the high half and then the low half.
void Put32(QByteArray& out, std::uint32_t value) {
  Put16(out, value >> 16);
  Put16(out, value & 0xFFFF);
}

// A segment of a format 4 subtable: by delta, or by a list of glyphs.
struct Segment {
  // The segment covers the character codes from `first` to `last`, both included.
  std::uint32_t first;
  std::uint32_t last;
  // Added to a character to give its glyph, kept to 16 bits: 'A' (0x41) with delta 10 - 0x41 gives
  // glyph 10.
  int delta;
  std::vector<std::uint32_t> glyphs;  // one a character, when given
};

// Builds a cmap format 4 subtable from segments given in ascending order of character, with the
// closing 0xFFFF segment added.
QByteArray Format4(const std::vector<Segment>& given) {
  std::vector<Segment> segments = given;
  // The format needs a last segment ending at 0xFFFF; delta 1 sends that code to glyph 0.
  segments.push_back({0xFFFF, 0xFFFF, 1, {}});
  const auto count = static_cast<std::uint32_t>(segments.size());
  QByteArray out;
  Put16(out, 4);
  Put16(out, 0);  // length, unread
  Put16(out, 0);
  // segCountX2, the segment count in bytes; the three search fields after it are written as zero.
  Put16(out, 2 * count);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, 0);
  for (const Segment& s : segments) Put16(out, s.last);
  // The reserved pad between the end codes and the start codes.
  Put16(out, 0);
  for (const Segment& s : segments) Put16(out, s.first);
  // A negative delta goes in as 16-bit two's complement: 3 - 0x20 = -29 is written as 0xFFE3.
  for (const Segment& s : segments) Put16(out, static_cast<std::uint32_t>(s.delta) & 0xFFFF);
  std::uint32_t listed = 0;  // glyphs in the array before this segment's
  for (std::uint32_t i = 0; i < count; ++i) {
    const Segment& s = segments[i];
    // An idRangeOffset counts bytes from its own word to the segment's first glyph: the count - i
    // words left in this array, then the glyphs of earlier segments; with 3 segments and 2 glyphs
    // listed before, segment 1 gets 2*2 + 2*2 = 8.
    Put16(out, s.glyphs.empty() ? 0 : 2 * (count - i) + 2 * listed);
    listed += static_cast<std::uint32_t>(s.glyphs.size());
  }
  for (const Segment& s : segments) {
    for (const std::uint32_t glyph : s.glyphs) Put16(out, glyph);
  }
  return out;
}

struct Group {
  std::uint32_t first;
  std::uint32_t last;
  std::uint32_t glyph;
};

// Builds a format 12 subtable whose groups give character `first + k` the glyph `glyph + k`;
// format, reserved word, length, language and group count lead.
QByteArray Format12(const std::vector<Group>& groups) {
  QByteArray out;
  Put16(out, 12);
  Put16(out, 0);
  Put32(out, 0);  // length, unread
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(groups.size()));
  for (const Group& g : groups) {
    Put32(out, g.first);
    Put32(out, g.last);
    Put32(out, g.glyph);
  }
  return out;
}

struct Subtable {
  std::uint32_t platform;
  std::uint32_t encoding;
  QByteArray body;
};

// Builds a cmap table: version 0, the subtable count, an 8-byte record each (platform, encoding,
// offset from the table's start), then the bodies in the same order.
QByteArray Cmap(const std::vector<Subtable>& subtables) {
  QByteArray out;
  Put16(out, 0);
  Put16(out, static_cast<std::uint32_t>(subtables.size()));
  // The first body follows the 4-byte header and the records: at 12 for one subtable, at 20 for
  // two.
  std::uint32_t at = 4 + 8 * static_cast<std::uint32_t>(subtables.size());
  for (const Subtable& t : subtables) {
    Put16(out, t.platform);
    Put16(out, t.encoding);
    Put32(out, at);
    at += static_cast<std::uint32_t>(t.body.size());
  }
  for (const Subtable& t : subtables) out.append(t.body);
  return out;
}

// Letters by delta, Greek by the glyph list, a space shared with the no-break space and
// carriage return, an ideograph shared with its radical, an Arabic letter shared with
// its isolated form.
QByteArray LatinGreekAndShared() {
  // Traced: 'A'..'C' go to glyphs 10..12; CR, space and no-break space all to glyph 3; alpha and
  // beta to 20 and 21 from the list; U+0645 and U+FEE1 both to 25; U+2FC3 and U+9CE5 both to 30.
  // The segments stay in ascending order as format 4 needs.
  return Format4({{0x0D, 0x0D, 3 - 0x0D, {}},
                  {0x20, 0x20, 3 - 0x20, {}},
                  {0x41, 0x43, 10 - 0x41, {}},
                  {0xA0, 0xA0, 3 - 0xA0, {}},
                  {0x3B1, 0x3B2, 0, {20, 21}},
                  {0x645, 0x645, 0, {25}},
                  {0x2FC3, 0x2FC3, 30 - 0x2FC3, {}},
                  {0x9CE5, 0x9CE5, 30 - 0x9CE5, {}},
                  {0xFEE1, 0xFEE1, 0, {25}},
                  {0xFEE3, 0xFEE3, 0, {26}}});
}

}  // namespace

class PdfPartsTest : public QObject {
  Q_OBJECT

 private slots:
  void NumbersAsThePageWritesThem_data();
  void NumbersAsThePageWritesThem();
  void TitleIsUtf16WithItsMark();
  void EveryObjectStandsWhereTheTableSays();
  void GlyphsStandForTheirCharacters_data();
  void GlyphsStandForTheirCharacters();
  void DamagedMapGivesWhatItHoldsAndNoMore();
  void HostileMapIsRefused_data();
  void HostileMapIsRefused();
  void FaceWithAHostileMapIsDrawnFromItsOutlines();
  void SubsetKeepsTheGlyphsInUseAndTheirParts();
  void OnlyTrueTypeOutlinesAreReadAsAFace();
};

void PdfPartsTest::NumbersAsThePageWritesThem_data() {
  QTest::addColumn<double>("value");
  QTest::addColumn<int>("decimals");
  QTest::addColumn<QString>("written");
  // Rows show rounding to `decimals`, trailing zeros dropped, a value that rounds to zero written
  // without its sign, and NaN or infinity written as 0.
  QTest::newRow("whole") << 100.0 << 2 << "100";
  QTest::newRow("half") << 12.5 << 2 << "12.5";
  QTest::newRow("rounded") << 3.14159 << 2 << "3.14";
  QTest::newRow("negative") << -0.75 << 2 << "-0.75";
  QTest::newRow("nearly nothing below zero") << -0.001 << 2 << "0";
  QTest::newRow("no decimals") << 41.6 << 0 << "42";
  QTest::newRow("scale") << 0.06 << 6 << "0.06";
  QTest::newRow("not a number") << std::nan("") << 2 << "0";
  QTest::newRow("infinite") << HUGE_VAL << 2 << "0";
}

void PdfPartsTest::NumbersAsThePageWritesThem() {
  QFETCH(double, value);
  QFETCH(int, decimals);
  QFETCH(QString, written);
  // The leading "x " checks that the number is appended to what `out` already holds.
  std::string out = "x ";
  AppendPdfNumber(out, value, decimals);
  QCOMPARE(QString::fromStdString(out), "x " + written);
}

void PdfPartsTest::TitleIsUtf16WithItsMark() {
  // FEFF is the byte order mark, then UTF-16BE; U+1D11E becomes the surrogate pair D834 DD1E.
  QCOMPARE(versetta::PdfTextString(QStringLiteral("A\u00e9\U0001D11E")),
           std::string("<FEFF004100E9D834DD1E>"));
}

void PdfPartsTest::EveryObjectStandsWhereTheTableSays() {
  PdfFile file;
  // Reserved first, so it takes number 1; the trailer below shows `first` as 2 and the stream as
  // 3.
  const int late = file.Reserve();  // written after the ones reserved behind it
  const int first = file.Add("<< /A 1 >>");
  const std::string data(5000, 'q');
  const int stream = file.AddStream("/Kind /Test", data);
  file.Object(late, "[1 2 3]");
  // `first` becomes /Root and `late` becomes /Info.
  const QByteArray bytes = file.Finish(first, late);

  QVERIFY(bytes.startsWith("%PDF-1.4\n"));
  QVERIFY(bytes.endsWith("%%EOF\n"));
  const qsizetype start_at = bytes.lastIndexOf("startxref\n");
  // The number on the line after "startxref\n" (10 bytes) is the byte offset of the
  // cross-reference table.
  const qsizetype table = bytes.mid(start_at + 10).split('\n').value(0).toLongLong();
  // One subsection from object 0: the free entry 0 and the three objects.
  QVERIFY(bytes.mid(table).startsWith("xref\n0 4\n"));
  const QList<QByteArray> lines = bytes.mid(table).split('\n');
  for (const int number : {late, first, stream}) {
    const QByteArray entry = lines.value(2 + number);
    QVERIFY2(entry.endsWith(" 00000 n "), entry.constData());
    // The first ten digits of an entry are the object's byte offset.
    const qsizetype offset = entry.left(10).toLongLong();
    QVERIFY(bytes.mid(offset).startsWith(QByteArray::number(number) + " 0 obj\n"));
  }
  QVERIFY(bytes.contains("trailer\n<< /Size 4 /Root 2 0 R /Info 1 0 R >>"));

  // The stream's bytes inflate to what was given, and its length is theirs.
  const qsizetype begin = bytes.indexOf("stream\n") + 7;
  const qsizetype end = bytes.indexOf("\nendstream", begin);
  QVERIFY(bytes.contains("/Length " + QByteArray::number(end - begin)));
  QByteArray packed;
  const auto size = static_cast<std::uint32_t>(data.size());
  // qUncompress reads a 4-byte big-endian size before zlib data, so putting the size in front lets
  // it inflate the stream's bytes as they stand.
  Put32(packed, size);
  packed.append(bytes.mid(begin, end - begin));
  QCOMPARE(qUncompress(packed), QByteArray::fromStdString(data));
}

void PdfPartsTest::GlyphsStandForTheirCharacters_data() {
  QTest::addColumn<QByteArray>("cmap");
  QTest::addColumn<QList<uint>>("expected");  // by glyph, from glyph 0

  // Glyphs 0 to 26; any glyph left at 0 has no character.
  QList<uint> latin(27, 0);
  latin[3] = u' ';  // not the no-break space nor the carriage return
  latin[10] = u'A';
  latin[11] = u'B';
  latin[12] = u'C';
  latin[20] = 0x3B1;
  latin[21] = 0x3B2;
  latin[25] = 0x645;   // the letter, not its isolated form
  latin[26] = 0xFEE3;  // a form no character of its own stands for
  QList<uint> with_ideograph = latin;
  with_ideograph.resize(31);
  with_ideograph[30] = 0x9CE5;  // the ideograph, not the radical
  // Platform 3, encoding 1: the Windows map of the Basic Multilingual Plane; 31 glyphs are asked
  // for so glyph 30 is included.
  QTest::newRow("format 4") << Cmap({{3, 1, LatinGreekAndShared()}}) << with_ideograph;

  QList<uint> beyond(43, 0);
  beyond[10] = u'A';
  beyond[40] = 0x1F600;
  beyond[41] = 0x1F601;
  beyond[42] = 0x1F602;
  // With the Windows full-Unicode format 12 subtable present, only its groups count: space and
  // Greek, held only by the format 4 map, stay 0.
  QTest::newRow("format 12 over format 4")
      << Cmap({{3, 1, LatinGreekAndShared()},
               {3, 10, Format12({{0x41, 0x41, 10}, {0x1F600, 0x1F602, 40}})}})
      << beyond;
  // A group that runs past the glyphs asked for stops at them.
  QList<uint> short_of(12, 0);
  // 12 glyphs are asked for, so the group from 0x1F600 at glyph 10 fills only glyphs 10 and 11.
  short_of[10] = 0x1F600;
  short_of[11] = 0x1F601;
  QTest::newRow("format 12, glyphs asked for")
      << Cmap({{0, 4, Format12({{0x1F600, 0x10FFFF, 10}})}}) << short_of;
  // A Macintosh-platform map alone gives no characters: all 31 glyphs stay 0.
  QTest::newRow("only a Macintosh map")
      << Cmap({{1, 0, LatinGreekAndShared()}}) << QList<uint>(31, 0);
}

void PdfPartsTest::GlyphsStandForTheirCharacters() {
  QFETCH(QByteArray, cmap);
  QFETCH(QList<uint>, expected);
  const std::vector<char32_t> found =
      versetta::CharactersOfGlyphs(cmap, static_cast<std::size_t>(expected.size()));
  QCOMPARE(QList<uint>(found.begin(), found.end()), expected);
}

void PdfPartsTest::DamagedMapGivesWhatItHoldsAndNoMore() {
  const QByteArray whole = Cmap({{3, 1, LatinGreekAndShared()},
                                 {3, 10, Format12({{0x41, 0x41, 10}, {0x1F600, 0x1F602, 40}})}});
  // Every prefix, from empty to whole, still gives exactly 64 entries.
  for (qsizetype cut = 0; cut <= whole.size(); ++cut) {
    const std::vector<char32_t> found = CharactersOfGlyphs(whole.left(cut), 64);
    QCOMPARE(found.size(), std::size_t{64});
  }
  // Offsets that point past the end, and a segment count far beyond the table.
  QByteArray wild = Cmap({{3, 1, LatinGreekAndShared()}});
  // Byte 12 is the first byte of the one subtable's body, after the 4-byte header and one 8-byte
  // record.
  wild[12] = char(0x7F);
  QCOMPARE(CharactersOfGlyphs(wild, 64), std::vector<char32_t>(64, 0));
  QByteArray many = Cmap({{3, 1, LatinGreekAndShared()}});
  // 12 + 6 is the subtable's segCountX2 word; 0xFFFE claims 32767 segments.
  many[12 + 6] = char(0xFF);
  many[12 + 7] = char(0xFE);
  QCOMPARE(CharactersOfGlyphs(many, 64).size(), std::size_t{64});
}

void PdfPartsTest::HostileMapIsRefused_data() {
  QTest::addColumn<QByteArray>("cmap");
  // Each group would be read in full for every glyph in use, over and over.
  std::vector<Group> overlapping(2000, Group{0x20, 0x10FFFF, 1});
  QTest::newRow("format 12, overlapping groups") << Cmap({{3, 10, Format12(overlapping)}});
  QTest::newRow("format 12, groups out of order")
      << Cmap({{3, 10, Format12({{0x100, 0x1FF, 5}, {0x41, 0x5A, 10}})}});
  QTest::newRow("format 12, a group backwards") << Cmap({{3, 10, Format12({{0x5A, 0x41, 10}})}});
  // 0x10FFFF is the last Unicode code point.
  QTest::newRow("format 12, past the last character")
      << Cmap({{3, 10, Format12({{0x41, 0x7FFFFFFF, 10}})}});
  QByteArray counted = Cmap({{3, 10, Format12({{0x41, 0x5A, 10}})}});
  // The group count starts 12 bytes into a format 12 body, after format, reserved word, length and
  // language.
  counted[12 + 12] = char(0x10);  // 0x10000001 groups in a table that holds one
  QTest::newRow("format 12, more groups than the table holds") << counted;
  // 0x50 to 0x5A lies in both segments.
  QTest::newRow("format 4, overlapping segments")
      << Cmap({{3, 1, Format4({{0x41, 0x5A, 10 - 0x41, {}}, {0x50, 0x60, 40 - 0x50, {}}})}});
  QTest::newRow("format 4, a segment backwards")
      << Cmap({{3, 1, Format4({{0x5A, 0x41, 10 - 0x41, {}}})}});
}

void PdfPartsTest::HostileMapIsRefused() {
  QFETCH(QByteArray, cmap);
  QVERIFY(!versetta::CharacterMapIsSound(cmap));
  // A refused map gives every one of the 65536 glyphs no character.
  QCOMPARE(CharactersOfGlyphs(cmap, 0x10000), std::vector<char32_t>(0x10000, 0));
}

// The font the system resolves for `family` at 100 pixels; the tests check `familyName` so a
// substitute font does not pass.
QRawFont RawFont(const QString& family) {
  QFont font(family);
  font.setPixelSize(100);
  return QRawFont::fromFont(font);
}

// The big-endian words of `data`, summed as a TrueType check sum is.
std::uint32_t WordSum(const QByteArray& data) {
  std::uint32_t sum = 0;
  // Bytes past the last full word are not summed; the sum wraps modulo 2^32.
  for (qsizetype at = 0; at + 4 <= data.size(); at += 4) {
    const auto* b = reinterpret_cast<const unsigned char*>(data.constData() + at);
    sum += (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) |
           b[3];
  }
  return sum;
}

void PdfPartsTest::SubsetKeepsTheGlyphsInUseAndTheirParts() {
  const QRawFont raw = RawFont(QStringLiteral("Liberation Mono"));
  QCOMPARE(raw.familyName(), QStringLiteral("Liberation Mono"));
  const std::optional<versetta::TrueTypeFace> face = versetta::TrueTypeFace::Read(raw);
  QVERIFY(face.has_value());
  // Accented letters are built from the letter and the accent.
  const QList<quint32> used = raw.glyphIndexesForString(QStringLiteral("A\u00e9\u00c5\u1ec7"));
  const QList<quint32> left_out = raw.glyphIndexesForString(QStringLiteral("Z"));
  const QByteArray file = face->Subset({used.begin(), used.end()});
  // Each table of a font file is padded to a multiple of four bytes.
  QCOMPARE(file.size() % 4, 0);
  // A font file whose head table's checkSumAdjustment is right sums to 0xB1B0AFBA.
  QCOMPARE(WordSum(file), std::uint32_t{0xB1B0AFBA});

  QRawFont cut;
  cut.loadFromData(file, raw.pixelSize(), QFont::PreferDefaultHinting);
  QVERIFY(cut.isValid());
  for (const quint32 glyph : used) {
    const QPainterPath kept = cut.pathForGlyph(glyph);
    QVERIFY2(!kept.isEmpty(), qPrintable(QString::number(glyph)));
    // Glyph numbers stay the same in the subset, so each kept glyph has the same outline as in the
    // whole font.
    QCOMPARE(kept.boundingRect(), raw.pathForGlyph(glyph).boundingRect());
  }
  // Z's glyph is not used, so the subset keeps no outline for it.
  QVERIFY(cut.pathForGlyph(left_out.value(0)).isEmpty());
}

void PdfPartsTest::OnlyTrueTypeOutlinesAreReadAsAFace() {
  QVERIFY(versetta::TrueTypeFace::Read(RawFont(QStringLiteral("DejaVu Sans"))).has_value());
  // CFF outlines, in a collection.
  const QRawFont cff = RawFont(QStringLiteral("Noto Sans CJK JP"));
  QCOMPARE(cff.familyName(), QStringLiteral("Noto Sans CJK JP"));
  // The font is in use but has CFF outlines, so it is not read as a face; an empty QRawFont is not
  // read either.
  QVERIFY(!versetta::TrueTypeFace::Read(cff).has_value());
  QVERIFY(!versetta::TrueTypeFace::Read(QRawFont()).has_value());
}

// A font file of `tables`, by tag, in the order of their tags.
QByteArray FontFile(const std::map<QByteArray, QByteArray>& tables) {
  // An sfnt header (version 0x00010000, table count, zeroed search fields), then a 16-byte record
  // per table: tag, a zero check sum, offset, length.
  QByteArray out;
  Put32(out, 0x00010000);
  Put16(out, static_cast<std::uint32_t>(tables.size()));
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, 0);
  // Data begins after the header and records: with 13 tables, at 12 + 16 * 13 = 220.
  auto offset = static_cast<std::uint32_t>(12 + 16 * tables.size());
  // std::map hands the tags over in byte order, which is the order a table directory needs.
  for (const auto& [tag, data] : tables) {
    out.append(tag);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, static_cast<std::uint32_t>(data.size()));
    // Each offset is rounded up to four bytes, to match the padding written below.
    offset += (static_cast<std::uint32_t>(data.size()) + 3) & ~3u;
  }
  for (const auto& [tag, data] : tables) {
    out.append(data);
    while (out.size() % 4 != 0) out.append('\0');
  }
  return out;
}

void PdfPartsTest::FaceWithAHostileMapIsDrawnFromItsOutlines() {
  const QRawFont mono = RawFont(QStringLiteral("Liberation Mono"));
  std::map<QByteArray, QByteArray> tables;
  // Liberation Mono's own tables except cmap, which is built below.
  for (const char* tag : {"OS/2", "cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp",
                          "name", "post", "prep"}) {
    tables[tag] = mono.fontTable(tag);
  }
  // Its own map for the letters, and groups over every character laid on top.
  const QList<quint32> letters = mono.glyphIndexesForString(QStringLiteral("Sing"));
  std::vector<Segment> own;
  for (const QChar c : QStringLiteral("Sing")) {
    const quint32 glyph = mono.glyphIndexesForString(c).value(0);
    // A delta of glyph minus character sends each letter to the glyph Liberation Mono gives it.
    own.push_back({c.unicode(), c.unicode(), static_cast<int>(glyph) - c.unicode(), {}});
  }
  // "Sing" is not in code order (S, then g, i, n), and format 4 segments must ascend.
  std::sort(own.begin(), own.end(),
            [](const Segment& a, const Segment& b) { return a.first < b.first; });
  tables["cmap"] = Cmap({{3, 1, Format4(own)},
                         {3, 10, Format12(std::vector<Group>(2000, Group{0x20, 0x10FFFF, 1}))}});
  QRawFont hostile;
  hostile.loadFromData(FontFile(tables), 100, QFont::PreferDefaultHinting);
  QVERIFY(hostile.isValid());
  // The hostile format 12 groups make the face unreadable even though its format 4 map is sound.
  QVERIFY(!versetta::TrueTypeFace::Read(hostile).has_value());

  versetta::PdfCanvas canvas(QSizeF(595, 842), QPointF(36, 36), 72);
  QList<QPointF> places;
  for (int i = 0; i < letters.size(); ++i) places.append(QPointF(10 + 60 * i, 100));
  // Four letters at x = 10, 70, 130 and 190.
  canvas.DrawGlyphs(hostile, letters, places, Qt::black, {});
  const QByteArray pdf = canvas.Finish(QStringLiteral("Hostile"));
  // The glyphs are written as a Type 3 font drawn from their outlines, and no TrueType font file
  // is embedded.
  QVERIFY(pdf.contains("/Subtype /Type3"));
  QVERIFY(!pdf.contains("/FontFile2"));
}

QTEST_MAIN(PdfPartsTest)
#include "pdf_parts_test.moc"
