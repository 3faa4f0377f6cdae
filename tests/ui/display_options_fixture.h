// The display options against the real window, real mouse and key events, a
// temporary data folder: the fixture and helpers their tests share.
#pragma once

#define QTEST_QPA_MOUSE_HANDLING
#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "options/option_label.h"
#include "options/options_panel.h"
#include "practice/hint_box.h"
#include "practice/panel_host.h"
#include "practice/practice_controller.h"
#include "session_window.h"
#include "view/colour_code.h"
#include "view/colour_schemes.h"
#include "view/line_number_gutter.h"
#include "view/practice_view.h"
#include "view/scheme_picture.h"
#include "widgets/gradient_panel.h"
#include "widgets/panel_look.h"

using versetta::ColorFromCode;
using versetta::OptionLabel;
using versetta::OptionsPanel;
using versetta::Panel;
using versetta::PracticeView;
using versetta::test::SessionWindow;

namespace display_options_test {

// Number of lines LongText builds, numbered from 1 up to this value.
inline constexpr int kLongTextLines = 120;

// Lines short enough never to wrap, each ending in its number.
inline std::u16string LongText() {
  std::u16string text;
  // Each line ends in CR LF; with i = 7 the line reads "line of the text 7" followed by CR LF.
  for (int i = 1; i <= kLongTextLines; ++i)
    text += u"line of the text " + QString::number(i).toStdU16String() + u"\r\n";
  return text;
}

// The two pictures, from their description, pixel by pixel.
inline QRgb PicturePixel(int index, int x, int y) {
  // Coordinates wrap at the picture size, so every point of a tiled area maps onto one pixel of
  // the picture.
  x %= versetta::kSchemePictureSize;
  y %= versetta::kSchemePictureSize;
  // The lined picture changes by row only, even rows grey and odd rows white; any other index gets
  // the dotted pattern, where only points with both coordinates even take the first colour, so
  // (2,4) is a dot and (3,4) is not.
  if (index == versetta::kLinedPicture)
    return y % 2 == 0 ? qRgb(232, 232, 232) : qRgb(255, 255, 255);
  return x % 2 == 0 && y % 2 == 0 ? qRgb(72, 80, 96) : qRgb(61, 69, 87);
}

// Looks a scheme up by its caption, not its object name; qFatal ends the run on an unknown
// caption, so nothing is returned after the loop.
inline const versetta::ColourScheme& SchemeNamed(const QString& caption) {
  for (const auto& scheme : versetta::kColourSchemes) {
    if (caption == QLatin1String(scheme.Caption)) return scheme;
  }
  qFatal("no scheme %s", qPrintable(caption));
}

// Holds what the display option tests share, a temporary data folder and the session window built
// on it; Init and Cleanup bracket each test, and the helpers dereference w_ unchecked, so they
// need Init to have run.
class DisplayOptionsFixture {
 protected:
  static void InitTestCase() { versetta::test::QuietMaskWarnings(); }
  void Init();
  void Cleanup();

  void Start();
  void Restart();
  void OpenPanel();
  // Presses and releases the left button five pixels in from the widget's top-left corner.
  void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5)); }
  void ClickSwatch(const QString& caption);
  // Null when the panel widget is not an OptionsPanel.
  OptionsPanel* Options() const {
    return qobject_cast<OptionsPanel*>(w_->session->Panels().Widget(Panel::Options));
  }
  // Finds an option label by object name; null if none matches.
  OptionLabel* Label(const char* name) const {
    return Options()->findChild<OptionLabel*>(QString::fromLatin1(name));
  }
  PracticeView* View() const { return w_->window.View(); }
  versetta::PracticeController& Practice() const { return w_->session->Practice(); }

  // Holds the settings the window reads and writes, and outlives each window built on it.
  std::unique_ptr<QTemporaryDir> data_;
  std::unique_ptr<SessionWindow> w_;
};

inline void DisplayOptionsFixture::Init() {
  data_ = std::make_unique<QTemporaryDir>();
  QVERIFY(data_->isValid());
  Start();
}

inline void DisplayOptionsFixture::Cleanup() {
  // The window goes first, so it is gone before its data folder is deleted.
  w_.reset();
  data_.reset();
}

inline void DisplayOptionsFixture::Start() {
  // Waiting for activation lets later mouse and key events reach the window.
  w_ = std::make_unique<SessionWindow>(data_->path());
  QVERIFY(QTest::qWaitForWindowActive(&w_->window));
}

inline void DisplayOptionsFixture::Restart() {
  // close() must succeed; the new window then reads the same folder, so saved choices come back.
  QVERIFY(w_->window.close());
  w_.reset();
  Start();
}

inline void DisplayOptionsFixture::OpenPanel() {
  // QTRY_VERIFY keeps processing events until the panel reports shown or the wait times out.
  Click(w_->Child("optionsButton"));
  QTRY_VERIFY(w_->session->Panels().IsShown(Panel::Options));
}

inline void DisplayOptionsFixture::ClickSwatch(const QString& caption) {
  // Swatches are found by the scheme's object name; the caption only selects the scheme.
  QWidget* swatch = Options()->findChild<QWidget*>(QLatin1String(SchemeNamed(caption).Name));
  QVERIFY(swatch != nullptr);
  Click(swatch);
}

}  // namespace display_options_test
