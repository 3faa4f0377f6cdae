// Feeds arbitrary bytes to the table-file reader: it must end in a table or in a
// StorageError, never crash, hang or allocate for data it has not seen.
#include <cstddef>
#include <cstdint>
#include <span>

#include "storage/storage_error.h"
#include "storage/table_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  versetta::Table table;
  try {
    versetta::TableFile::Decode(table, std::span(data, size));
    // Whatever loaded must write and read back to the same records.
    const auto bytes = versetta::TableFile::Encode(table);
    versetta::Table again;
    versetta::TableFile::Decode(again, bytes);
    if (again.Records().Size() != table.Records().Size()) __builtin_trap();
    for (std::size_t r = 0; r < table.Records().Size(); ++r) {
      if (again.Records().Get(r) != table.Records().Get(r)) __builtin_trap();
    }
  } catch (const versetta::StorageError&) {
  }
  return 0;
}
