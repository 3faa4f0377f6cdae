/*
 * Keeps one opener in a function-local static; OpenUrl calls it when set, else QDesktopServices.
 */
#include "dialogs/url_opener.h"

#include <QDesktopServices>

namespace versetta {
namespace {

UrlOpener& Opener() {
  static UrlOpener opener;
  return opener;
}

}  // namespace

bool OpenUrl(const QUrl& url) { return Opener() ? Opener()(url) : QDesktopServices::openUrl(url); }

void SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }

}  // namespace versetta
