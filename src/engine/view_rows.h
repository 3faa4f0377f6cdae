// ViewRows: the rows the practice view shows, held as one text. A render writes
// every row into one buffer (whose memory the next render reuses) and the view
// paints row i as a view into it, so a long text costs its characters and one
// number per row, not a string per row. Rows that show a text as it stands need no
// copy at all: they can be places in that text, which the rows then hold a share of.
//
//   ViewRows rows;
//   rows.Buffer() += u"first";  rows.EndRow();   // or rows.AddRow(u"first")
//   std::u16string_view row = rows[0];
//   for (std::u16string_view row : rows) ...
//
//   ViewRows shown;
//   shown.ShareText(text);                     // a shared_ptr<const std::u16string>
//   shown.AddPlace(start, length);             // a row that is a stretch of it
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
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
    if (shared_) {
      return std::u16string_view(*shared_).substr(starts_[row], ends_[row] - starts_[row]);
    }
    const std::size_t begin = row == 0 ? 0 : ends_[row - 1];
    return std::u16string_view(text_).substr(begin, ends_[row] - begin);
  }
  // The characters of every row together, line breaks not counted.
  std::size_t CharacterCount() const { return shared_ ? shared_characters_ : text_.size(); }

  // Building: the characters of the row being built go into Buffer(); EndRow closes it.
  std::u16string& Buffer() { return text_; }
  void EndRow() { ends_.push_back(text_.size()); }
  void AddRow(std::u16string_view row);

  // Building from a text held elsewhere: on empty rows, ShareText makes every row
  // added with AddPlace a stretch of `text`, which the rows keep alive.
  void ShareText(std::shared_ptr<const std::u16string> text);
  void AddPlace(std::size_t start, std::size_t length) {
    starts_.push_back(start);
    ends_.push_back(start + length);
    shared_characters_ += length;
  }

  // Rows whose line is read right to left (its first strong character is): the view
  // lays them out by the bidirectional algorithm and sets them against its right edge.
  void SetRightToLeft(std::size_t row) {
    if (right_to_left_.size() <= row) right_to_left_.resize(row + 1, false);
    right_to_left_[row] = true;
  }
  bool RightToLeft(std::size_t row) const {
    return row < right_to_left_.size() && right_to_left_[row];
  }

  // No rows, and no share of a text; the memory stays for the next rows.
  void clear();
  void Reserve(std::size_t characters, std::size_t rows);

  std::vector<std::u16string> ToVector() const;

  // The same rows, however they are held.
  friend bool operator==(const ViewRows& a, const ViewRows& b);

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
  std::vector<std::size_t> ends_;  // where each row ends in text_, or in *shared_
  // Set by ShareText: the rows are [starts_[i], ends_[i]) in it, and text_ unused.
  std::shared_ptr<const std::u16string> shared_;
  std::vector<std::size_t> starts_;
  std::size_t shared_characters_ = 0;
  std::vector<bool> right_to_left_;  // empty while no row is
};

}  // namespace versetta
