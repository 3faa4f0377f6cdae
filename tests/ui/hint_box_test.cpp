// The hint box over the real main window, driven by real pointer moves: when it
// shows and where, what hides it, when it never shows; and the application's
// rule for errors that no handler caught, which needs the program's own
// application object.
#define QTEST_QPA_MOUSE_HANDLING
#include "practice/hint_box.h"

#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

#include "app/companion_window.h"
#include "app/practice_session.h"
#include "app/versetta_application.h"
#include "dialogs/info_dialog.h"
#include "practice/panel_host.h"
#include "practice/practice_controller.h"
#include "practice/practice_window.h"
#include "view/practice_view.h"

using versetta::CompanionWindow;
using versetta::HintBox;
using versetta::InfoDialog;
using versetta::Panel;
using versetta::PracticeSession;
using versetta::PracticeWindow;

namespace {

QtMessageHandler default_handler = nullptr;

void DropMaskWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.contains("does not support setting window masks")) return;
  default_handler(type, context, text);
}

// Standard error goes to a file while it lives.
class StderrCapture {
 public:
  StderrCapture() {
    file_.open();
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    dup2(file_.handle(), STDERR_FILENO);
  }
  ~StderrCapture() { Restore(); }
  QString Restore() {
    if (saved_ >= 0) {
      std::fflush(stderr);
      dup2(saved_, STDERR_FILENO);
      close(saved_);
      saved_ = -1;
    }
    file_.seek(0);
    return QString::fromUtf8(file_.readAll());
  }

 private:
  QTemporaryFile file_;
  int saved_ = -1;
};

enum class Thrower { Timer, SignalFromAnEvent };

}  // namespace

Q_DECLARE_METATYPE(Thrower)

class HintBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void ShowsOverTheClosePictureAndGoesOnTheView();
  void SitsAboveTheToolbarOrAtTheBottom_data();
  void SitsAboveTheToolbarOrAtTheBottom();
  void LongHintTakesMoreLines();
  void NeverWithHintsOffOrUnderHelp_data();
  void NeverWithHintsOffOrUnderHelp();
  void TheGripGivesItsHint();
  void SurfacePressHidesIt();

  void UncaughtErrorEndsOnlyItsHandler_data();
  void UncaughtErrorEndsOnlyItsHandler();

 private:
  HintBox* Box() const { return session_->Hints(); }
  QWidget* Child(const char* name) const { return window_->findChild<QWidget*>(name); }
  void RestOn(const char* name);
  void SetToolbar(bool shown);
  void KeyToWindow(Qt::Key key);
  // Runs `act` once, right after the hint box has taken the next hint event.
  void RunOnNextHint(std::function<void()> act);
  // Where the box must lie for the current layout, `lines` text lines high.
  QRect ExpectedPlace(int lines) const;

  std::unique_ptr<QTemporaryDir> data_;
  std::unique_ptr<PracticeWindow> window_;
  std::unique_ptr<CompanionWindow> companion_;
  PracticeSession* session_ = nullptr;
};

void HintBoxTest::initTestCase() {
  default_handler = qInstallMessageHandler(DropMaskWarnings);
  QApplication::setQuitOnLastWindowClosed(false);
}

void HintBoxTest::init() {
  data_ = std::make_unique<QTemporaryDir>();
  QVERIFY(data_->isValid());
  window_ = std::make_unique<PracticeWindow>();
  session_ = new PracticeSession(*window_, data_->path().toStdString());
  companion_ = std::make_unique<CompanionWindow>();
  new InfoDialog(window_.get());
  session_->SetUpPanels(*companion_);
  window_->move(100, 60);
  window_->show();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  QTRY_VERIFY(session_->PanelsBuilt());
  // The pointer starts on the text view, which has no hint. It comes from the
  // title bar: a window shown under a pointer that does not move is never entered.
  QTest::mouseMove(Child("titleBar"), QPoint(1, 1));
  QTest::mouseMove(window_->View(), QPoint(20, 20));
  QVERIFY(!Box()->isVisible());
}

void HintBoxTest::cleanup() {
  window_.reset();
  companion_.reset();
  session_ = nullptr;
  data_.reset();
}

