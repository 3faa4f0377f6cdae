// The main window's frame against the real PracticeWindow, offscreen, with mouse
// events dispatched through the window as a user's would be: the shared fixture.
#pragma once

#define QTEST_QPA_MOUSE_HANDLING
#include <QLayout>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardPaths>
#include <QTest>
#include <memory>
#include <vector>

#include "practice/practice_window.h"
#include "widgets/elided_label.h"
#include "widgets/mode_label.h"
#include "widgets/panel_look.h"
#include "widgets/picture_button.h"

using versetta::MaskMode;
using versetta::ModeLabel;
using versetta::PracticeWindow;

namespace practice_window_frame_test {

// The mode labels in MaskMode order.
inline const QStringList kModeLabelNames{
    "showAllLabel",   "firstLetterLabel", "firstLetterBlanksLabel", "blanksLabel",
    "coverTextLabel", "beginningsLabel",  "scrambleWordsLabel",     "scrambleInsideLabel"};

inline const QPoint kStartPlace(200, 100);
inline QtMessageHandler default_handler = nullptr;

// The offscreen platform cannot shape windows and says so on every layout;
// the shape itself is still checked through mask().
inline void DropMaskWarnings(QtMsgType type, const QMessageLogContext& context,
                             const QString& text) {
  if (text.contains("does not support setting window masks")) return;
  default_handler(type, context, text);
}

class PracticeWindowFrameFixture {
 protected:
  static void InitTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    default_handler = qInstallMessageHandler(DropMaskWarnings);
  }
  void Init();
  void Cleanup() { window_.reset(); }

  template <class T = QWidget>
  T* Find(const char* name) {
    T* widget = window_->findChild<T*>(name);
    if (widget == nullptr) qFatal("no widget named %s", name);
    return widget;
  }
  void ResizeTo(QSize size);
  // Press at `press` (window coordinates), move the pointer by `delta` and let go
  // there, wherever the window has gone meanwhile.
  void Drag(QPoint press, QPoint delta);
  // Puts the pointer over `widget`, as the user moving the mouse there would.
  void Hover(QWidget* widget);
  void HoverAway();

  std::unique_ptr<PracticeWindow> window_;
};

inline void PracticeWindowFrameFixture::Init() {
  window_ = std::make_unique<PracticeWindow>();
  window_->move(kStartPlace);
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  QCOMPARE(window_->size(), QSize(800, 600));
}

inline void PracticeWindowFrameFixture::ResizeTo(QSize size) {
  window_->resize(size);
  QTRY_COMPARE(window_->size(), size);
}

inline void PracticeWindowFrameFixture::Drag(QPoint press, QPoint delta) {
  const QPoint release_global = window_->mapToGlobal(press + delta);
  QTest::mousePress(window_.get(), Qt::LeftButton, {}, press);
  QTest::mouseMove(window_.get(), press + delta);
  QCoreApplication::processEvents();
  QTest::mouseRelease(window_.get(), Qt::LeftButton, {}, window_->mapFromGlobal(release_global));
  QCoreApplication::processEvents();
}

inline void PracticeWindowFrameFixture::Hover(QWidget* widget) {
  QCursor::setPos(widget->mapToGlobal(widget->rect().center()));
  QCoreApplication::processEvents();
}

inline void PracticeWindowFrameFixture::HoverAway() {
  QCursor::setPos(window_->mapToGlobal(QPoint(20, 300)));
  QCoreApplication::processEvents();
}

}  // namespace practice_window_frame_test
