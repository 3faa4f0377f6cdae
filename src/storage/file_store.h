// The packed file container ("SFP1") that carries the default collection inside
// the program: named files, each cut into chunks of at most 65533 bytes and packed
// with a run-length scheme. Reading checks every length against the data, so a
// damaged container is an error, never a crash.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace versetta {

struct StoredFile {
  std::string Name;
  std::vector<std::uint8_t> Contents;
};

class FileStore {
 public:
  static constexpr std::size_t kChunkSize = 65533;

  // Reads a container, "SFP1" or the older unpacked variant, and unpacks every
  // file. Fails with "Stream read error" on damaged data.
  static FileStore Read(std::span<const std::uint8_t> container);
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
