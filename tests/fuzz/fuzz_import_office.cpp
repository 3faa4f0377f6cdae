// Feeds arbitrary bytes to the .docx, .odt and .epub readers (libzip under the
// import limits, pugixml): each must end in texts or an ImportRefusal, never crash or hang,
// and what it gives must hold valid titles and bodies within the limits.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "import/import_limits.h"
#include "import/import_refusal.h"
#include "import/text_importer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the format and the split, the rest is the file.
  static constexpr const char* kFiles[] = {"a.docx", "a.odt", "a.epub"};
  const std::string_view file = kFiles[data[0] % 3];
  const auto mode = static_cast<versetta::SplitMode>((data[0] / 3) % 3);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    for (const auto& text : versetta::TextImporter::Import(file, bytes, {mode, {}})) {
      if (text.Body.empty() || text.Body.size() > versetta::kImportTextLimit) __builtin_trap();
      if (text.Title.size() > 4 * versetta::kImportTitleLimit) __builtin_trap();
      if (text.WordCount != versetta::TextImporter::CountWords(text.Body)) __builtin_trap();
    }
  } catch (const versetta::ImportRefusal&) {
  }
  return 0;
}
