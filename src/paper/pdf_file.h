// The bytes of a PDF file, written object by object: the header first, then each
// object whenever it is ready, in any order, and at the end the table that says where
// every object starts. Streams are compressed with Flate.
//
//   PdfFile file;
//   const int catalog = file.Reserve();       // a number, for an object written later
//   file.Object(catalog, "<< /Type /Catalog /Pages 2 0 R >>");
//   QByteArray bytes = file.Finish(catalog, info);
#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace versetta {

// Appends `value` with at most `decimals` places and no trailing zeros ("12.5", "0").
void AppendPdfNumber(std::string& out, double value, int decimals = 2);
// A text string: UTF-16 with its byte-order mark, in hexadecimal ("<FEFF0041>").
std::string PdfTextString(const QString& text);

class PdfFile {
 public:
  PdfFile();

  int Reserve();
  // The object `number` whose whole body is `body` (a dictionary, an array, ...).
  void Object(int number, std::string_view body);
  int Add(std::string_view body);
  // A stream object: `entries` are the dictionary's own, beside its length and filter.
  void Stream(int number, std::string_view entries, std::string_view data);
  int AddStream(std::string_view entries, std::string_view data);

  // The file, with `root` as its catalog and `info` as its document information.
  QByteArray Finish(int root, int info);

 private:
  void Start(int number);

  QByteArray out_;
  std::vector<qsizetype> offsets_{0};  // by object number; 0 for none (number 0 is free)
};

}  // namespace versetta
