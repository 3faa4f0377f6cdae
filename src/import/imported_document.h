// What a reader makes of a file before it becomes texts: sections of lines, each
// section with the heading that opened it (empty when none did).
#pragma once

#include <string>
#include <vector>

namespace versetta {

struct ImportedSection {
  std::string Heading;
  // UTF-8 lines; an empty line separates paragraphs or stanzas.
  std::vector<std::string> Lines;
};

struct ImportedDocument {
  std::vector<ImportedSection> Sections;
  // A title the document gives itself (a screenplay's title page), else empty.
  std::string Title;
};

}  // namespace versetta
