/*
 * Holds up to four panels indexed by Panel, places them over the text area, applies the opening
 * rules and hands the focus on when a panel goes. One event filter serves two roles: on the text
 * area it re-places panels after a resize or move, and on each panel it catches a program-made
 * hide. Opened is emitted from Open, but Closed only from that filter, so Close and a panel hiding
 * itself signal the same way.
 */
#include "practice/panel_host.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "practice/practice_window.h"
#include "view/practice_view.h"
#include "widgets/pressable_control.h"

namespace versetta {
namespace {

// Depends on the Panel enum's order matching the four slots of panels_.
constexpr std::size_t Index(Panel which) { return static_cast<std::size_t>(which); }

// A focus proxy or any focus policy but NoFocus counts as taking focus.
bool TakesFocus(const QWidget& panel) {
  return panel.focusProxy() != nullptr || panel.focusPolicy() != Qt::NoFocus;
}

}  // namespace

PanelHost::PanelHost(PracticeWindow& window)
    : QObject(&window), window_(window), text_area_(window.TextArea()), view_(window.View()) {
  setObjectName(QStringLiteral("panelHost"));
  text_area_->installEventFilter(this);
}

void PanelHost::Add(Panel which, QWidget* panel) {
  panels_[Index(which)] = panel;
  DescribeFromHints(*panel);
  panel->hide();
  // Installed after the hide, so the first hide emits no Closed.
  panel->installEventFilter(this);
}

QWidget* PanelHost::Widget(Panel which) const { return panels_[Index(which)]; }

bool PanelHost::IsShown(Panel which) const {
  const QWidget* panel = Widget(which);
  // A panel still held by the companion window reads as not shown, even when it is visible there.
  return panel != nullptr && panel->parentWidget() != nullptr && panel->window() == &window_ &&
         !panel->isHidden();
}

bool PanelHost::TakesKeys() const { return IsShown(Panel::Editor) || IsShown(Panel::Browser); }

bool PanelHost::HoldsFocus() const {
  const QWidget* focus = QApplication::focusWidget();
  for (const QPointer<QWidget>& panel : panels_) {
    if (panel != nullptr && !panel->isHidden() && focus != nullptr &&
        (focus == panel || panel->isAncestorOf(focus))) {
      return true;
    }
  }
  return false;
}

bool PanelHost::Open(Panel which) {
  QWidget* panel = Widget(which);
  if (panel == nullptr) return false;
  switch (which) {
    case Panel::Browser:
      // Only the browser checks for the editor; opening the editor leaves a shown browser beneath
      // it.
      if (IsShown(Panel::Editor)) return false;
      [[fallthrough]];
    case Panel::Editor:
      Close(Panel::Help);
      Close(Panel::Options);
      break;
    case Panel::Help:
    case Panel::Options:
      break;
  }
  // Placed before show, so the panel first appears at its final place and size.
  Place(which);
  panel->show();
  panel->raise();
  if (TakesFocus(*panel)) panel->setFocus();
  // Emitted even when the panel was already showing.
  emit Opened(which);
  return true;
}

void PanelHost::Close(Panel which) {
  // The hide is seen by the event filter, which tells and hands the focus on; a
  // panel closing itself (its own "Close") goes the same way.
  if (IsShown(which)) Widget(which)->hide();
}

void PanelHost::Place(Panel which) {
  QWidget* panel = Widget(which);
  QWidget* area = text_area_;
  if (which == Panel::Options) {
    if (panel->parentWidget() != area) panel->setParent(area);
    // Bottom edge on the middle line: in a 700x500 area, a 300x200 panel goes to (200, 50).
    panel->move(area->width() / 2 - panel->width() / 2, area->height() / 2 - panel->height());
    return;
  }
  if (panel->parentWidget() != &window_) panel->setParent(&window_);
  panel->setGeometry(area->geometry());
}

void PanelHost::PlaceAll() {
  // The options are left out; a resize closes them, and as children of the area they move with it.
  for (const Panel which : {Panel::Editor, Panel::Browser, Panel::Help}) {
    if (IsShown(which)) Place(which);
  }
}

void PanelHost::GiveFocusBack() {
  // The editor is tried first, so an editor lying over a browser gets the focus.
  for (const Panel which : {Panel::Editor, Panel::Browser}) {
    QWidget* panel = Widget(which);
    if (IsShown(which) && TakesFocus(*panel)) {
      panel->setFocus();
      return;
    }
  }
  // view_ is a guarded pointer and may be null while the window is being destroyed.
  if (view_ != nullptr) view_->setFocus();
}

bool PanelHost::eventFilter(QObject* watched, QEvent* event) {
  if (watched == text_area_ && text_area_ != nullptr) {
    if (event->type() == QEvent::Resize) {
      // Every size change of the frame hides the options and carries the others along.
      Close(Panel::Options);
      PlaceAll();
    } else if (event->type() == QEvent::Move) {
      PlaceAll();
    }
    return false;
  }
  // Spontaneous hides, such as the window being minimised, neither move the focus nor emit Closed.
  if (event->type() == QEvent::Hide && !event->spontaneous()) {
    for (std::size_t i = 0; i < panels_.size(); ++i) {
      if (panels_[i].data() != watched) continue;
      const auto which = static_cast<Panel>(i);
      const QWidget* focus = QApplication::focusWidget();
      // A null focus counts as held, so the focus is handed back rather than left nowhere.
      const bool had_focus =
          focus == nullptr || focus == panels_[i] || panels_[i]->isAncestorOf(focus);
      if (had_focus && panels_[i]->window() == &window_) GiveFocusBack();
      emit Closed(which);
    }
  }
  return false;
}

}  // namespace versetta
