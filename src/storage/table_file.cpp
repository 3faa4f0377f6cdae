#include "storage/table_file.h"

#include <string_view>

#include "storage/ascii_case.h"
#include "storage/byte_reader.h"
#include "storage/file_io.h"
#include "storage/storage_error.h"

namespace versetta {
namespace {

bool IsSupported(std::uint8_t code) {
  return code == static_cast<std::uint8_t>(FieldType::Integer) ||
         code == static_cast<std::uint8_t>(FieldType::Boolean) ||
         code == static_cast<std::uint8_t>(FieldType::Memo);
}

// True when the first bytes (after an optional UTF-8 byte-order mark) read
// "<xml" or "<?xml" in any case. Fails when there are not five bytes to look at.
bool LooksLikeXml(std::span<const std::uint8_t> bytes) {
  std::size_t start = 0;
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) start = 3;
  if (bytes.size() < start + 5) throw StorageError(kStreamReadError);
  auto b = bytes.subspan(start, 5);
  if (b[0] != '<') return false;
  std::size_t i = (b[1] == '?') ? 2 : 1;
  const std::string_view letters(reinterpret_cast<const char*>(b.data()) + i, 3);
  return SameIgnoringAsciiCase(letters, "xml");
}

void WriteValue(ByteWriter& out, const FieldDef& field, const FieldValue& value) {
  switch (field.Type) {
    case FieldType::Integer:
      if (const auto* v = std::get_if<std::int32_t>(&value)) {
        out.U32(4);
        out.I32(*v);
        return;
      }
      break;
    case FieldType::Boolean:
      if (const auto* v = std::get_if<bool>(&value)) {
        out.U32(2);
        out.U16(*v ? 1 : 0);
        return;
      }
      break;
    case FieldType::Memo:
      if (const auto* v = std::get_if<std::string>(&value)) {
        out.U32(static_cast<std::uint32_t>(v->size()));
        out.Chars(*v);
        return;
      }
      break;
  }
  out.U32(0);  // Null, or a value that does not fit its field.
}

FieldValue ReadValue(ByteReader& in, FieldType type, std::uint32_t length) {
  switch (type) {
    case FieldType::Integer:
      if (length != 4) throw StorageError(kStreamReadError);
      return in.I32();
    case FieldType::Boolean:
      if (length != 2) throw StorageError(kStreamReadError);
      return in.U16() != 0;
    case FieldType::Memo:
      return std::string(in.Chars(length));
  }
  throw StorageError(kStreamReadError);
}

}  // namespace

void Table::AddField(std::string name, FieldType type) {
  if (name.empty()) throw StorageError(kFieldNameMissing);
  fields_.push_back({std::move(name), type, 0, 0});
  for (auto& record : records_) record.resize(fields_.size());
}

std::size_t Table::FieldIndex(std::string_view name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].Name == name) return i;
  }
  throw FieldNotFound(std::string(name));
}

bool Table::HasField(std::string_view name) const {
  for (const auto& field : fields_) {
    if (field.Name == name) return true;
  }
  return false;
}

Record& Table::AppendRecord() {
  records_.emplace_back(fields_.size());
  return records_.back();
}

void Table::Clear() {
  fields_.clear();
  records_.clear();
}

std::vector<std::uint8_t> TableFile::Encode(const Table& table) {
  ByteWriter out;
  out.U16(kWrittenVersion);
  out.U16(static_cast<std::uint16_t>(table.fields_.size()));
  for (const auto& field : table.fields_) {
    out.U16(static_cast<std::uint16_t>(field.Name.size()));
    out.Chars(field.Name);
    out.U16(static_cast<std::uint16_t>(field.Type));
    out.U16(field.Size);
    out.I32(field.Precision);
  }
  out.U16(0);  // No field objects.
  out.I32(static_cast<std::int32_t>(table.records_.size()));
  static const FieldValue kNull;
  for (const auto& record : table.records_) {
    for (std::size_t i = 0; i < table.fields_.size(); ++i) {
      WriteValue(out, table.fields_[i], i < record.size() ? record[i] : kNull);
    }
  }
  return out.Take();
}

std::uint16_t TableFile::Decode(Table& table, std::span<const std::uint8_t> bytes) {
  table.Clear();
  if (LooksLikeXml(bytes)) throw StorageError(kXmlNotSupported);

  ByteReader in(bytes);
  const std::uint16_t version = in.U16();
  const std::uint16_t field_count = in.U16();
  for (std::uint16_t i = 0; i < field_count; ++i) {
    FieldDef field;
    field.Name = std::string(in.Chars(in.U16()));
    const auto code = static_cast<std::uint8_t>(in.U16() & 0xFF);
    field.Size = in.U16();
    if (version >= 3) field.Precision = in.I32();
    if (!IsSupported(code)) throw StorageError(kFieldTypeNotSupported);
    field.Type = static_cast<FieldType>(code);
    table.fields_.push_back(std::move(field));
  }
  if (version >= 1) {
    const std::uint16_t object_count = in.U16();
    for (std::uint16_t i = 0; i < object_count; ++i) {
      in.Skip(in.U16());  // name
      in.Skip(6);         // kind, type code, size
    }
  }
  // A record without fields has no bytes, so such a count cannot be checked
  // against the data; it is ignored rather than trusted.
  const std::int32_t stored_count = in.I32();
  const std::int32_t record_count = table.fields_.empty() ? 0 : stored_count;
  const bool wide_lengths = version >= 2;
  // Records are appended one by one as their bytes turn up; the stored count is
  // never used to reserve memory.
  for (std::int32_t r = 0; r < record_count; ++r) {
    Record& record = table.AppendRecord();
    for (std::size_t f = 0; f < table.fields_.size(); ++f) {
      const std::uint32_t length = wide_lengths ? in.U32() : in.U16();
      if (length != 0) record[f] = ReadValue(in, table.fields_[f].Type, length);
    }
  }
  return version;
}

void TableFile::Save(const Table& table, const std::filesystem::path& path) {
  WriteFileAtomically(path, Encode(table));
}

void TableFile::Load(Table& table, const std::filesystem::path& path) {
  const auto bytes = ReadWholeFile(path);
  Decode(table, bytes);
}

}  // namespace versetta
