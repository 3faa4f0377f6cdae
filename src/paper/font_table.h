// Big-endian reads from a font's table, which may be cut short or damaged: a read
// past the end gives 0.
#pragma once

#include <QByteArray>
#include <cstdint>

namespace versetta {

inline bool TableHas(const QByteArray& table, qsizetype at, qsizetype size) {
  return at >= 0 && at + size <= table.size();
}

inline std::uint32_t TableU16(const QByteArray& table, qsizetype at) {
  if (!TableHas(table, at, 2)) return 0;
  const auto* b = reinterpret_cast<const unsigned char*>(table.constData() + at);
  return (std::uint32_t{b[0]} << 8) | b[1];
}

inline int TableI16(const QByteArray& table, qsizetype at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(TableU16(table, at)));
}

inline std::uint32_t TableU32(const QByteArray& table, qsizetype at) {
  return (TableU16(table, at) << 16) | TableU16(table, at + 2);
}

}  // namespace versetta
