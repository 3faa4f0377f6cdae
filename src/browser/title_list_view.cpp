#include "browser/title_list_view.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace versetta {

TitleListView::TitleListView(QWidget* parent) : QListView(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformItemSizes(true);
  setDragEnabled(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int TitleListView::CurrentRow() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.row() : -1;
}

void TitleListView::mousePressEvent(QMouseEvent* event) {
  mouse_down_ = true;
  modified_click_ = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
  QListView::mousePressEvent(event);
  // A press on a title selects it (or keeps it selected) and makes it current;
  // that is the click that loads, also on the title already selected.
  const bool on_title = indexAt(event->position().toPoint()).isValid();
  if (event->button() == Qt::LeftButton && mouse_down_ && !modified_click_ && on_title) {
    emit PlainClicked();
  }
}

void TitleListView::mouseReleaseEvent(QMouseEvent* event) {
  QListView::mouseReleaseEvent(event);
  mouse_down_ = false;
}

void TitleListView::mouseDoubleClickEvent(QMouseEvent* event) {
  mouse_down_ = true;
  const QModelIndex index = indexAt(event->position().toPoint());
  if (event->button() != Qt::LeftButton || !index.isValid()) return;
  // The first click made it current already; a second press elsewhere moves it.
  if (index != currentIndex()) setCurrentIndex(index);
  emit DoubleClicked();
}

void TitleListView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      emit EnterPressed();
      return;
    case Qt::Key_Escape:
      emit EscapePressed();
      return;
    case Qt::Key_Delete:
      emit DeletePressed();
      return;
    default:
      QListView::keyPressEvent(event);
  }
}

}  // namespace versetta
