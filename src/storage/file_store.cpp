/*
 * Builds and parses the "SFP1" container. Write cuts each file into chunks, packs each chunk with
 * PackChunk behind a u16 body length, and then fills in the entry's stored length. Reading runs
 * Entries first, which parses the headers into spans over the container, and then UnpackEntry,
 * which unpacks block by block through UnpackBlock. Read gathers the pieces into StoredFile
 * objects. Every length is checked, and any mismatch ends in Damaged.
 */
#include "storage/file_store.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "storage/byte_reader.h"
#include "storage/file_io.h"
#include "storage/storage_error.h"

namespace versetta {
namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'S', 'F', 'P', '1'};

// Every malformed-data path ends here, so all damage reaches callers as the same kStreamReadError.
[[noreturn]] void Damaged() { throw StorageError(kStreamReadError); }

// Lengths are stored as signed 32-bit words, and a negative one would become a huge size_t.
std::size_t NonNegative(std::int32_t value) {
  if (value < 0) Damaged();
  return static_cast<std::size_t>(value);
}

// A run count: one byte when below 256, otherwise 0 and a u16.
void WriteCount(ByteWriter& out, std::size_t count) {
  // Callers pass run - 1 for runs of at least 4 within a chunk of at most 65533 bytes. So the
  // count is never 0, which ReadCount would take as the u16 escape, and it always fits a u16.
  if (count < 256) {
    out.U8(static_cast<std::uint8_t>(count));
  } else {
    out.U8(0);
    out.U16(static_cast<std::uint16_t>(count));
  }
}

std::size_t ReadCount(ByteReader& in) {
  const std::uint8_t count = in.U8();
  return count != 0 ? count : in.U16();
}

std::size_t RunLength(std::span<const std::uint8_t> chunk, std::size_t pos) {
  std::size_t end = pos + 1;
  while (end < chunk.size() && chunk[end] == chunk[pos]) ++end;
  return end - pos;
}

void Append(std::vector<std::uint8_t>& out, std::size_t limit,
            std::span<const std::uint8_t> bytes) {
  // Comparing against limit - out.size() cannot overflow. Callers keep out.size() <= limit.
  if (bytes.size() > limit - out.size()) Damaged();
  out.insert(out.end(), bytes.begin(), bytes.end());
}

void AppendFill(std::vector<std::uint8_t>& out, std::size_t limit, std::uint8_t fill,
                std::size_t times) {
  if (times > limit - out.size()) Damaged();
  out.insert(out.end(), times, fill);
}

}  // namespace

std::vector<std::uint8_t> FileStore::PackChunk(std::span<const std::uint8_t> chunk) {
  std::array<bool, 256> seen{};
  for (std::uint8_t b : chunk) seen[b] = true;
  // The lowest byte value absent from the chunk becomes the marker, so no literal byte can be
  // mistaken for it.
  const auto missing = std::find(seen.begin(), seen.end(), false);

  ByteWriter out;
  if (missing != seen.end()) {
    // Marker mode: runs of 4 or more become marker, byte, count.
    const auto marker = static_cast<std::uint8_t>(missing - seen.begin());
    out.U16(marker);
    for (std::size_t pos = 0; pos < chunk.size();) {
      const std::size_t run = RunLength(chunk, pos);
      // A run costs 3 bytes here when its count is below 256. For example, six 'a' become marker,
      // 'a', 5.
      if (run >= 4) {
        out.U8(marker);
        out.U8(chunk[pos]);
        WriteCount(out, run - 1);
        pos += run;
      } else {
        out.U8(chunk[pos++]);
      }
    }
    return out.Take();
  }

  // Table mode: every byte value occurs, so runs of 5 or more are kept as one
  // copied byte and a count, and the counts' offsets are listed at the end.
  out.U16(0);
  std::vector<std::uint16_t> offsets;
  for (std::size_t pos = 0; pos < chunk.size();) {
    const std::size_t run = RunLength(chunk, pos);
    out.U8(chunk[pos]);
    // Each run costs its byte, a count and a u16 table entry, 4 bytes in all, so it pays only from
    // 5. For example, seven 'x' at the start give 'x', 6, and offset 3 points at the count.
    if (run >= 5) {
      offsets.push_back(static_cast<std::uint16_t>(out.Size()));
      WriteCount(out, run - 1);
      pos += run;
    } else {
      ++pos;
    }
  }
  // The header becomes the end of the data. With every byte value present, at least 256 data bytes
  // follow it, so the word is at least 258 and UnpackBlock tells it apart from a marker.
  out.PatchU16(0, static_cast<std::uint16_t>(out.Size()));
  for (auto it = offsets.rbegin(); it != offsets.rend(); ++it) out.U16(*it);
  return out.Take();
}

