// Saves pictures of the collection browser and the text editor as the screen
// shows them, for the docs (run under xvfb-run):
//   collection_screenshot browser.png editor.png
#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include "app/companion_window.h"
#include "app/practice_session.h"
#include "browser/collection_browser.h"
#include "dialogs/info_dialog.h"
#include "editor/collection_panels.h"
#include "practice/practice_window.h"

namespace {

bool Grab(const QWidget& window, const QString& path) {
  const QRect frame = window.frameGeometry().adjusted(-8, -8, 8, 8);
  return window.screen()
      ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
      .save(path);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) return 2;
  QTemporaryDir data;
  versetta::PracticeWindow window;
  versetta::PracticeSession session(window, data.path().toStdString());
  versetta::CompanionWindow companion;
  new versetta::InfoDialog(&window);
  session.SetUpPanels(companion);
  window.move(40, 40);
  window.show();
  session.EnsurePanels();
  auto& panels = *window.findChild<versetta::CollectionPanels*>("collectionPanels");
  const QString browser_path = argv[1];
  const QString editor_path = argv[2];
  QTimer::singleShot(800, &window, [&] {
    panels.OpenBrowser();
    window.findChild<QLineEdit*>("filterBox")->setText("e");
  });
  QTimer::singleShot(1600, &window, [&] {
    if (!Grab(window, browser_path)) QApplication::exit(1);
    panels.Browser()->hide();
    panels.EditText();
  });
  QTimer::singleShot(2400, &window, [&] { QApplication::exit(Grab(window, editor_path) ? 0 : 1); });
  return QApplication::exec();
}
