// Paints a title of the browser's list with its review state small at the right of
// its row ("due" in the toolbar's orange, "in 3 d" and "new" in grey; on a selected row
// in the selection's text colour), the title cut
// short with an ellipsis before it should it reach that far. The rows keep their
// height and their look.
#pragma once

#include <QStyledItemDelegate>

namespace versetta {

class ReviewStateDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // The model's role that holds a row's state caption, and the one that says it is due.
  static constexpr int kCaptionRole = Qt::UserRole + 1;
  static constexpr int kDueRole = Qt::UserRole + 2;
  static constexpr int kCaptionPixels = 11;
  static constexpr int kRightMargin = 8;
  static constexpr int kGap = 12;  // at least, between a title and its state

  explicit ReviewStateDelegate(QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

}  // namespace versetta
