// Start-up baseline: a bare window of the practice window's designed size showing
// one label. Reports its first frame as the program does (see first_frame_report.h).
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "app/first_frame_report.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare window"));
  window.resize(800, 600);
  auto* label = new QLabel(QStringLiteral("Versetta"), &window);
  label->move(20, 20);
  versetta::FirstFrameReport::Watch(*label);
  window.show();
  return QApplication::exec();
}
