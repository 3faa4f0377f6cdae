// The collection browser: the list of every title over the text area,
// with a bar below it for closing, deleting the selected texts and selecting
// titles by part of their name, and a context menu that sorts the collection. With a
// review source, each title shows its review state at the right of its row, and the
// menu can put the texts due first.
//
// A plain click on a title loads it 150 ms later (its load timer), unless a double-click
// comes first, which asks for the editor instead; Enter loads the current title
// the same way. The load moves the collection to the title and tells TextChosen;
// what to do with the text is the owner's business.
#pragma once

#include <QWidget>
#include <filesystem>
#include <vector>

#include "browser/review_states.h"

class QLineEdit;
class QMenu;
class QTimer;

namespace versetta {

class TextCollection;
class TitleListModel;
class TitleListView;
enum class SortDirection;

class CollectionBrowser : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kLoadDelayMs = 150;
  static constexpr int kBottomBarHeight = 91;
  static constexpr int kFilterLength = 25;

  // `texts_path` is the file a deletion writes.
  CollectionBrowser(TextCollection& collection, std::filesystem::path texts_path,
                    QWidget* parent = nullptr);

  TitleListView* List() const { return list_; }
  int Count() const;
  // "The current text": the list's current item, or -1 with an empty list.
  int CurrentItem() const;
  // Selects `row` alone and makes it current.
  void SelectItem(int row);
  // Makes `row` the current item and leaves the selection as it is.
  void MakeCurrent(int row);
  // What opening does to the list: only the title at the collection's cursor is
  // selected, and it is current.
  void SelectCollectionCursor();
  bool IsOpen() const { return isVisible(); }

  // Clears the list and fills it again from the collection. Afterwards the
  // collection's cursor is on its last entry, nothing is selected and the first
  // title is current.
  void RefreshTitleList();
  // The load step: stops the load timer; with titles in the list, hides the
  // browser, moves the collection to the current title and tells TextChosen.
  void LoadSelectedText();

  void ApplyFilter(const QString& filter);
  void DeleteSelected();
  void Sort(SortDirection direction);
  // Puts the due texts first (the earliest due at the top), then the others by when
  // they fall due, then those never checked.
  void SortDueFirst();

  // Where the review states are read; they are read again whenever the list shows or
  // is filled.
  void SetReviewSource(ReviewSource source);
  void UpdateReviewStates();
  // A check changed a text's review state: with "Due first" the chosen order (until a
  // sort by title), the texts take their new places; the cursor and the shown text
  // stay on theirs.
  void FollowSchedules();

 signals:
  // The collection's cursor is on the chosen text: show it.
  void TextChosen();
  // A title was double-clicked: edit the current title.
  void EditRequested();
  // The list was filled again after a sort or a deletion.
  void ListRefreshed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void SetupList();
  void SetupBottomBar();
  void SetupMenu();
  void ArmLoad();

  TextCollection& collection_;
  std::filesystem::path texts_path_;
  TitleListModel* model_ = nullptr;
  TitleListView* list_ = nullptr;
  QWidget* bottom_bar_ = nullptr;
  QWidget* filter_label_ = nullptr;
  QLineEdit* filter_ = nullptr;
  QMenu* menu_ = nullptr;
  QTimer* load_timer_ = nullptr;
  ReviewSource review_;
  std::vector<TextKey> keys_;  // the texts' keys in the list's order, with a review source
  bool due_first_ = false;     // the list is to keep the due texts first
};

}  // namespace versetta
