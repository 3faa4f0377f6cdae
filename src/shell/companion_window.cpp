/*
 * Builds the companion widget and gives it the application's title.
 */
#include "shell/companion_window.h"

namespace versetta {

TForm2::TForm2(QWidget* parent) : QWidget(parent) { setWindowTitle("Versetta"); }

}  // namespace versetta
