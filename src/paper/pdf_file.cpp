/*
 * Builds a PDF in one byte buffer. The constructor writes the header, and each Object or Stream
 * call appends one object, noting where it starts under its number. Finish then appends the
 * cross-reference table and trailer from those positions. Reserve hands out a number before its
 * body exists, so earlier objects can point at later ones.
 */
#include "paper/pdf_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace versetta {
namespace {

// Fast and still small: the streams are mostly glyph codes and numbers.
constexpr int kCompressionLevel = 1;
// qCompress puts the length before the zlib stream; PDF wants the stream alone.
constexpr qsizetype kQtLengthPrefix = 4;

}  // namespace

void AppendPdfNumber(std::string& out, double value, int decimals) {
  // NaN and infinity are written as 0.
  if (!std::isfinite(value)) value = 0;
  char buffer[48];
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (error != std::errc()) {
    out += '0';
    return;
  }
  char* last = end;
  // Trailing zeros are trimmed only when there are decimals, so "100" keeps its zeros while
  // "12.50" becomes "12.5" and "3.00" becomes "3".
  if (decimals > 0) {
    while (last[-1] == '0') --last;
    if (last[-1] == '.') --last;
  }
  const std::string_view number(buffer, static_cast<std::size_t>(last - buffer));
  // A small negative value such as -0.001 formats as "-0.00" and trims to "-0", so it is written
  // as "0".
  out += number == "-0" ? std::string_view("0") : number;
}

std::string PdfTextString(const QString& text) {
  std::string out = "<FEFF";
  char unit[8];
  for (const QChar character : text) {
    // Each UTF-16 unit gives four hex digits, so a character beyond the first plane appears as its
    // surrogate pair.
    std::snprintf(unit, sizeof unit, "%04X", character.unicode());
    out += unit;
  }
  out += '>';
  return out;
}

PdfFile::PdfFile() {
  // The second line's high bytes tell file tools the file is binary.
  out_.append("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

int PdfFile::Reserve() {
  offsets_.push_back(0);
  return static_cast<int>(offsets_.size()) - 1;
}

void PdfFile::Start(int number) {
  // The offset recorded is the position of the "N 0 obj" line, which is where the cross-reference
  // entry must point.
  offsets_[static_cast<std::size_t>(number)] = out_.size();
  out_.append(QByteArray::number(number)).append(" 0 obj\n");
}

void PdfFile::Object(int number, std::string_view body) {
  Start(number);
  out_.append(body.data(), static_cast<qsizetype>(body.size())).append("\nendobj\n");
}

int PdfFile::Add(std::string_view body) {
  const int number = Reserve();
  Object(number, body);
  return number;
}

void PdfFile::Stream(int number, std::string_view entries, std::string_view data) {
  const QByteArray packed = qCompress(reinterpret_cast<const uchar*>(data.data()),
                                      static_cast<qsizetype>(data.size()), kCompressionLevel);
  const QByteArrayView stream = QByteArrayView(packed).sliced(kQtLengthPrefix);
  Start(number);
  out_.append("<< ").append(entries.data(), static_cast<qsizetype>(entries.size()));
  out_.append(" /Filter /FlateDecode /Length ").append(QByteArray::number(stream.size()));
  out_.append(" >>\nstream\n").append(stream).append("\nendstream\nendobj\n");
}

int PdfFile::AddStream(std::string_view entries, std::string_view data) {
  const int number = Reserve();
  Stream(number, entries, data);
  return number;
}

QByteArray PdfFile::Finish(int root, int info) {
  const qsizetype table = out_.size();
  out_.append("xref\n0 ").append(QByteArray::number(offsets_.size())).append("\n");
  out_.append("0000000000 65535 f \n");
  char entry[24];
  // Entry 0 was written just above as the head of the free list.
  for (std::size_t number = 1; number < offsets_.size(); ++number) {
    // An object reserved and never written is free.
    const qsizetype offset = offsets_[number];
    // Each entry comes to exactly 20 bytes: ten digits, a space, five digits, a space, the letter,
    // a space and a newline.
    std::snprintf(entry, sizeof entry, offset > 0 ? "%010lld 00000 n \n" : "%010lld 00000 f \n",
                  static_cast<long long>(offset));
    out_.append(entry);
  }
  out_.append("trailer\n<< /Size ").append(QByteArray::number(offsets_.size()));
  out_.append(" /Root ").append(QByteArray::number(root)).append(" 0 R");
  out_.append(" /Info ").append(QByteArray::number(info)).append(" 0 R >>\n");
  out_.append("startxref\n").append(QByteArray::number(table)).append("\n%%EOF\n");
  // The buffer is moved out, so Finish can be called only once.
  return std::move(out_);
}

}  // namespace versetta
