// Feeds arbitrary bytes to the container reader and to the block unpacker.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "storage/file_store.h"
#include "storage/storage_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  try {
    const auto store = versetta::FileStore::Read(bytes);
    // A container that reads must pack and read back to the same files.
    const auto again = versetta::FileStore::Read(versetta::FileStore::Write(store.Files()));
    if (again.Files().size() != store.Files().size()) __builtin_trap();
    for (std::size_t i = 0; i < store.Files().size(); ++i) {
      if (again.Files()[i].Contents != store.Files()[i].Contents) __builtin_trap();
    }
  } catch (const versetta::StorageError&) {
  }
  try {
    std::vector<std::uint8_t> out;
    versetta::FileStore::UnpackBlock(bytes, 1 << 20, out);
  } catch (const versetta::StorageError&) {
  }
  // Packing any chunk and unpacking it gives the chunk back.
  const auto chunk = bytes.first(std::min<std::size_t>(size, versetta::FileStore::kChunkSize));
  const auto body = versetta::FileStore::PackChunk(chunk);
  if (body.size() > chunk.size() + 2) __builtin_trap();
  std::vector<std::uint8_t> back;
  versetta::FileStore::UnpackBlock(body, chunk.size(), back);
  if (!std::equal(back.begin(), back.end(), chunk.begin(), chunk.end())) __builtin_trap();
  return 0;
}
