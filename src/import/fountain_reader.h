// Fountain screenplays: speakers, speeches and directions each kept as lines, a blank
// line between blocks; sections (# ...) open sections; the title page gives the title;
// notes, boneyard, synopses, page breaks and emphasis marks go.
#pragma once

#include <string_view>

#include "import/imported_document.h"

namespace versetta {

class FountainReader {
 public:
  // `text` is UTF-8.
  static ImportedDocument Read(std::string_view text);
};

}  // namespace versetta
