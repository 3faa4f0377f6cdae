/*
 * Holds one row per title in parallel vectors: display titles, match keys, and the state captions
 * and due flags, which Fill empties and SetStates fills again. Fill resets the whole model from
 * the collection; Matching turns the rows whose match keys KeyMatches accepts for the filter into
 * ranges of consecutive rows for a single selection.
 */
#include "browser/title_list_model.h"

#include <QSize>
#include <algorithm>
#include <string_view>

#include "browser/review_state_delegate.h"
#include "collection/text_collection.h"

namespace versetta {
namespace {

// A view over the QString's UTF-16 data, valid only while that string lives unchanged.
std::u16string_view View(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace

TitleListModel::TitleListModel(QObject* parent) : QAbstractListModel(parent) {}

int TitleListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(titles_.size());
}

QVariant TitleListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return titles_[static_cast<std::size_t>(index.row())];
    case Qt::SizeHintRole:
      return QSize(1, kRowHeight);
    case ReviewStateDelegate::kCaptionRole:
      // Captions can be fewer than rows, emptied by Fill until SetStates; a row without one reads
      // as an empty caption and is painted plain.
      return index.row() < static_cast<int>(captions_.size())
                 ? captions_[static_cast<std::size_t>(index.row())]
                 : QString();
    case ReviewStateDelegate::kDueRole:
      return index.row() < static_cast<int>(due_.size()) &&
             due_[static_cast<std::size_t>(index.row())];
    default:
      return {};
  }
}

void TitleListModel::SetStates(std::vector<QString> captions, std::vector<bool> due) {
  captions_ = std::move(captions);
  due_ = std::move(due);
  if (rowCount() > 0) emit dataChanged(index(0), index(rowCount() - 1));
}

void TitleListModel::Fill(const TextCollection& collection) {
  beginResetModel();
  captions_.clear();
  due_.clear();
  const std::int32_t count = collection.EntryCount();
  titles_.clear();
  match_keys_.clear();
  titles_.reserve(static_cast<std::size_t>(count));
  match_keys_.reserve(static_cast<std::size_t>(count));
  for (std::int32_t position = 1; position <= count; ++position) {
    const std::u16string title = collection.TitleAt(position);
    titles_.push_back(QString::fromUtf16(title.data(), static_cast<qsizetype>(title.size())));
    // Match keys are made once per fill, not on each keystroke of the filter.
    match_keys_.push_back(TextCollection::MatchKey(title));
  }
  endResetModel();
}

QString TitleListModel::Title(int row) const {
  if (row < 0 || row >= rowCount()) return {};
  return titles_[static_cast<std::size_t>(row)];
}

QItemSelection TitleListModel::Matching(const QString& filter) const {
  QItemSelection selection;
  const std::string wanted = TextCollection::MatchKey(View(filter));
  int first = -1;
  const int rows = rowCount();
  // The loop runs one past the last row, which counts as a non-match and closes a run reaching the
  // end: with 5 rows matching at 3 and 4, row 5 appends the range 3-4.
  for (int row = 0; row <= rows; ++row) {
    const bool matches = row < rows && TextCollection::KeyMatches(
                                           wanted, match_keys_[static_cast<std::size_t>(row)]);
    if (matches && first < 0) first = row;
    if (!matches && first >= 0) {
      selection.append(QItemSelectionRange(index(first), index(row - 1)));
      first = -1;
    }
  }
  return selection;
}

int TitleListModel::LastRow(const QItemSelection& selection) {
  // -1 for an empty selection.
  int last = -1;
  for (const QItemSelectionRange& range : selection) last = std::max(last, range.bottom());
  return last;
}

}  // namespace versetta
