// The titles of the collection as a list model, row i showing the entry at
// position i + 1. It is filled whole from the collection after every change of
// content or order, never patched row by row, so rows and positions always agree.
#pragma once

#include <QAbstractListModel>
#include <QItemSelection>
#include <QString>
#include <string>
#include <vector>

namespace versetta {

class TextCollection;

class TitleListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  static constexpr int kRowHeight = 18;

  explicit TitleListModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // Takes every title of `collection`, positions 1 to N in order.
  void Fill(const TextCollection& collection);
  QString Title(int row) const;
  // Each row's review state, in the rows' order (see ReviewStateDelegate); none to
  // show none.
  void SetStates(std::vector<QString> captions, std::vector<bool> due);
  // The rows whose titles the filter matches, neighbours joined into ranges, so
  // that selecting them is one change however many there are.
  QItemSelection Matching(const QString& filter) const;
  // The last row of `selection`, or -1 when it is empty.
  static int LastRow(const QItemSelection& selection);

 private:
  std::vector<QString> titles_;
  // Each title as the filter compares it, made once per fill rather than per keystroke.
  std::vector<std::string> match_keys_;
  std::vector<QString> captions_;
  std::vector<bool> due_;
};

}  // namespace versetta
