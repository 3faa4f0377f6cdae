#include "shell/application.h"

#include <QApplication>
#include <QScreen>
#include <QStandardPaths>

#include "dialogs/about_box.h"
#include "dialogs/info_dialog.h"
#include "shell/companion_window.h"
#include "shell/main_window.h"
#include "shell/practice_session.h"
#include "shell/versetta_application.h"

namespace versetta {

int RunVersetta(int argc, char** argv) {
  VersettaApplication app(argc, argv);
  QApplication::setApplicationName("Versetta");

  // Created in this order and alive until the loop ends.
  TForm1 main_window;
  const QString data_location =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  PracticeSession session(main_window, data_location.toStdString());
  TForm2 companion_window;
  TForm3 info_dialog(&main_window);
  TForm4 about_box(&main_window);
  session.SetUpPanels(companion_window, about_box);

  // Centred unless the saved settings place it; the show step applies them.
  const QRect screen = main_window.screen()->availableGeometry();
  main_window.move(screen.center() - main_window.rect().center());
  main_window.show();
  return QApplication::exec();
}

}  // namespace versetta
