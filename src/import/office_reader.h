// Word (.docx), OpenDocument text (.odt) and EPUB (.epub): zips of XML, unpacked with
// ZipArchive and read with pugixml, which never expands entities a DTD declares.
//   .docx, .odt  paragraphs in order, headings opening sections
//   .epub        the chapters in the spine's reading order, one section each
#pragma once

#include <string>
#include <string_view>

#include "import/imported_document.h"

namespace versetta {

class OfficeReader {
 public:
  // Each throws ImportRefusal naming `file` when the zip or its XML is broken.
  static ImportedDocument ReadDocx(std::string_view bytes, const std::string& file);
  static ImportedDocument ReadOdt(std::string_view bytes, const std::string& file);
  static ImportedDocument ReadEpub(std::string_view bytes, const std::string& file);
};

}  // namespace versetta
