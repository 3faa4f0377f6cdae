/*
 * Builds the browser from a title list (rows from TitleListModel, painted by ReviewStateDelegate),
 * a bottom bar with fixed-position controls and a right-aligned filter box, and a sort menu on the
 * list. Clicks and Enter only arm the single-shot load timer, and LoadSelectedText does the load
 * itself. Sorting, deleting and due-first arranging change the TextCollection itself; then the
 * model is filled again and ListRefreshed is emitted. keys_ follows the list's order and must hold
 * one key per row before review states are applied.
 */
#include "browser/collection_browser.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <utility>
#include <vector>

#include "browser/review_state_delegate.h"
#include "browser/save_texts.h"
#include "browser/title_list_model.h"
#include "browser/title_list_view.h"
#include "collection/text_collection.h"
#include "dialogs/info_dialog.h"
#include "widgets/flat_button.h"
#include "widgets/panel_look.h"

namespace versetta {
namespace {

const QColor& kPanelColour = look::kPanel;
const QColor& kBarColour = look::kBar;
const QColor& kSilver = look::kSilver;
const QColor& kGray = look::kGray;
// Pixel layout of the bar: the second button starts at kMargin + kButtonWidth + kMargin = 116, and
// the filter box ends kMargin before the right edge.
constexpr int kButtonWidth = 104;
constexpr int kButtonHeight = 25;
constexpr int kFilterWidth = 200;
constexpr int kMargin = 6;

using look::Paint;

QFont SmallFixedFont() {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(11);
  return font;
}

}  // namespace

CollectionBrowser::CollectionBrowser(TextCollection& collection, std::filesystem::path texts_path,
                                     QWidget* parent)
    : QWidget(parent), collection_(collection), texts_path_(std::move(texts_path)) {
  setObjectName(QStringLiteral("collectionBrowser"));
  Paint(*this, kPanelColour, kSilver);
  // The list comes first because SetupMenu connects to list_ and attaches its menu to it.
  SetupList();
  SetupBottomBar();
  SetupMenu();

  load_timer_ = new QTimer(this);
  load_timer_->setObjectName(QStringLiteral("loadTimer"));
  load_timer_->setSingleShot(true);
  load_timer_->setInterval(kLoadDelayMs);
  connect(load_timer_, &QTimer::timeout, this, &CollectionBrowser::LoadSelectedText);
  setFocusProxy(list_);
  // The first fill; like every refresh it leaves the collection's cursor on its last entry.
  RefreshTitleList();
}

void CollectionBrowser::SetupList() {
  model_ = new TitleListModel(this);
  list_ = new TitleListView(this);
  list_->setObjectName(QStringLiteral("titleList"));
  list_->setAccessibleName(QStringLiteral("Titles"));
  list_->setModel(model_);
  list_->setItemDelegate(new ReviewStateDelegate(list_));
  list_->setFrameShape(QFrame::NoFrame);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(16);
  list_->setFont(font);
  Paint(*list_, kPanelColour, kSilver);
  list_->setStatusTip(QStringLiteral("Click - load text, double-click - edit text"));
  // A click or Enter only arms the timer; the load itself waits for LoadSelectedText.
  connect(list_, &TitleListView::PlainClicked, this, &CollectionBrowser::ArmLoad);
  connect(list_, &TitleListView::EnterPressed, this, &CollectionBrowser::ArmLoad);
  connect(list_, &TitleListView::DoubleClicked, this, [this] {
    // Cancels the load armed by the double-click's first click, so the editor is asked for without
    // a load first.
    load_timer_->stop();
    emit EditRequested();
  });
  connect(list_, &TitleListView::EscapePressed, this, &QWidget::hide);
  connect(list_, &TitleListView::DeletePressed, this, &CollectionBrowser::DeleteSelected);
}

void CollectionBrowser::SetupBottomBar() {
  bottom_bar_ = new QWidget(this);
  bottom_bar_->setObjectName(QStringLiteral("browserBottomBar"));
  Paint(*bottom_bar_, kBarColour, kGray);

  auto* note = new QLabel(QStringLiteral("Click - load  text\nDoubleclick - edit  text\n"
                                         "Ctrl click - select multiple items"),
                          bottom_bar_);
  note->setObjectName(QStringLiteral("browserNote"));
  note->setFont(SmallFixedFont());
  note->setTextInteractionFlags(Qt::NoTextInteraction);
  note->setEnabled(false);
  Paint(*note, kBarColour, kGray);
  note->setGeometry(kMargin, 4, 280, 44);
  note->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  auto* close = new FlatButton(QStringLiteral("Close"), bottom_bar_);
  close->setObjectName(QStringLiteral("browserCloseButton"));
  close->setGeometry(kMargin, 58, kButtonWidth, kButtonHeight);
  close->setStatusTip(QStringLiteral("Close the list of texts"));
  close->TakeTabFocus();
  connect(close, &QPushButton::clicked, this, &QWidget::hide);

  auto* remove = new FlatButton(QStringLiteral("Delete selected"), bottom_bar_);
  remove->setObjectName(QStringLiteral("deleteButton"));
  remove->setGeometry(kMargin + kButtonWidth + kMargin, 58, kButtonWidth, kButtonHeight);
  remove->setStatusTip(QStringLiteral("Delete the selected texts from the collection"));
  remove->TakeTabFocus();
  connect(remove, &QPushButton::clicked, this, &CollectionBrowser::DeleteSelected);

  auto* label = new QLabel(QStringLiteral("Type part of a title:"), bottom_bar_);
  label->setObjectName(QStringLiteral("filterCaption"));
  label->setFont(SmallFixedFont());
  Paint(*label, kBarColour, kGray);
  label->resize(kFilterWidth, 16);
  filter_label_ = label;

  filter_ = new QLineEdit(bottom_bar_);
  filter_->setObjectName(QStringLiteral("filterBox"));
  filter_->setAccessibleName(QStringLiteral("Type part of a title"));
  filter_->setMaxLength(kFilterLength);
  filter_->setFont(SmallFixedFont());
  filter_->setFrame(true);
  // Typed in silver: the grey of the captions would be too faint on the bar.
  filter_->setStyleSheet(
      QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; "
                     "padding: 1px 3px; }")
          .arg(kBarColour.name(), kSilver.name(), kGray.name()));
  filter_->resize(kFilterWidth, 22);
  filter_->setStatusTip(QStringLiteral("Select the titles that contain what you type"));
  connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Text changed while the browser is hidden leaves the selection alone.
    if (isVisible()) ApplyFilter(text);
  });
}

