/*
 * Finds where the X server shows a top-level window and places widgets by that. ReportedPosition
 * asks for the window's geometry to learn its root, then translates the window's origin into root
 * coordinates, each xcb reply freed on every return; ShownGeometry keeps Qt's size at that corner,
 * and CentreOver centres a box on it.
 */
#include "widgets/window_system.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>

namespace versetta {
namespace {

// An xcb reply, freed with free() as xcb asks.
template <typename Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
XcbReply<Reply> Own(Reply* reply) {
  return XcbReply<Reply>(reply, &std::free);
}

}  // namespace

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

std::optional<QPoint> ReportedPosition(const QWidget& window) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  // No X11 interface means another platform, and a widget not yet created may have no native
  // window to ask about.
  if (x11 == nullptr || !window.testAttribute(Qt::WA_WState_Created)) return std::nullopt;
  xcb_connection_t* connection = x11->connection();
  const auto id = static_cast<xcb_window_t>(window.internalWinId());
  if (connection == nullptr || id == 0) return std::nullopt;
  const auto geometry =
      Own(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
  if (!geometry) return std::nullopt;
  const auto place = Own(xcb_translate_coordinates_reply(
      connection, xcb_translate_coordinates(connection, id, geometry->root, 0, 0), nullptr));
  if (!place) return std::nullopt;
  return QPoint(place->dst_x, place->dst_y);
}

QRect ShownGeometry(const QWidget& window) {
  QRect shown = window.geometry();
  // Falls back to Qt's own geometry when the server cannot be asked.
  if (const auto reported = ReportedPosition(window)) shown.moveTopLeft(*reported);
  return shown;
}

void CentreOver(QWidget& box, const QWidget& window) {
  const QRect over = ShownGeometry(window);
  // Example: a 100-wide box over a window at left 50 and width 800 gets x = 50 + 400 - 50 = 400.
  box.move(over.left() + over.width() / 2 - box.width() / 2,
           over.top() + over.height() / 2 - box.height() / 2);
}

}  // namespace versetta
