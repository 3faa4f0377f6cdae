/*
 * Holds the view's rows either as one owned buffer with an end offset per row, or as start and end
 * offsets into a shared text; these methods build, clear, reserve, compare and copy out rows in
 * either form.
 */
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

void ViewRows::ShareText(std::shared_ptr<const std::u16string> text) {
  // Clearing first matters: rows built in the owned buffer have no starts_ entries, so with
  // shared_ set operator[] would read past starts_.
  clear();
  shared_ = std::move(text);
}

void ViewRows::clear() {
  text_.clear();
  ends_.clear();
  shared_.reset();
  starts_.clear();
  shared_characters_ = 0;
  right_to_left_.clear();
}

void ViewRows::Reserve(std::size_t characters, std::size_t rows) {
  // Shared rows need a start per row and leave text_ unused, so only one of the two is reserved.
  if (shared_) {
    starts_.reserve(rows);
  } else {
    text_.reserve(characters);
  }
  ends_.reserve(rows);
}

bool operator==(const ViewRows& a, const ViewRows& b) {
  // Rows compare as views, so owned and shared rows with the same characters are equal.
  if (a.size() != b.size()) return false;
  for (std::size_t row = 0; row < a.size(); ++row) {
    if (a[row] != b[row]) return false;
  }
  return true;
}

std::vector<std::u16string> ViewRows::ToVector() const {
  std::vector<std::u16string> rows;
  rows.reserve(size());
  for (const auto row : *this) rows.emplace_back(row);
  return rows;
}

}  // namespace versetta
