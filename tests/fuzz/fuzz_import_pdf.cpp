// Feeds arbitrary bytes to the PDF reader (poppler, then the cleaning of running heads,
// page numbers and hyphens): it must end in texts or an ImportRefusal, never crash or
// hang, and what it gives must hold valid bodies within the limits.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "import/import_limits.h"
#include "import/import_refusal.h"
#include "import/text_importer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const auto texts =
        versetta::TextImporter::Import("a.pdf", bytes, {versetta::SplitMode::kSections, {}});
    for (const auto& text : texts) {
      if (text.Body.empty() || text.Body.size() > versetta::kImportTextLimit) __builtin_trap();
      if (text.WordCount != versetta::TextImporter::CountWords(text.Body)) __builtin_trap();
    }
  } catch (const versetta::ImportRefusal&) {
  }
  return 0;
}
