// Saves pictures of the collection browser and the text editor as the screen
// shows them, for the docs (run under xvfb-run), and of the browser with its sort
// menu open when a third name is given:
//   collection_screenshot browser.png editor.png [menu.png]
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include "app/companion_window.h"
#include "app/practice_session.h"
#include "browser/collection_browser.h"
#include "browser/title_list_view.h"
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
  const QString menu_path = argc >= 4 ? QString(argv[3]) : QString();
  const auto menu = [&panels] { return panels.Browser()->findChild<QMenu*>("sortMenu"); };
  QTimer::singleShot(1600, &window, [&] {
    if (!Grab(window, browser_path)) QApplication::exit(1);
    if (menu_path.isEmpty()) return;
    // Where a right click on the list puts it, its second entry under the keys.
    QWidget* list = panels.Browser()->List()->viewport();
    menu()->popup(list->mapToGlobal(QPoint(160, 30)));
    menu()->setActiveAction(menu()->actions().value(1));
  });
  QTimer::singleShot(2400, &window, [&] {
    if (!menu_path.isEmpty() && !Grab(window, menu_path)) QApplication::exit(1);
    menu()->hide();
    panels.Browser()->hide();
    panels.EditText();
  });
  QTimer::singleShot(3200, &window, [&] { QApplication::exit(Grab(window, editor_path) ? 0 : 1); });
  return QApplication::exec();
}
