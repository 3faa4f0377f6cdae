// The packed file container ("SFP1") that carries the default collection inside
// the program: named files, each cut into chunks of at most 65533 bytes and packed
// with a run-length scheme. Reading checks every length against the data, so a
// damaged container is an error, never a crash.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace versetta {

struct StoredFile {
  std::string Name;
  std::vector<std::uint8_t> Contents;
};

// A stored file as the container describes it, before anything is unpacked.
struct StoredEntry {
  std::string Name;
  std::size_t Size = 0;                // the unpacked size the container states
  bool Packed = true;                  // blocks of an "SFP1" container, or raw bytes
  std::span<const std::uint8_t> Data;  // the blocks, or the raw contents
};

class FileStore {
 public:
  static constexpr std::size_t kChunkSize = 65533;

  // Reads a container, "SFP1" or the older unpacked variant, and unpacks every
  // file. Fails with "Stream read error" on damaged data.
  static FileStore Read(std::span<const std::uint8_t> container);

  // The names and stated sizes of the stored files, read without unpacking any of
  // them, so that a container of any size costs no more than its own bytes. Fails
  // with "Stream read error" when the entries themselves are damaged.
  static std::vector<StoredEntry> Entries(std::span<const std::uint8_t> container);
  // Unpacks one entry a block at a time, handing each unpacked piece (at most
  // kChunkSize bytes) to `piece`. Fails with "Stream read error" as soon as the
  // data goes wrong, also when it would unpack to more than the stated size.
  static void UnpackEntry(const StoredEntry& entry,
                          const std::function<void(std::span<const std::uint8_t>)>& piece);
  // Packs `files` into an "SFP1" container.
  static std::vector<std::uint8_t> Write(const std::vector<StoredFile>& files);

  static std::vector<std::uint8_t> PackChunk(std::span<const std::uint8_t> chunk);
  // Unpacks one block body, appending to `out`; fails instead of letting `out`
  // grow past `limit` bytes or reading past the body.
  static void UnpackBlock(std::span<const std::uint8_t> body, std::size_t limit,
                          std::vector<std::uint8_t>& out);

  const std::vector<StoredFile>& Files() const { return files_; }

  // Writes stored file `index` to `path`, creating missing folders on the way.
  // The write is atomic; returns false when the file cannot be written (or there
  // is no such file), leaving any previous file whole.
  bool Extract(std::size_t index, const std::filesystem::path& path) const;

 private:
  std::vector<StoredFile> files_;
};

}  // namespace versetta