void CollectionBrowser::SetupMenu() {
  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("sortMenu"));
  look::StyleMenu(*menu_);
  QAction* ascending = menu_->addAction(QStringLiteral("Sort titles from A-Z"));
  ascending->setObjectName(QStringLiteral("sortAscending"));
  connect(ascending, &QAction::triggered, this, [this] { Sort(SortDirection::Ascending); });
  QAction* descending = menu_->addAction(QStringLiteral("Sort titles from Z-A"));
  descending->setObjectName(QStringLiteral("sortDescending"));
  connect(descending, &QAction::triggered, this, [this] { Sort(SortDirection::Descending); });
  menu_->addSeparator();
  QAction* due_first = menu_->addAction(QStringLiteral("Due first"));
  due_first->setObjectName(QStringLiteral("sortDueFirst"));
  connect(due_first, &QAction::triggered, this, &CollectionBrowser::SortDueFirst);
  // The list emits customContextMenuRequested instead of showing a default menu; the position
  // arrives in viewport coordinates, hence the mapping to global ones.
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { menu_->popup(list_->viewport()->mapToGlobal(pos)); });
}

void CollectionBrowser::keyPressEvent(QKeyEvent* event) {
  // Escape closes the browser from any of its controls, as it does from the list.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    hide();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CollectionBrowser::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Clamped at 0 so a browser shorter than the bar gives the list no height rather than a negative
  // one; at 500 px high the list takes 0-409 and the bar 409-500.
  const int bar_top = std::max(0, height() - kBottomBarHeight);
  list_->setGeometry(0, 0, width(), bar_top);
  bottom_bar_->setGeometry(0, bar_top, width(), kBottomBarHeight);
  // The filter box and its caption keep to the right edge: at 800 px wide both start at x = 800 -
  // 6 - 200 = 594.
  const int right = width() - kMargin - kFilterWidth;
  filter_label_->move(right, 40);
  filter_->move(right, 59);
}

