/*
 * Wraps every event's delivery: an exception escaping a handler is caught, reported in one line on
 * standard error, and that event counts as not handled.
 */
#include "app/versetta_application.h"

#include <cstdio>
#include <exception>

namespace versetta {

VersettaApplication::VersettaApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool VersettaApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "Versetta: an action ended with an error: %s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "Versetta: an action ended with an unknown error\n");
  }
  return false;
}

}  // namespace versetta
