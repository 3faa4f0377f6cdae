// The one binary layout of both data files (texts.dat, settings.dat): field
// definitions, then records of Integer, Boolean and Memo values, any of them null.
// Save writes version 3; Load reads versions 0 and up and checks every count and
// length against the bytes that are really there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace versetta {

enum class FieldType : std::uint16_t { Integer = 3, Boolean = 5, Memo = 16 };

struct FieldDef {
  std::string Name;
  FieldType Type = FieldType::Memo;
  std::uint16_t Size = 0;
  std::int32_t Precision = 0;
};

// std::monostate is null. A Memo holds its stored bytes as they are.
using FieldValue = std::variant<std::monostate, std::int32_t, bool, std::string>;
// One value per field, in field order. A record read from a file in which every value
// is null is kept empty, so that null values cost no memory: a value past the end of
// a record is null.
using Record = std::vector<FieldValue>;

// The value of `field` in `record`: null past the record's end.
const FieldValue& ValueOf(const Record& record, std::size_t field);

// An in-memory table: its field definitions and its records, in order.
class Table {
 public:
  // Adds a field; fails with "Field name missing" for an empty name.
  void AddField(std::string name, FieldType type);
  const std::vector<FieldDef>& Fields() const { return fields_; }
  // The index of the field called `name`; fails with "Field 'name' not found".
  std::size_t FieldIndex(std::string_view name) const;
  bool HasField(std::string_view name) const;

  // Appends a record of nulls, one per field, and returns it.
  Record& AppendRecord();
  std::vector<Record>& Records() { return records_; }
  const std::vector<Record>& Records() const { return records_; }

  // Drops the fields and the records.
  void Clear();

 private:
  friend class TableFile;
  std::vector<FieldDef> fields_;
  std::vector<Record> records_;
};

class TableFile {
 public:
  static constexpr std::uint16_t kWrittenVersion = 3;

  // Writes `table` to `path` as a whole, atomically: on any failure the previous
  // file stays as it was.
  static void Save(const Table& table, const std::filesystem::path& path);
  // What a load makes of bytes after the last record the count announces.
  enum class Leftovers {
    Damage,  // damage, as is a negative record count: the whole records found past
             // the count are kept and the load fails with kRecordCountWrong
    Ignore,  // never read
  };

  // Replaces the fields and records of `table` with those of the file. When the
  // file cannot be opened the table is untouched; when it is damaged the load fails
  // (with "Stream read error" for a file cut short) and the table keeps what was read
  // before the damage: the definitions and the whole records. A file larger than
  // kMaxDataFileSize is not read (FileTooLargeError).
  static void Load(Table& table, const std::filesystem::path& path,
                   Leftovers leftovers = Leftovers::Damage);

  // The same two steps on bytes in memory. Decode returns the version it read.
  static std::vector<std::uint8_t> Encode(const Table& table);
  static std::uint16_t Decode(Table& table, std::span<const std::uint8_t> bytes,
                              Leftovers leftovers = Leftovers::Damage);
};

}  // namespace versetta