void HintBoxTest::RestOn(const char* name) {
  QWidget* widget = Child(name);
  QVERIFY2(widget != nullptr, name);
  QTest::mouseMove(widget, widget->rect().center());
}

void HintBoxTest::SetToolbar(bool shown) {
  if (window_->IsToolbarShown() != shown) KeyToWindow(Qt::Key_Return);
  QCOMPARE(window_->IsToolbarShown(), shown);
}

void HintBoxTest::KeyToWindow(Qt::Key key) {
  QWidget* focused = QApplication::focusWidget();
  QTest::keyClick(
      focused != nullptr && focused->window() == window_.get() ? focused : window_.get(), key);
}

void HintBoxTest::RunOnNextHint(std::function<void()> act) {
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = connect(window_.get(), &PracticeWindow::HintChanged, this, [connection, act] {
    QObject::disconnect(*connection);
    act();
  });
}

QRect HintBoxTest::ExpectedPlace(int lines) const {
  const QRect area = window_->TextArea()->geometry();
  const int height = lines * window_->View()->LineHeight();
  // Its bottom on the bottom of the text view: the text area's bottom when the
  // toolbar is hidden, just above the toolbar when it shows.
  const int bottom = window_->IsToolbarShown()
                         ? area.top() + Child("titleBar")->height() + window_->View()->height()
                         : area.top() + area.height();
  return {area.left(), bottom - height, area.width() + 1, height};
}

void HintBoxTest::ShowsOverTheClosePictureAndGoesOnTheView() {
  QSignalSpy hints(window_.get(), &PracticeWindow::HintChanged);
  bool pending = false;
  bool shown_at_once = true;
  RunOnNextHint([&] {
    pending = Box()->Timer()->isActive();
    shown_at_once = Box()->isVisible();
  });
  RestOn("closeButton");
  QCOMPARE(hints.last().first().toString(), QStringLiteral("Close the application"));
  // Laid out and waiting for its time.
  QVERIFY(pending);
  QVERIFY(!shown_at_once);
  QCOMPARE(Box()->Timer()->interval(), 150);
  QVERIFY(Box()->Timer()->isSingleShot());

  QTRY_VERIFY(Box()->isVisible());
  QCOMPARE(Box()->text(), QStringLiteral("Close the application"));
  QCOMPARE(Box()->parentWidget(), window_.get());
  QCOMPARE(Box()->geometry(), ExpectedPlace(1));
  // In front of the text area.
  const QObjectList& siblings = window_->children();
  QVERIFY(siblings.indexOf(Box()) > siblings.indexOf(window_->TextArea()));
  // Its look.
  QCOMPARE(Box()->palette().color(QPalette::Window), QColor(0, 64, 128));
  QCOMPARE(Box()->palette().color(QPalette::WindowText), QColor(Qt::white));
  QCOMPARE(Box()->font().pixelSize(), 13);
  QCOMPARE(Box()->alignment(), Qt::AlignCenter);
  QVERIFY(Box()->wordWrap());

  // The view has no hint: the box goes at once and nothing is pending.
  QTest::mouseMove(window_->View(), QPoint(30, 30));
  QCOMPARE(hints.last().first().toString(), QString());
  QVERIFY(!Box()->isVisible());
  QVERIFY(!Box()->Timer()->isActive());

  // From one hint to another: hidden, then the new one shows.
  RestOn("closeButton");
  QTRY_VERIFY(Box()->isVisible());
  RestOn("fontUpButton");
  QVERIFY(!Box()->isVisible());
  QTRY_VERIFY(Box()->isVisible());
  QCOMPARE(Box()->text(), QStringLiteral("Increase font    [ + ]"));
}

void HintBoxTest::SitsAboveTheToolbarOrAtTheBottom_data() {
  QTest::addColumn<bool>("toolbar");
  QTest::newRow("toolbar hidden") << false;
  QTest::newRow("toolbar shown") << true;
}

