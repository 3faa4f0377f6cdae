// The real main window and practice session in a temporary data folder, for the
// tests of the message box, the help panel and the About box: the fixture and a
// driver that answers a modal box as soon as it shows.
#pragma once

#define QTEST_QPA_MOUSE_HANDLING
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>

#include "app/companion_window.h"
#include "app/practice_session.h"
#include "check/check_controller.h"
#include "dialogs/about_box.h"
#include "dialogs/help_panel.h"
#include "dialogs/info_dialog.h"
#include "dialogs/url_opener.h"
#include "practice/panel_host.h"
#include "practice/practice_controller.h"
#include "practice/practice_window.h"
#include "session_window.h"
#include "view/scroll_bar.h"

using versetta::AboutBox;
using versetta::CompanionWindow;
using versetta::HelpPanel;
using versetta::InfoDialog;
using versetta::MaskMode;
using versetta::Panel;
using versetta::PracticeSession;
using versetta::PracticeWindow;
using versetta::ScrollBar;
using versetta::ShowInfo;

namespace dialogs_test {

// Runs `act` on the first modal widget of type T as soon as it shows, once.
template <typename T>
class ModalDriver : public QObject {
 public:
  // Polls with a zero-interval timer, which fires on each pass of whatever event loop is running.
  // That includes the nested loop in which a modal box waits, so it acts while the call that
  // showed the box has not yet returned. The driver must therefore be made before that call and
  // live until it returns.
  explicit ModalDriver(std::function<void(T&)> act) : act_(std::move(act)) {
    connect(&poll_, &QTimer::timeout, this, [this] {
      auto* box = qobject_cast<T*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible() || acted_) return;
      // Set before act_ runs, so that a click or key inside act_ that spins the event loop cannot
      // run act_ a second time; after this, every tick returns early above.
      acted_ = true;
      act_(*box);
    });
    poll_.start(0);
  }
  bool Acted() const { return acted_; }

 private:
  std::function<void(T&)> act_;
  QTimer poll_;
  bool acted_ = false;
};

class DialogsFixture {
 protected:
  static void InitTestCase();
  void Init();
  void Cleanup();

  HelpPanel* Help() const {
    return qobject_cast<HelpPanel*>(session_->Panels().Widget(Panel::Help));
  }
  ScrollBar* HelpBar() const { return Help()->Bar(); }
  QPlainTextEdit* HelpView() const { return Help()->View(); }
  // The program's About box, made with the panels.
  AboutBox* About() const { return window_->findChild<AboutBox*>("aboutBox"); }
  // A QPlainTextEdit's vertical scroll bar counts in lines, so this is the number of the first
  // line in view.
  int HelpTopRow() const { return HelpView()->verticalScrollBar()->value(); }
  void OpenHelp();
  void KeyToWindow(Qt::Key key);

  std::unique_ptr<QTemporaryDir> data_;
  std::unique_ptr<PracticeWindow> window_;
  std::unique_ptr<CompanionWindow> companion_;
  PracticeSession* session_ = nullptr;
  InfoDialog* info_ = nullptr;
  QList<QUrl> opened_;
};

inline void DialogsFixture::InitTestCase() { versetta::test::QuietMaskWarnings(); }

inline void DialogsFixture::Init() {
  data_ = std::make_unique<QTemporaryDir>();
  QVERIFY(data_->isValid());
  opened_.clear();
  // Each URL the program asks to open is only recorded in opened_ and reported as opened; the
  // lambda holds this, which is why Cleanup clears it.
  versetta::SetUrlOpener([this](const QUrl& url) {
    opened_ << url;
    return true;
  });
  window_ = std::make_unique<PracticeWindow>();
  session_ = new PracticeSession(*window_, data_->path().toStdString());
  companion_ = std::make_unique<CompanionWindow>();
  info_ = new InfoDialog(window_.get());
  session_->SetUpPanels(*companion_);
  window_->move(100, 60);
  window_->show();
  // Keys sent later go to the focused widget, so the window must be active first; the panels are
  // polled because PanelsBuilt is checked by retrying rather than once.
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  QTRY_VERIFY(session_->PanelsBuilt());
  QVERIFY(About() != nullptr);
}

inline void DialogsFixture::Cleanup() {
  // The window goes before the data folder is removed, and the opener is cleared last because its
  // lambda refers to this fixture.
  window_.reset();
  companion_.reset();
  session_ = nullptr;
  data_.reset();
  versetta::SetUrlOpener({});
}

inline void DialogsFixture::OpenHelp() {
  auto* picture = window_->findChild<QWidget*>("helpButton");
  QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, picture->rect().center());
  QTRY_VERIFY(Help()->isVisible());
}

inline void DialogsFixture::KeyToWindow(Qt::Key key) {
  QWidget* focused = QApplication::focusWidget();
  // A key goes where a real key press would land in the main window: its focused widget, or the
  // window itself while focus is elsewhere, such as in the companion window.
  QWidget* target =
      focused != nullptr && focused->window() == window_.get() ? focused : window_.get();
  QTest::keyClick(target, key);
}

}  // namespace dialogs_test
