// How the practice window moves, resizes and goes full screen: its rounded shape,
// drags on its bare surface (by the window manager where it takes them, or
// followed here), the snap onto the work area, the double-click, and the place and
// state the window system reports. The rest of the window is in practice_window.cpp.
#include <QGuiApplication>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QRegion>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>

#include "practice/practice_window.h"
#include "widgets/window_system.h"

namespace versetta {

void PracticeWindow::ToggleFullScreen() {
  drag_ = Drag::kNone;
  // Ask from the state the window really has. A request the window system never
  // answered still stands in windowState(), and asking for it again would be
  // taken for no change at all.
  const Qt::WindowStates others = windowState() & ~Qt::WindowFullScreen;
  const Qt::WindowStates real = full_screen_ ? others | Qt::WindowFullScreen : others;
  if (windowState() != real) setWindowState(real);
  if (!full_screen_) normal_geometry_ = geometry();
  setWindowState(real ^ Qt::WindowFullScreen);
}

void PracticeWindow::WatchWindowState() {
  // The window system reports its state changes to the native window; full
  // screen is what it reports, not what was asked for.
  QWindow* window = windowHandle();
  if (window == nullptr || window == watched_window_) return;
  watched_window_ = window;
  window->installEventFilter(this);
}

void PracticeWindow::TakeReportedState(Qt::WindowStates states) {
  const bool full_screen = states.testFlag(Qt::WindowFullScreen);
  if (full_screen == full_screen_) return;
  full_screen_ = full_screen;
  // Back from full screen: the earlier place, whatever the window manager recalls.
  if (!full_screen_ && normal_geometry_.isValid() && geometry() != normal_geometry_) {
    setGeometry(normal_geometry_);
  }
  LayoutPass();
}

QRect PracticeWindow::NormalGeometry() const {
  if (IsFullScreen() && normal_geometry_.isValid()) return normal_geometry_;
  return ShownGeometry(*this);
}

void PracticeWindow::SetWindowShape(int corner) {
  shape_ = RoundedShape(corner);
  // Where a mask cuts nothing, the paint keeps within the shape and the corners
  // stay transparent.
  if (!OnWayland()) setMask(shape_);
}

QRegion PracticeWindow::RoundedShape(int corner) const {
  const int w = width();
  const int h = height();
  QRegion shape(0, 0, w, h);
  if (corner > 0) {
    // Cut each corner square away and put back its quarter of the corner ellipse.
    const int r = corner / 2;
    const QRegion squares = QRegion(0, 0, r, r) + QRegion(w - r, 0, r, r) +
                            QRegion(0, h - r, r, r) + QRegion(w - r, h - r, r, r);
    const QRegion ellipses = QRegion(0, 0, corner, corner, QRegion::Ellipse) +
                             QRegion(w - corner, 0, corner, corner, QRegion::Ellipse) +
                             QRegion(0, h - corner, corner, corner, QRegion::Ellipse) +
                             QRegion(w - corner, h - corner, corner, corner, QRegion::Ellipse);
    shape = shape.subtracted(squares).united(ellipses.intersected(squares));
  }
  return shape;
}

void PracticeWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // A window manager's report of the place can be relative to its own frame
  // around the window: believed, it would centre dialogs on the wrong spot and
  // save a false place. The server knows where the window stands.
  if (event->spontaneous() && TakeShownPosition()) return;
  if (system_moving_ && !IsFullScreen()) snap_timer_->start();
}

bool PracticeWindow::TakeShownPosition() {
  const auto reported = ReportedPosition(*this);
  if (!reported || *reported == pos()) return false;
  move(*reported);
  return true;
}

void PracticeWindow::mousePressEvent(QMouseEvent* event) {
  event->accept();
  emit SurfacePressed();
  drag_ = Drag::kNone;
  system_moving_ = false;
  const QPoint global = event->globalPosition().toPoint();
  const bool second_press = IsSecondPress(*event);
  last_press_ = second_press ? LastPress{} : LastPress{event->timestamp(), global, event->button()};
  // A full-screen window stays where it is; the second press of a double-click
  // leaves the window where it is, so the double-click arrives as one.
  if (IsFullScreen() || second_press) return;
  // Where Qt believes the window stands can lag behind where the window
  // manager put it; the press tells the truth, and the move or resize the
  // window manager starts from it must match the pointer.
  // A Wayland compositor gives no window its place, so there is none to mend.
  const QPoint stands_at = global - event->position().toPoint();
  if (stands_at != pos() && !OnWayland()) move(stands_at);
  press_global_ = global;
  StartDrag(FrameLayout::IsResizeZone(event->position().toPoint(), size()));
}

void PracticeWindow::mouseMoveEvent(QMouseEvent* event) {
  if (drag_ == Drag::kNone) {
    emit SurfacePointerMoved();
  } else {
    DragTo(event->globalPosition().toPoint());
  }
}

void PracticeWindow::mouseReleaseEvent(QMouseEvent* /*event*/) { drag_ = Drag::kNone; }

void PracticeWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  drag_ = Drag::kNone;
  if (event->button() == Qt::LeftButton) ToggleFullScreen();
}

bool PracticeWindow::IsSecondPress(const QMouseEvent& press) const {
  const QStyleHints* hints = QGuiApplication::styleHints();
  return last_press_.Button == press.button() && last_press_.Button != Qt::NoButton &&
         press.timestamp() - last_press_.Timestamp <
             static_cast<quint64>(hints->mouseDoubleClickInterval()) &&
         (press.globalPosition().toPoint() - last_press_.Global).manhattanLength() <=
             hints->mouseDoubleClickDistance();
}

void PracticeWindow::StartDrag(bool resize) {
  // Started at the press itself, so the window stays under the pointer exactly.
  QWindow* window = windowHandle();
  const bool by_system =
      window != nullptr && (resize ? window->startSystemResize(Qt::RightEdge | Qt::BottomEdge)
                                   : window->startSystemMove());
  if (by_system) {
    system_moving_ = !resize;
    return;
  }
  // The window manager refused: follow the pointer ourselves.
  drag_ = resize ? Drag::kResize : Drag::kMove;
  drag_start_geometry_ = geometry();
}

void PracticeWindow::DragTo(QPoint global) {
  const QPoint delta = global - press_global_;
  if (drag_ == Drag::kMove) {
    const QRect target(drag_start_geometry_.topLeft() + delta, size());
    QScreen* target_screen = QGuiApplication::screenAt(target.center());
    if (target_screen == nullptr) target_screen = screen();
    move(FrameLayout::SnapToWorkArea(target, target_screen->availableGeometry()));
  } else if (drag_ == Drag::kResize) {
    resize(drag_start_geometry_.size() + QSize(delta.x(), delta.y()));
  }
}

void PracticeWindow::SnapToWorkArea() {
  if (IsFullScreen() || OnWayland()) return;
  const QRect frame = frameGeometry();
  QScreen* frame_screen = QGuiApplication::screenAt(frame.center());
  if (frame_screen == nullptr) frame_screen = screen();
  const QPoint snapped = FrameLayout::SnapToWorkArea(frame, frame_screen->availableGeometry());
  if (snapped != frame.topLeft()) move(snapped);
}

}  // namespace versetta
