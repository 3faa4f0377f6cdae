// Little-endian reading and writing over byte buffers. The reader never reads past
// its data: every read that would fails with "Stream read error".
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace versetta {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

  std::uint8_t U8();
  std::uint16_t U16();
  std::uint32_t U32();
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  // The next `count` bytes, which must all be there.
  std::span<const std::uint8_t> Bytes(std::size_t count);
  std::string_view Chars(std::size_t count);
  void Skip(std::size_t count) { Bytes(count); }

  std::size_t Position() const { return pos_; }
  std::size_t Remaining() const { return data_.size() - pos_; }
  bool AtEnd() const { return pos_ == data_.size(); }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
};

class ByteWriter {
 public:
  void U8(std::uint8_t v) { out_.push_back(v); }
  void U16(std::uint16_t v);
  void U32(std::uint32_t v);
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void Bytes(std::span<const std::uint8_t> bytes);
  void Chars(std::string_view chars);
  // Overwrites a u16 written earlier at `offset`.
  void PatchU16(std::size_t offset, std::uint16_t v);

  std::size_t Size() const { return out_.size(); }
  std::vector<std::uint8_t>& Data() { return out_; }
  std::vector<std::uint8_t> Take() { return std::move(out_); }

 private:
  std::vector<std::uint8_t> out_;
};

}  // namespace versetta