void FileStore::UnpackBlock(std::span<const std::uint8_t> body, std::size_t limit,
                            std::vector<std::uint8_t>& out) {
  ByteReader head(body);
  const std::uint16_t word = head.U16();
  if (word < 256) {
    const auto marker = static_cast<std::uint8_t>(word);
    ByteReader in(body.subspan(2));
    while (!in.AtEnd()) {
      const std::uint8_t b = in.U8();
      if (b == marker) {
        const std::uint8_t fill = in.U8();
        AppendFill(out, limit, fill, ReadCount(in) + 1);
      } else {
        AppendFill(out, limit, b, 1);
      }
    }
    return;
  }

  const std::size_t data_end = word;
  // The data end must lie within the body and leave a whole number of u16 table entries.
  if (data_end > body.size() || (body.size() - data_end) % 2 != 0) Damaged();
  ByteReader table(body.subspan(data_end));
  std::vector<std::uint16_t> offsets;
  while (!table.AtEnd()) offsets.push_back(table.U16());

  std::size_t pos = 2;
  // The table lists the last run first.
  for (auto it = offsets.rbegin(); it != offsets.rend(); ++it) {
    const std::size_t offset = *it;
    // Each offset must pass the previous run, leaving room for its fill byte at offset - 1, and
    // stay before the table. So the offsets must ascend.
    if (offset <= pos || offset >= data_end) Damaged();
    Append(out, limit, body.subspan(pos, offset - 1 - pos));
    const std::uint8_t fill = body[offset - 1];
    ByteReader count_in(body.subspan(offset, data_end - offset));
    const std::size_t count = ReadCount(count_in);
    AppendFill(out, limit, fill, count + 1);
    // Resumes after the one- or three-byte count. In the example above, pos goes from 2 to 4.
    pos = offset + count_in.Position();
  }
  Append(out, limit, body.subspan(pos, data_end - pos));
}

std::vector<StoredEntry> FileStore::Entries(std::span<const std::uint8_t> container) {
  std::vector<StoredEntry> entries;
  ByteReader in(container);
  // Without the magic, the container is the older variant: a count, an ignored word, then raw
  // entries.
  const bool packed =
      container.size() >= 4 && std::equal(kMagic.begin(), kMagic.end(), container.begin());
  if (packed) in.Skip(4);
  const std::size_t count = NonNegative(in.I32());
  if (!packed) in.Skip(4);  // The older variant's ignored word.
  // Every entry takes at least 12 bytes: no more are reserved than could be there.
  entries.reserve(std::min(count, in.Remaining() / 12));
  for (std::size_t i = 0; i < count; ++i) {
    StoredEntry entry;
    entry.Packed = packed;
    entry.Name = std::string(in.Chars(NonNegative(in.I32())));
    if (packed) {
      const std::size_t stored_length = NonNegative(in.I32());
      entry.Size = NonNegative(in.I32());
      // The stored length counts the size field just read plus the blocks, so an empty file stores
      // 4.
      if (stored_length < 4) Damaged();
      entry.Data = in.Bytes(stored_length - 4);
    } else {
      entry.Data = in.Bytes(NonNegative(in.I32()));
      entry.Size = entry.Data.size();
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

void FileStore::UnpackEntry(const StoredEntry& entry,
                            const std::function<void(std::span<const std::uint8_t>)>& piece) {
  if (!entry.Packed) {
    // Raw contents are also handed out in pieces of at most kChunkSize bytes.
    for (auto rest = entry.Data; !rest.empty();) {
      const auto part = rest.first(std::min(rest.size(), kChunkSize));
      piece(part);
      rest = rest.subspan(part.size());
    }
    return;
  }
  ByteReader blocks(entry.Data);
  std::size_t done = 0;
  std::vector<std::uint8_t> chunk;
  while (!blocks.AtEnd()) {
    const std::uint16_t body_length = blocks.U16();
    chunk.clear();
    // A block packs one chunk: it never unpacks to more than a chunk, nor past the
    // stated size.
    UnpackBlock(blocks.Bytes(body_length), std::min(kChunkSize, entry.Size - done), chunk);
    done += chunk.size();
    piece(chunk);
  }
  // Also catches blocks that end before the stated size is reached.
  if (done != entry.Size) Damaged();
}

FileStore FileStore::Read(std::span<const std::uint8_t> container) {
  FileStore store;
  for (const auto& entry : Entries(container)) {
    StoredFile file{entry.Name, {}};
    UnpackEntry(entry, [&](std::span<const std::uint8_t> piece) {
      file.Contents.insert(file.Contents.end(), piece.begin(), piece.end());
    });
    store.files_.push_back(std::move(file));
  }
  return store;
}

std::vector<std::uint8_t> FileStore::Write(const std::vector<StoredFile>& files) {
  ByteWriter out;
  out.Bytes(kMagic);
  out.I32(static_cast<std::int32_t>(files.size()));
  for (const auto& file : files) {
    out.I32(static_cast<std::int32_t>(file.Name.size()));
    out.Chars(file.Name);
    const std::size_t length_at = out.Size();
    out.I32(0);  // Stored length, filled in below.
    out.I32(static_cast<std::int32_t>(file.Contents.size()));
    std::span<const std::uint8_t> rest(file.Contents);
    while (!rest.empty()) {
      const auto chunk = rest.first(std::min(rest.size(), kChunkSize));
      const auto body = PackChunk(chunk);
      out.U16(static_cast<std::uint16_t>(body.size()));
      out.Bytes(body);
      rest = rest.subspan(chunk.size());
    }
    // Leaves out the length field itself, counting the size field and blocks as Entries expects.
    const auto stored_length = static_cast<std::uint32_t>(out.Size() - length_at - 4);
    auto& data = out.Data();
    for (int k = 0; k < 4; ++k)
      data[length_at + k] = static_cast<std::uint8_t>(stored_length >> (8 * k));
  }
  return out.Take();
}

bool FileStore::Extract(std::size_t index, const std::filesystem::path& path) const {
  if (index >= files_.size()) return false;
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  try {
    WriteFileAtomically(path, files_[index].Contents);
    return true;
  } catch (const StorageError&) {
    return false;
  }
}

}  // namespace versetta