void HintBoxTest::SitsAboveTheToolbarOrAtTheBottom() {
  QFETCH(bool, toolbar);
  SetToolbar(toolbar);
  RestOn("closeButton");
  QTRY_VERIFY(Box()->isVisible());
  QCOMPARE(Box()->geometry(), ExpectedPlace(1));
  const QRect area = window_->TextArea()->geometry();
  if (toolbar) {
    const QWidget* bar = Child("toolbar");
    QCOMPARE(Box()->geometry().bottom() + 1, bar->mapTo(window_.get(), QPoint(0, 0)).y());
  } else {
    QCOMPARE(Box()->geometry().bottom(), area.bottom());
  }

  // The toggle hides the box; resting again lays it out for the new layout.
  KeyToWindow(Qt::Key_Return);
  QCOMPARE(window_->IsToolbarShown(), !toolbar);
  QVERIFY(!Box()->isVisible());
  QTest::mouseMove(window_->View(), QPoint(30, 30));
  RestOn("closeButton");
  QTRY_VERIFY(Box()->isVisible());
  QCOMPARE(Box()->geometry(), ExpectedPlace(1));

  // Toggled while a box is pending: it shows when its time comes, in the place
  // the layout then gives it.
  QTest::mouseMove(window_->View(), QPoint(30, 30));
  RunOnNextHint([this] { window_->ToggleToolbar(); });
  RestOn("closeButton");
  QCOMPARE(window_->IsToolbarShown(), toolbar);
  QTRY_VERIFY(Box()->isVisible());
  QCOMPARE(Box()->geometry(), ExpectedPlace(1));
}

void HintBoxTest::LongHintTakesMoreLines() {
  window_->resize(window_->minimumSize());
  QTRY_COMPARE(window_->size(), window_->minimumSize());
  SetToolbar(true);
  // The "First letter & blanks" label's hint, wider than a small text area.
  const QString hint = Child("firstLetterBlanksLabel")->statusTip();
  const int area_width = window_->TextArea()->width();
  const int text_width = QFontMetrics(Box()->font()).horizontalAdvance(hint);
  QVERIFY2(text_width > area_width,
           qPrintable(QStringLiteral("%1 %2").arg(text_width).arg(area_width)));

  RestOn("firstLetterBlanksLabel");
  QTRY_VERIFY(Box()->isVisible());
  QCOMPARE(Box()->text(), hint);
  const int lines = text_width / area_width + 1;
  QVERIFY(lines >= 2);
  QCOMPARE(Box()->geometry(), ExpectedPlace(lines));

  // A hint three areas wide, on a control of our own.
  Child("collectionButton")->setStatusTip(hint + QLatin1Char(' ') + hint + QLatin1Char(' ') + hint);
  RestOn("collectionButton");
  QTRY_COMPARE(Box()->text(), Child("collectionButton")->statusTip());
  QTRY_VERIFY(Box()->isVisible());
  const int long_width = QFontMetrics(Box()->font()).horizontalAdvance(Box()->text());
  QCOMPARE(Box()->geometry(), ExpectedPlace(long_width / area_width + 1));
  QVERIFY(Box()->height() >= 3 * window_->View()->LineHeight());
}

void HintBoxTest::NeverWithHintsOffOrUnderHelp_data() {
  QTest::addColumn<bool>("hints_off");
  QTest::addColumn<bool>("help_shown");
  QTest::newRow("hints off") << true << false;
  QTest::newRow("help shown") << false << true;
}

void HintBoxTest::NeverWithHintsOffOrUnderHelp() {
  QFETCH(bool, hints_off);
  QFETCH(bool, help_shown);
  if (hints_off) {
    // Switched off while a box is pending: it never shows.
    RunOnNextHint([this] { session_->Practice().SetHints(false); });
    RestOn("fontDownButton");
  }
  if (help_shown) {
    // Opened by a click on its picture, whose own hint is pending or shown.
    RestOn("helpButton");
    QWidget* picture = Child("helpButton");
    QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, picture->rect().center());
    QTRY_VERIFY(session_->Panels().IsShown(Panel::Help));
    QVERIFY(!Box()->isVisible());
  }

  QSignalSpy hints(window_.get(), &PracticeWindow::HintChanged);
  for (const char* name : {"closeButton", "resizeGrip", "fontUpButton", "toolbarToggle"}) {
    RestOn(name);
    QVERIFY2(!Box()->isVisible(), name);
  }
  QCOMPARE(hints.last().first().toString(), Child("toolbarToggle")->statusTip());
  // Whatever was pending has had its time, and nothing showed.
  QTRY_VERIFY(!Box()->Timer()->isActive());
  QVERIFY(!Box()->isVisible());

  // With the hints back on and help closed the same rest shows it.
  session_->Practice().SetHints(true);
  session_->Panels().Close(Panel::Help);
  RestOn("closeButton");
  QTRY_VERIFY(Box()->isVisible());
}

