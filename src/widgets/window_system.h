// What the window system lets a top-level window do, and where it really stands.
#pragma once

#include <QPoint>
#include <QRect>
#include <optional>

class QWidget;

namespace versetta {

// Whether the program runs on a Wayland compositor. There the compositor places
// every window and tells no client where, and a shape mask cuts nothing: a window
// with rounded corners paints them transparent instead.
bool OnWayland();

// Where the window system shows the top-level window's top-left corner, asked of
// the X server itself. A window manager that reparents the window may report a
// place relative to its own frame, and Qt takes that report for the window's
// place; the server's answer is the real one. Nothing where there is no X server
// or the window has no native window yet.
std::optional<QPoint> ReportedPosition(const QWidget& window);

// The top-level window's geometry with its top-left corner where the window system
// shows it, for what is placed over the window.
QRect ShownGeometry(const QWidget& window);

// Moves `box` so that it stands in the middle of where `window` is shown.
void CentreOver(QWidget& box, const QWidget& window);

}  // namespace versetta
