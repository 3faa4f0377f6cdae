#include "storage/table_file.h"

#include <algorithm>
#include <cctype>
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

const FieldValue& ValueOf(const Record& record, std::size_t field) {
  static const FieldValue kNull;
  return field < record.size() ? record[field] : kNull;
}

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
  for (const auto& record : table.records_) {
    for (std::size_t i = 0; i < table.fields_.size(); ++i) {
      WriteValue(out, table.fields_[i], ValueOf(record, i));
    }
  }
  return out.Take();
}

std::uint16_t TableFile::Decode(Table& table, std::span<const std::uint8_t> bytes,
                                Leftovers leftovers) {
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
  const std::int32_t record_count = table.fields_.empty() ? 0 : std::max(stored_count, 0);
  const bool wide_lengths = version >= 2;
  const std::size_t fields = table.fields_.size();

  // A record is added only once all its values are read, so a damaged file leaves
  // whole records only.
  auto read_record = [&] {
    Record record;
    for (std::size_t f = 0; f < fields; ++f) {
      const std::uint32_t length = wide_lengths ? in.U32() : in.U16();
      if (length == 0) continue;
      if (record.empty()) record.resize(fields);
      record[f] = ReadValue(in, table.fields_[f].Type, length);
    }
    table.records_.push_back(std::move(record));
  };
  // The stored count is never trusted for memory: no more records are reserved than
  // the bytes left could hold.
  if (fields > 0) {
    const std::size_t least_record_bytes = fields * (wide_lengths ? 4 : 2);
    table.records_.reserve(
        std::min(static_cast<std::size_t>(record_count), in.Remaining() / least_record_bytes));
  }
  for (std::int32_t r = 0; r < record_count; ++r) read_record();

  const bool negative_count = stored_count < 0 && !table.fields_.empty();
  const bool bytes_left = !in.AtEnd() && leftovers == Leftovers::Damage;
  if (negative_count || bytes_left) {
    // The count is wrong: whatever whole records follow are the user's too.
    try {
      while (fields > 0 && !in.AtEnd()) read_record();
    } catch (const StorageError&) {
    }
    throw StorageError(kRecordCountWrong);
  }
  return version;
}

void TableFile::Save(const Table& table, const std::filesystem::path& path) {
  WriteFileAtomically(path, Encode(table));
}

void TableFile::Load(Table& table, const std::filesystem::path& path, Leftovers leftovers) {
  const auto bytes = ReadWholeFile(path);
  Decode(table, bytes, leftovers);
}

}  // namespace versetta
