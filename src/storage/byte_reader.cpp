/*
 * Reads little-endian values from a borrowed byte span and writes them into a growing vector.
 * Every read goes through Bytes, which checks Remaining before it advances pos_, so a short buffer
 * throws kStreamReadError and leaves the position unchanged. The writer appends the low byte
 * first.
 */
#include "storage/byte_reader.h"

#include "storage/storage_error.h"

namespace versetta {

std::span<const std::uint8_t> ByteReader::Bytes(std::size_t count) {
  if (count > Remaining()) throw StorageError(kStreamReadError);
  auto part = data_.subspan(pos_, count);
  pos_ += count;
  return part;
}

std::string_view ByteReader::Chars(std::size_t count) {
  auto part = Bytes(count);
  // A view into the reader's data, not a copy. It stays valid only as long as the span the reader
  // was built on.
  return {reinterpret_cast<const char*>(part.data()), part.size()};
}

std::uint8_t ByteReader::U8() { return Bytes(1)[0]; }

std::uint16_t ByteReader::U16() {
  auto b = Bytes(2);
  // Low byte first: the bytes 0x34, 0x12 give 0x1234.
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t ByteReader::U32() {
  auto b = Bytes(4);
  return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
         (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

void ByteWriter::U16(std::uint16_t v) {
  out_.push_back(static_cast<std::uint8_t>(v));
  out_.push_back(static_cast<std::uint8_t>(v >> 8));
}

void ByteWriter::U32(std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out_.push_back(static_cast<std::uint8_t>(v >> shift));
}

void ByteWriter::Bytes(std::span<const std::uint8_t> bytes) {
  out_.insert(out_.end(), bytes.begin(), bytes.end());
}

void ByteWriter::Chars(std::string_view chars) {
  out_.insert(out_.end(), chars.begin(), chars.end());
}

void ByteWriter::PatchU16(std::size_t offset, std::uint16_t v) {
  // at() throws std::out_of_range, not StorageError, when offset + 1 lies beyond what was written.
  out_.at(offset) = static_cast<std::uint8_t>(v);
  out_.at(offset + 1) = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace versetta
