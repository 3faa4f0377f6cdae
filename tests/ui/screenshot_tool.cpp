// Saves a picture of the main window as the screen shows it, for the README:
//   screenshot_tool out.png [width height [title]]
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include "practice/practice_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  versetta::PracticeWindow window;
  if (argc >= 4) window.resize(QString(argv[2]).toInt(), QString(argv[3]).toInt());
  // Captions as the practice would set them, to see that they fit.
  window.SetTitle(argc >= 5 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral(" Annabel Lee"));
  window.SetWordCount("376/0 ");
  window.move(40, 40);
  window.show();
  const QString path = argv[1];
  QTimer::singleShot(800, &window, [&] {
    const QRect frame = window.frameGeometry().adjusted(-8, -8, 8, 8);
    const QPixmap shot =
        window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    QApplication::exit(shot.save(path) ? 0 : 1);
  });
  return QApplication::exec();
}
