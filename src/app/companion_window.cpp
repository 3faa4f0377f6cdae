/*
 * Builds the never-shown window, titled Versetta, that holds the panels.
 */
#include "app/companion_window.h"

namespace versetta {

CompanionWindow::CompanionWindow(QWidget* parent) : QWidget(parent) { setWindowTitle("Versetta"); }

}  // namespace versetta
