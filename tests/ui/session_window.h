// The real main window put together as the program does it: the practice
// session on a data folder, the companion window's panels wired in, the info
// box. Shown, and ready once the panels are built after the first frame.
// Destroyed in the program's order: the companion first.
#pragma once

#include <QApplication>
#include <QTest>
#include <memory>

#include "app/companion_window.h"
#include "app/practice_session.h"
#include "dialogs/info_dialog.h"
#include "practice/practice_window.h"

namespace versetta::test {

inline QtMessageHandler default_message_handler = nullptr;

// The offscreen platform cannot shape windows and says so on every layout.
inline void DropMaskWarnings(QtMsgType type, const QMessageLogContext& context,
                             const QString& text) {
  if (text.contains("does not support setting window masks")) return;
  default_message_handler(type, context, text);
}

inline void QuietMaskWarnings() {
  if (default_message_handler == nullptr)
    default_message_handler = qInstallMessageHandler(DropMaskWarnings);
  QApplication::setQuitOnLastWindowClosed(false);
}

struct SessionWindow {
  explicit SessionWindow(const QString& data_location)
      : session(new PracticeSession(window, data_location.toStdString())),
        info(new InfoDialog(&window)) {
    session->SetUpPanels(companion);
    window.move(120, 60);
    window.show();
    QTRY_VERIFY(session->PanelsBuilt());
  }

  template <typename T = QWidget>
  T* Child(const char* name) const {
    return window.findChild<T*>(QString::fromLatin1(name));
  }

  PracticeWindow window;
  PracticeSession* session;  // owned by the window
  InfoDialog* info;
  CompanionWindow companion;
};

}  // namespace versetta::test
