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
#include <vector>

#include "storage/record_store.h"

namespace versetta {

enum class FieldType : std::uint16_t { Integer = 3, Boolean = 5, Memo = 16 };

struct FieldDef {
  std::string Name;
  FieldType Type = FieldType::Memo;
  std::uint16_t Size = 0;
  std::int32_t Precision = 0;
};

// The value of `field` in `record`: null past the record's end.
const FieldValue& ValueOf(const Record& record, std::size_t field);

// An in-memory table: its field definitions and its records, in order, packed so
// that a table in memory takes about what its file takes on disk.
class Table {
 public:
  // Adds a field, null in every record; fails with "Field name missing" for an empty
  // name.
  void AddField(std::string name, FieldType type);
  const std::vector<FieldDef>& Fields() const { return fields_; }
  // The index of the field called `name`; fails with "Field 'name' not found".
  std::size_t FieldIndex(std::string_view name) const;
  bool HasField(std::string_view name) const;

  RecordStore& Records() { return records_; }
  const RecordStore& Records() const { return records_; }

  // Drops the fields and the records.
  void Clear();

 private:
  friend class TableFile;
  std::vector<FieldDef> fields_;
  RecordStore records_;
};

class TableFile {
 public:
  static constexpr std::uint16_t kWrittenVersion = 3;

  // Writes `table` to `path` as a whole, atomically: on any failure the previous
  // file stays as it was. The file is written a piece at a time, never whole in memory.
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
  // kMaxDataFileSize is not read (FileTooLargeError). The records are counted before
  // they are stored, so the table is allocated once: at most about three times the
  // file's size is held while it loads, the file's bytes included.
  static void Load(Table& table, const std::filesystem::path& path,
                   Leftovers leftovers = Leftovers::Damage);

  // The same two steps on bytes in memory. Decode returns the version it read.
  static std::vector<std::uint8_t> Encode(const Table& table);
  static std::uint16_t Decode(Table& table, std::span<const std::uint8_t> bytes,
                              Leftovers leftovers = Leftovers::Damage);
};

}  // namespace versetta
