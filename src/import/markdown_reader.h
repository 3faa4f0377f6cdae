// Markdown: the words without markup, read with md4c. Each heading opens a section;
// paragraphs, list items and table rows become lines, line breaks inside a paragraph
// stay (verse is written that way), raw HTML goes.
#pragma once

#include <string_view>

#include "import/imported_document.h"

namespace versetta {

class MarkdownReader {
 public:
  // `text` is UTF-8.
  static ImportedDocument Read(std::string_view text);
};

}  // namespace versetta