int CollectionBrowser::Count() const { return model_->rowCount(); }

int CollectionBrowser::CurrentItem() const { return list_->CurrentRow(); }

void CollectionBrowser::SelectItem(int row) {
  // Rows out of range, -1 included, are ignored.
  if (row < 0 || row >= Count()) return;
  list_->selectionModel()->setCurrentIndex(model_->index(row), QItemSelectionModel::ClearAndSelect);
}

void CollectionBrowser::MakeCurrent(int row) {
  if (row < 0 || row >= Count()) return;
  list_->selectionModel()->setCurrentIndex(model_->index(row), QItemSelectionModel::NoUpdate);
}

void CollectionBrowser::SelectCollectionCursor() {
  list_->clearSelection();
  // Collection positions start at 1 and rows at 0, so position 1 selects row 0; a position of 0
  // gives -1, which SelectItem ignores.
  SelectItem(collection_.CurrentPosition() - 1);
}

void CollectionBrowser::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // States are read again on each show, by the clock at that moment, so "due" and "in N d" match
  // the time of showing.
  UpdateReviewStates();
}

void CollectionBrowser::SetReviewSource(ReviewSource source) {
  review_ = std::move(source);
  keys_ = KeysOf(collection_);
  UpdateReviewStates();
}

void CollectionBrowser::UpdateReviewStates() {
  // Without a source, or while keys_ has a different count from the rows, nothing is written, so
  // no caption lands on another title's row.
  if (!review_.schedules || keys_.size() != static_cast<std::size_t>(Count())) return;
  const auto schedules = SchedulesFor(keys_, review_.schedules());
  const std::int64_t now = review_.clock();
  std::vector<QString> captions;
  std::vector<bool> due;
  captions.reserve(schedules.size());
  due.reserve(schedules.size());
  for (const auto& schedule : schedules) {
    const ReviewState state = StateAt(schedule, now);
    captions.push_back(StateCaption(state));
    due.push_back(state.status == ReviewStatus::Due);
  }
  model_->SetStates(std::move(captions), std::move(due));
}

void CollectionBrowser::SortDueFirst() {
  if (Count() == 0 || !review_.schedules) return;
  // Set first so that later FollowSchedules calls keep this order until a sort by title clears it.
  due_first_ = true;
  const auto schedules = SchedulesFor(keys_, review_.schedules());
  // keys_ follows the list's present order, so each position DueFirstOrder returns names the text
  // at that place now.
  collection_.Arrange(DueFirstOrder(schedules, review_.clock()));
  RefreshTitleList();
  emit ListRefreshed();
}

void CollectionBrowser::FollowSchedules() {
  // Outside due-first, or with keys_ out of step, only the captions are brought up to date.
  if (!due_first_ || Count() == 0 || !review_.schedules ||
      keys_.size() != static_cast<std::size_t>(Count())) {
    UpdateReviewStates();
    return;
  }
  const auto schedules = SchedulesFor(keys_, review_.schedules());
  const std::vector<std::int32_t> order = DueFirstOrder(schedules, review_.clock());
  // An order of 1, 2, 3, ... means every text already stands in its place, so nothing moves and
  // the model is not reset; [2, 1, 3] would arrange.
  if (std::ranges::is_sorted(order)) {
    UpdateReviewStates();
    return;
  }
  collection_.Arrange(order);
  // Fill alone, not RefreshTitleList, so the collection's cursor is not sent to its last entry.
  model_->Fill(collection_);
  keys_ = KeysOf(collection_);
  UpdateReviewStates();
  emit ListRefreshed();
}

