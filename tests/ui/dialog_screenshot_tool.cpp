// Saves a picture of one of the program's boxes as the screen shows it, over
// the real window with a fresh data folder (run under xvfb-run):
//   dialog_screenshot_tool dialog|keep-changes|end-check|help|help-end|about|hint out.png
// ("help-end" is the help panel scrolled to its last lines, the keys.)
#include <QApplication>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "app/companion_window.h"
#include "app/practice_session.h"
#include "dialogs/about_box.h"
#include "dialogs/info_dialog.h"
#include "practice/frame_layout.h"
#include "practice/hint_box.h"
#include "practice/practice_window.h"

namespace {

constexpr int kSettleMs = 800;

// The screen's picture of `place` with a margin around it.
bool Save(const QWidget& widget, const QRect& place, const QString& path) {
  const QRect frame = place.adjusted(-8, -8, 8, 8);
  return widget.screen()
      ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
      .save(path);
}

// Takes the picture of the modal box once it has been up a while, then closes it.
void ShootModalBox(const QString& path, int& result) {
  QTimer::singleShot(kSettleMs, [&result, path] {
    QWidget* box = QApplication::activeModalWidget();
    result = box != nullptr && Save(*box, box->frameGeometry(), path) ? 0 : 1;
    if (box != nullptr) box->close();
  });
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) return 2;
  const QString what = argv[1];
  const QString path = argv[2];

  QTemporaryDir data;
  versetta::PracticeWindow window;
  auto* session = new versetta::PracticeSession(window, data.path().toStdString());
  versetta::CompanionWindow companion;
  versetta::InfoDialog info(&window);
  session->SetUpPanels(companion);
  window.move(40, 40);
  window.show();
  session->EnsurePanels();

  int result = 1;
  QTimer::singleShot(kSettleMs, &window, [&] {
    if (what == "dialog") {
      ShootModalBox(path, result);
      versetta::ShowInfo(QStringLiteral("Delete selected items?"), QStringLiteral("Yes"),
                         QStringLiteral("Cancel"));
    } else if (what == "keep-changes") {
      ShootModalBox(path, result);
      versetta::ShowChoice(QStringLiteral("Keep your changes to the text?"), QStringLiteral("Save"),
                           QStringLiteral("Discard"), QStringLiteral("Cancel"));
    } else if (what == "end-check") {
      ShootModalBox(path, result);
      versetta::ShowInfo(QStringLiteral("End the check? Your answers so far will not be kept."),
                         QStringLiteral("End"), QStringLiteral("Continue"));
    } else if (what == "about") {
      ShootModalBox(path, result);
      window.findChild<versetta::AboutBox*>()->ShowOver();
    } else if (what == "help" || what == "help-end") {
      window.RunButton(versetta::FrameLayout::kHelp);
      QTimer::singleShot(kSettleMs, &window, [&] {
        if (what == "help-end") {
          auto* text = window.findChild<QPlainTextEdit*>(QStringLiteral("helpText"));
          text->moveCursor(QTextCursor::End);
          text->ensureCursorVisible();
        }
      });
      QTimer::singleShot(2 * kSettleMs, &window, [&] {
        result = Save(window, window.frameGeometry(), path) ? 0 : 1;
        QApplication::quit();
      });
      return;
    } else if (what == "hint") {
      session->Hints()->HintChanged(
          window.findChild<QWidget*>(QStringLiteral("firstLetterBlanksLabel"))->statusTip());
      QTimer::singleShot(kSettleMs, &window, [&] {
        result = Save(window, window.frameGeometry(), path) ? 0 : 1;
        QApplication::quit();
      });
      return;
    }
    QApplication::quit();
  });
  QApplication::exec();
  return result;
}
