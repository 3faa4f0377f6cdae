#include "app/application.h"

#include <QApplication>
#include <QWidget>

namespace versetta {

int RunVersetta(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Versetta");
  QWidget window;
  window.setWindowTitle("Versetta");
  window.resize(800, 600);
  window.show();
  return QApplication::exec();
}

}  // namespace versetta