void CollectionBrowser::RefreshTitleList() {
  model_->Fill(collection_);
  if (review_.schedules) {
    keys_ = KeysOf(collection_);
    UpdateReviewStates();
  }
  collection_.MoveTo(collection_.EntryCount());
  if (Count() > 0) {
    // NoUpdate makes the first row current without selecting it, so a fill leaves nothing
    // selected.
    list_->selectionModel()->setCurrentIndex(model_->index(0), QItemSelectionModel::NoUpdate);
  }
}

// start() restarts a running timer, so clicks within 150 ms of each other load once, 150 ms after
// the last.
void CollectionBrowser::ArmLoad() { load_timer_->start(); }

void CollectionBrowser::LoadSelectedText() {
  load_timer_->stop();
  if (Count() == 0) return;
  hide();
  collection_.MoveTo(CurrentItem() + 1);
  emit TextChosen();
}

void CollectionBrowser::ApplyFilter(const QString& filter) {
  QItemSelectionModel* selection = list_->selectionModel();
  if (filter.isEmpty()) {
    selection->clearSelection();
    return;
  }
  // One change of the selection for the whole list, however many titles match.
  // Replacing thousands of scattered ranges by thousands of others makes the
  // selection model compare every old range with every new one; starting from
  // an empty selection spares that, and the view repaints its rows once.
  const QModelIndex current = selection->currentIndex();
  const QItemSelection matching = model_->Matching(filter);
  selection->reset();
  selection->select(matching, QItemSelectionModel::Select);
  const int last = TitleListModel::LastRow(matching);
  // The last matching row becomes current: matches at rows 2-4 and 9 make row 9 current; with no
  // match the old current item stays.
  selection->setCurrentIndex(last >= 0 ? model_->index(last) : current,
                             QItemSelectionModel::NoUpdate);
  list_->viewport()->update();
}

void CollectionBrowser::DeleteSelected() {
  const QModelIndexList selected = list_->selectionModel()->selectedIndexes();
  if (selected.isEmpty()) {
    ShowInfo(QStringLiteral("Please select something first !"));
    return;
  }
  const int answer = ShowInfo(QStringLiteral("Delete selected items?"), QStringLiteral("Yes"),
                              QStringLiteral("Cancel"));
  list_->setFocus();
  // Only an answer of 1 deletes; any other leaves the collection untouched.
  if (answer != 1) return;
  std::vector<std::int32_t> positions;
  positions.reserve(static_cast<std::size_t>(selected.size()));
  // Rows become collection positions by adding 1, in the order the selection model lists them.
  for (const QModelIndex& index : selected) positions.push_back(index.row() + 1);
  collection_.DeleteAt(std::move(positions));
  // A failed save has been told; the list still shows what the collection holds.
  SaveTexts(collection_, texts_path_);
  RefreshTitleList();
  list_->setFocus();
  // The current title wears its focus frame, as after Tab: with the deleted titles
  // gone, the person must see where the keys act now.
  list_->window()->setAttribute(Qt::WA_KeyboardFocusChange);
  emit ListRefreshed();
}

void CollectionBrowser::Sort(SortDirection direction) {
  if (Count() == 0) return;
  // A sort by title ends the due-first order, so FollowSchedules stops moving texts.
  due_first_ = false;
  collection_.SortByTitle(direction);
  RefreshTitleList();
  emit ListRefreshed();
}

}  // namespace versetta
