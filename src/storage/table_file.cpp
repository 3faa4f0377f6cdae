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

void WriteValue(ByteWriter& out, const FieldDef& field, const ValueView& value) {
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
      if (const auto* v = std::get_if<std::string_view>(&value)) {
        out.U32(static_cast<std::uint32_t>(v->size()));
        out.Chars(*v);
        return;
      }
      break;
  }
  out.U32(0);  // Null, or a value that does not fit its field.
}

// Writes the whole table to `out`, handing it to `flush` whenever a piece is ready.
template <typename Flush>
void WriteTable(const std::vector<FieldDef>& fields, const RecordStore& records, ByteWriter& out,
                Flush&& flush) {
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  out.U16(TableFile::kWrittenVersion);
  out.U16(static_cast<std::uint16_t>(fields.size()));
  for (const auto& field : fields) {
    out.U16(static_cast<std::uint16_t>(field.Name.size()));
    out.Chars(field.Name);
    out.U16(static_cast<std::uint16_t>(field.Type));
    out.U16(field.Size);
    out.I32(field.Precision);
  }
  out.U16(0);  // No field objects.
  out.I32(static_cast<std::int32_t>(records.Size()));
  std::vector<ValueView> values;
  for (std::size_t r = 0; r < records.Size(); ++r) {
    records.Views(r, values);
    for (std::size_t f = 0; f < fields.size(); ++f) WriteValue(out, fields[f], values[f]);
    if (out.Size() >= kPiece) flush();
  }
  flush();
}

// A value as the file holds it, checked against its field's type.
ValueView ReadValue(ByteReader& in, FieldType type, std::uint32_t length) {
  if (length == 0) return {};
  switch (type) {
    case FieldType::Integer:
      if (length != 4) throw StorageError(kStreamReadError);
      return in.I32();
    case FieldType::Boolean:
      if (length != 2) throw StorageError(kStreamReadError);
      return in.U16() != 0;
    case FieldType::Memo:
      return in.Chars(length);
  }
  throw StorageError(kStreamReadError);
}

// Reads the records that follow the definitions, handing each whole one to `keep`,
// and fails as a load must: with the reader's error for a record cut short, and with
// "record count wrong" for a negative count or (unless ignored) bytes after the
// records the count gives, once the whole records found there are kept too.
template <typename Keep>
void ReadRecords(ByteReader in, const std::vector<FieldDef>& fields, bool wide_lengths,
                 std::int32_t stored_count, TableFile::Leftovers leftovers, Keep&& keep) {
  // A record without fields has no bytes, so such a count cannot be checked against
  // the data; it is ignored rather than trusted.
  const std::int32_t record_count = fields.empty() ? 0 : stored_count;
  std::vector<ValueView> values(fields.size());
  auto read_record = [&] {
    for (std::size_t f = 0; f < fields.size(); ++f) {
      const std::uint32_t length = wide_lengths ? in.U32() : in.U16();
      values[f] = ReadValue(in, fields[f].Type, length);
    }
    keep(std::span<const ValueView>(values));
  };
  for (std::int32_t r = 0; r < record_count; ++r) read_record();

  const bool bytes_left = !in.AtEnd() && leftovers == TableFile::Leftovers::Damage;
  if (record_count < 0 || bytes_left) {
    // The count is wrong: whatever whole records follow are the user's too.
    try {
      while (!fields.empty() && !in.AtEnd()) read_record();
    } catch (const StorageError&) {
    }
    throw StorageError(kRecordCountWrong);
  }
}

}  // namespace

const FieldValue& ValueOf(const Record& record, std::size_t field) {
  static const FieldValue kNull;
  return field < record.size() ? record[field] : kNull;
}

void Table::AddField(std::string name, FieldType type) {
  if (name.empty()) throw StorageError(kFieldNameMissing);
  fields_.push_back({std::move(name), type, 0, 0});
  records_.AddField();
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

void Table::Clear() {
  fields_.clear();
  records_.Clear(0);
}

std::vector<std::uint8_t> TableFile::Encode(const Table& table) {
  ByteWriter out;
  WriteTable(table.fields_, table.records_, out, [] {});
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
    table.records_.AddField();
  }
  if (version >= 1) {
    const std::uint16_t object_count = in.U16();
    for (std::uint16_t i = 0; i < object_count; ++i) {
      in.Skip(in.U16());  // name
      in.Skip(6);         // kind, type code, size
    }
  }
  // Counted first, stored second: the store is allocated once, at its exact size,
  // whatever the stored count claims. The second pass fails where the first did.
  const std::int32_t stored_count = in.I32();
  const bool wide_lengths = version >= 2;
  std::size_t records = 0;
  std::size_t encoded = 0;
  try {
    ReadRecords(in, table.fields_, wide_lengths, stored_count, leftovers,
                [&](std::span<const ValueView> values) {
                  ++records;
                  encoded += table.records_.EncodedSize(values);
                });
  } catch (const StorageError&) {
  }
  table.records_.Reserve(records, encoded);
  ReadRecords(in, table.fields_, wide_lengths, stored_count, leftovers,
              [&](std::span<const ValueView> values) { table.records_.AppendViews(values); });
  return version;
}

void TableFile::Save(const Table& table, const std::filesystem::path& path) {
  AtomicFileWriter file(path);
  ByteWriter out;
  WriteTable(table.fields_, table.records_, out, [&] {
    file.Write(out.Data());
    out.Data().clear();
  });
  file.Commit();
}

void TableFile::Load(Table& table, const std::filesystem::path& path, Leftovers leftovers) {
  const auto bytes = ReadWholeFile(path);
  Decode(table, bytes, leftovers);
}

}  // namespace versetta