void HintBoxTest::TheGripGivesItsHint() {
  RestOn("resizeGrip");
  QTRY_VERIFY(Box()->isVisible());
  QCOMPARE(Box()->text(), QStringLiteral("Drag to resize the window"));
}

void HintBoxTest::SurfacePressHidesIt() {
  // A point of the bare surface: inside the window's shape, on no control.
  QPoint bare(-1, -1);
  const QRegion shape = window_->mask().isEmpty() ? QRegion(window_->rect()) : window_->mask();
  for (int y = 4; y < window_->height() && bare.x() < 0; y += 3) {
    for (int x = 4; x < window_->width(); x += 3) {
      if (shape.contains(QPoint(x, y)) && window_->childAt(x, y) == nullptr) {
        bare = QPoint(x, y);
        break;
      }
    }
  }
  QVERIFY(bare.x() >= 0);
  RestOn("closeButton");
  QTRY_VERIFY(Box()->isVisible());
  QTest::mousePress(window_.get(), Qt::LeftButton, Qt::NoModifier, bare);
  QVERIFY(!Box()->isVisible());
  QTest::mouseRelease(window_.get(), Qt::LeftButton, Qt::NoModifier, bare);
}

void HintBoxTest::UncaughtErrorEndsOnlyItsHandler_data() {
  QTest::addColumn<Thrower>("thrower");
  QTest::newRow("a timer's slot") << Thrower::Timer;
  QTest::newRow("a slot of a signal from an event") << Thrower::SignalFromAnEvent;
}

void HintBoxTest::UncaughtErrorEndsOnlyItsHandler() {
  QFETCH(Thrower, thrower);
  QVERIFY(versetta::VersettaApplication::instance()->inherits("versetta::VersettaApplication"));
  bool thrown = false;
  bool after_throw = false;
  StderrCapture errors;
  QMetaObject::Connection connection;
  if (thrower == Thrower::Timer) {
    QTimer::singleShot(0, window_.get(), [&] {
      thrown = true;
      throw std::runtime_error("the timer's slot failed");
      after_throw = true;  // never runs
    });
  } else {
    connection =
        connect(window_.get(), &PracticeWindow::HintChanged, this, [&](const QString& hint) {
          if (hint.isEmpty()) return;
          thrown = true;
          throw std::runtime_error("the hint's slot failed");
        });
    RestOn("closeButton");
  }
  QTRY_VERIFY(thrown);
  disconnect(connection);
  const QString written = errors.Restore();
  QVERIFY(!after_throw);

  // One line naming the error, and no dialog.
  QCOMPARE(written.count(QLatin1Char('\n')), 1);
  QVERIFY2(written.contains(thrower == Thrower::Timer ? "the timer's slot failed"
                                                      : "the hint's slot failed"),
           qPrintable(written));
  QVERIFY(QApplication::activeModalWidget() == nullptr);
  for (QWidget* top : QApplication::topLevelWidgets()) {
    QVERIFY2(top == window_.get() || !top->isVisible(), qPrintable(top->objectName()));
  }

  // The program goes on: keys still act.
  KeyToWindow(Qt::Key_C);
  QCOMPARE(versetta::ModeCaption(session_->Practice().Mode()), std::string_view("Cover text"));
  KeyToWindow(Qt::Key_A);
  QCOMPARE(versetta::ModeCaption(session_->Practice().Mode()), std::string_view("Show all"));
  // And the pointer still brings hints.
  QTest::mouseMove(window_->View(), QPoint(40, 40));
  RestOn("fontUpButton");
  QTRY_VERIFY(Box()->isVisible());
  QCOMPARE(Box()->text(), Child("fontUpButton")->statusTip());
}

int main(int argc, char** argv) {
  versetta::VersettaApplication app(argc, argv);
  HintBoxTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "hint_box_test.moc"
