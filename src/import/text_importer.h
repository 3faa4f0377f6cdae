// Bytes of a file in, texts for the collection out: the reader is chosen by the
// file's extension, the document is split as asked, each text gets a suggested
// title, its word count and the encoding it was read in. A file that cannot give
// texts is refused with an ImportRefusal naming it and saying why.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "import/imported_document.h"

namespace versetta {

enum class SplitMode {
  kNone,        // one text per file, sections one after the other
  kSections,    // one text per section (heading, chapter, page)
  kBlankLines,  // one text per run of lines between blank lines
};

struct ImportOptions {
  SplitMode Split = SplitMode::kNone;
  // An ICU encoding name that overrides detection for plain text; empty detects.
  std::string Encoding;
};

struct ImportedText {
  // From the heading or the file's name, at most the title box's 25 UTF-16 units.
  std::string Title;
  // UTF-8, lines after "\n".
  std::string Body;
  // The headings of the sections the text holds, in order (empty for untitled ones).
  std::vector<std::string> Sections;
  std::string Encoding;
  std::size_t WordCount = 0;
};

class TextImporter {
 public:
  // `file` is the file's name or path, used for its extension, the title and messages.
  static std::vector<ImportedText> Import(std::string_view file, std::string_view bytes,
                                          const ImportOptions& options = {});
  // Whether the extension of `file` is one of the formats read here.
  static bool Supports(std::string_view file);
  // The title a text would get: control and direction characters gone, blanks
  // trimmed, cut to 25 UTF-16 units without splitting a character.
  static std::string SuggestTitle(std::string_view text);
  // Runs of characters between blanks and line breaks.
  static std::size_t CountWords(std::string_view text);
};

}  // namespace versetta
