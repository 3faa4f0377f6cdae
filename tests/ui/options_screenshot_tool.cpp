// Not a test: writes the pictures of the display options for the docs (run under
// xvfb-run):
//   options_screenshot_tool DIR
// DIR/options.png is the options panel over the text; DIR/scheme-<name>.png the
// top of the text area in each colour scheme; DIR/options-black.png the panel again
// once the last scheme, Black, is chosen.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "practice/panel_host.h"
#include "practice/practice_controller.h"
#include "session_window.h"
#include "view/colour_schemes.h"

using versetta::Panel;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QTemporaryDir data;
  versetta::test::SessionWindow w(data.path());
  if (!QTest::qWaitForWindowExposed(&w.window)) return 1;
  QTest::qWait(300);
  bool ok = true;

  QWidget* area = w.window.TextArea();
  w.session->Panels().Open(Panel::Options);
  QWidget* panel = w.session->Panels().Widget(Panel::Options);
  QTest::qWait(100);
  const QRect around = panel->geometry().adjusted(-24, -24, 24, 24).intersected(area->rect());
  ok = area->grab(around).save(out.filePath("options.png")) && ok;
  w.session->Panels().Close(Panel::Options);

  for (const auto& scheme : versetta::kColourSchemes) {
    w.session->Practice().SetColourScheme(scheme.FontColor, scheme.BackgroundColor,
                                          scheme.PictureIndex);
    QTest::qWait(50);
    const QString name = QString::fromLatin1(scheme.Caption).toLower();
    const QRect top(0, 0, std::min(area->width(), 480), std::min(area->height(), 200));
    ok = area->grab(top).save(out.filePath(QStringLiteral("scheme-%1.png").arg(name))) && ok;
  }
  w.session->Panels().Open(Panel::Options);
  // As the screen shows it, once the screen shows what the panel painted.
  const QRect on_screen(area->mapToGlobal(around.topLeft()), around.size());
  QImage shown;
  const auto on_the_screen = [&] {
    shown = area->screen()
                ->grabWindow(0, on_screen.x(), on_screen.y(), on_screen.width(), on_screen.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
    return panel->isVisible() &&
           shown == area->grab(around).toImage().convertToFormat(QImage::Format_RGB32);
  };
  ok = QTest::qWaitFor(on_the_screen) && shown.save(out.filePath("options-black.png")) && ok;
  return ok ? 0 : 1;
}
