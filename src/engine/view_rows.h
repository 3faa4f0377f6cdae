// ViewRows: the rows the practice view shows, held as one text. A render writes
// every row into one buffer (whose memory the next render reuses) and the view
// paints row i as a view into it, so a long text costs its characters and one
// number per row, not a string per row.
//
//   ViewRows rows;
//   rows.Buffer() += u"first";  rows.EndRow();   // or rows.AddRow(u"first")
//   std::u16string_view row = rows[0];
//   for (std::u16string_view row : rows) ...
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace versetta {

class ViewRows {
 public:
  ViewRows() = default;
  // One row per string; for tests and small texts.
  ViewRows(const std::vector<std::u16string>& rows);  // NOLINT: converts on purpose
  ViewRows(std::initializer_list<std::u16string_view> rows);

  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::u16string_view operator[](std::size_t row) const {
    const std::size_t begin = row == 0 ? 0 : ends_[row - 1];
    return std::u16string_view(text_).substr(begin, ends_[row] - begin);
  }
  // Every row's characters one after the other, without line breaks.
  const std::u16string& Characters() const { return text_; }

  // Building: the characters of the row being built go into Buffer(); EndRow closes it.
  std::u16string& Buffer() { return text_; }
  void EndRow() { ends_.push_back(text_.size()); }
  void AddRow(std::u16string_view row);
  // No rows; the memory stays for the next rows.
  void clear();
  void Reserve(std::size_t characters, std::size_t rows);

  std::vector<std::u16string> ToVector() const;

  friend bool operator==(const ViewRows& a, const ViewRows& b) = default;

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::u16string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::u16string_view;

    Iterator() = default;
    Iterator(const ViewRows* rows, std::size_t row) : rows_(rows), row_(row) {}
    std::u16string_view operator*() const { return (*rows_)[row_]; }
    Iterator& operator++() {
      ++row_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++row_;
      return before;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.row_ == b.row_; }

   private:
    const ViewRows* rows_ = nullptr;
    std::size_t row_ = 0;
  };
  using iterator = Iterator;
  using const_iterator = Iterator;
  using value_type = std::u16string_view;
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, ends_.size()}; }

 private:
  std::u16string text_;
  std::vector<std::size_t> ends_;  // where each row ends in text_
};

}  // namespace versetta
