#include "app/application.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QStandardPaths>
#include <future>

#include "app/command_line.h"
#include "app/companion_window.h"
#include "app/first_frame_report.h"
#include "app/practice_session.h"
#include "app/settings_applier.h"
#include "app/single_instance.h"
#include "app/versetta_application.h"
#include "dialogs/info_dialog.h"
#include "practice/practice_window.h"
#include "view/practice_view.h"
#include "widgets/window_system.h"

namespace versetta {
namespace {

// The info box on its own, centred on the screen, for a start that shows no window.
void TellInWindow(const QString& message) {
  QWidget screen_area;
  screen_area.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
  InfoDialog box(&screen_area);
  box.Ask(message, QStringLiteral("Ok"), std::nullopt);
}

}  // namespace

int RunVersetta(int argc, char** argv) {
  if (const auto status = AnswerCommandLine(argc, argv)) return *status;
  VersettaApplication app(argc, argv);
  QApplication::setApplicationName("Versetta");
  QApplication::setApplicationVersion(VERSETTA_VERSION);
  QGuiApplication::setDesktopFileName(VERSETTA_APP_ID);

  // One copy per data folder: a later start raises this one's window and leaves.
  const QString data_location =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  SingleInstance single_instance(data_location.toStdString());
  if (const auto status = single_instance.Claim()) {
    // Started from a menu, standard error is read by nobody: say it in a window too.
    if (!single_instance.Refusal().isEmpty()) TellInWindow(single_instance.Refusal());
    return *status;
  }

  // The data files, and the text the window shows first, are read on another core
  // while the window is being built: the reading touches no widget, and the window's
  // fonts and pictures take longer. The locale is asked for here, on the thread that
  // asks for it everywhere else.
  std::future<SessionFiles> files = std::async(std::launch::async, ReadSessionFiles,
                                               data_location.toStdString(), QLocale::system());

  // Created in this order and alive until the loop ends. The panels, the info box
  // and the About box come after the first frame (PracticeSession::EnsurePanels).
  PracticeWindow main_window;
  PracticeSession session(main_window, files.get());
  QObject::connect(&single_instance, &SingleInstance::RaiseRequested, &session,
                   [&main_window, &session] {
                     session.EnsurePanels();
                     SingleInstance::BringToFront(main_window);
                   });
  CompanionWindow companion_window;
  session.SetUpPanels(companion_window);
  // The icon is for the window manager's lists, not for the first frame, and reading
  // it loads the picture plug-in: it follows that frame.
  QObject::connect(&session, &PracticeSession::FirstFrameShown, &session, [] {
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/versetta.svg")));
  });
  FirstFrameReport::WatchIfAsked(*main_window.View());

  // Centred unless the saved settings place it; the show step applies them. A
  // Wayland compositor places windows itself.
  if (!OnWayland()) {
    main_window.move(SettingsApplier::CentredPlace(main_window.screen()->availableGeometry(),
                                                   main_window.size()));
  }
  main_window.show();
  return QApplication::exec();
}

}  // namespace versetta
