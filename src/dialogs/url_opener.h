// Hands a folder or a web address to the desktop (file manager, web browser).
// Tests put a recorder in its place.
#pragma once

#include <QUrl>
#include <functional>

namespace versetta {

using UrlOpener = std::function<bool(const QUrl&)>;

// Opens `url` with the opener in place; QDesktopServices unless one was set.
bool OpenUrl(const QUrl& url);
// Puts `opener` in place; an empty one puts QDesktopServices back.
void SetUrlOpener(UrlOpener opener);

}  // namespace versetta
