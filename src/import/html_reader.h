// HTML pages (.htm, .html), Versetta's own export among them: the text of the body,
// with line breaks where the page breaks lines (<br>, paragraphs, blocks, list items,
// rows, the lines of <pre>); each heading opens a section. Scripts, styles, the head
// and comments go. A single pass over the bytes: no tree is built, so neither depth
// nor unclosed tags cost more than the page's length.
#pragma once

#include <string_view>

#include "import/imported_document.h"

namespace versetta {

class HtmlReader {
 public:
  // `text` is UTF-8.
  static ImportedDocument Read(std::string_view text);
};

}  // namespace versetta
