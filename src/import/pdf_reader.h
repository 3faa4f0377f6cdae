// PDF through poppler's C++ library: the text of each page as a section of its own.
// A word hyphenated at a line's end is joined again; running headers, footers and page
// numbers that stand at the top or bottom of most pages are dropped. A locked, damaged
// or text-less PDF (a scan) is refused.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "import/imported_document.h"

namespace versetta {

class PdfReader {
 public:
  static ImportedDocument Read(std::string_view bytes, const std::string& file);
  // The pages' lines cleaned as above; exposed for the tests of the cleaning alone.
  static std::vector<std::vector<std::string>> CleanPages(
      std::vector<std::vector<std::string>> pages);
};

}  // namespace versetta
