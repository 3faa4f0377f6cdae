// A helper for the progress store's cached SQLite statements: binds a statement's
// parameters in order, steps it and reads its columns.
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace versetta {

// One use of a cached statement: binds, steps, and on leaving resets it, so that it
// holds no read lock and no old values.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

  StatementUse& Text(std::string_view text) {
    Keep(sqlite3_bind_text64(statement_, ++index_, text.data(), text.size(), SQLITE_TRANSIENT,
                             SQLITE_UTF8));
    return *this;
  }
  StatementUse& Int(std::int64_t value) {
    Keep(sqlite3_bind_int64(statement_, ++index_, value));
    return *this;
  }
  StatementUse& Real(double value) {
    Keep(sqlite3_bind_double(statement_, ++index_, value));
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code, a failed bind's first.
  int Step() { return bind_result_ != SQLITE_OK ? bind_result_ : sqlite3_step(statement_); }

  std::int64_t Int64At(int column) const { return sqlite3_column_int64(statement_, column); }
  double RealAt(int column) const { return sqlite3_column_double(statement_, column); }
  std::string TextAt(int column) const {
    const auto* text = sqlite3_column_text(statement_, column);
    if (text == nullptr) return {};
    return {reinterpret_cast<const char*>(text),
            static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
  }

 private:
  void Keep(int result) {
    if (bind_result_ == SQLITE_OK) bind_result_ = result;
  }

  sqlite3_stmt* statement_;
  int index_ = 0;
  int bind_result_ = SQLITE_OK;
};

}  // namespace versetta
