#include "engine/view_rows.h"

namespace versetta {

ViewRows::ViewRows(const std::vector<std::u16string>& rows) {
  for (const auto& row : rows) AddRow(row);
}

ViewRows::ViewRows(std::initializer_list<std::u16string_view> rows) {
  for (const auto row : rows) AddRow(row);
}

void ViewRows::AddRow(std::u16string_view row) {
  text_.append(row);
  EndRow();
}

void ViewRows::clear() {
  text_.clear();
  ends_.clear();
}

void ViewRows::Reserve(std::size_t characters, std::size_t rows) {
  text_.reserve(characters);
  ends_.reserve(rows);
}

std::vector<std::u16string> ViewRows::ToVector() const {
  std::vector<std::u16string> rows;
  rows.reserve(size());
  for (const auto row : *this) rows.emplace_back(row);
  return rows;
}

}  // namespace versetta
