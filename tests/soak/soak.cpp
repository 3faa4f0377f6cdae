// A seeded random soak of the real window: keys, clicks, double-clicks, drags, hovers,
// panel openings, resizes, the clipboard, the export and the check, one after another,
// with every box that asks something answered at random. It runs under a real window
// manager against the sanitizer build: a crash or a sanitizer report ends it, and a
// step that does not come back within a minute aborts it; either way the seed it
// printed first tells how to run it again. At the end the window closes as a person
// closes it, and the data files must read back whole.
//
//   soak SEED STEPS DATA_LOCATION
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "app/companion_window.h"
#include "app/practice_session.h"
#include "collection/text_collection.h"
#include "export_actions/html_export_action.h"
#include "practice/practice_window.h"
#include "settings/app_settings.h"

namespace {

using versetta::PracticeWindow;

constexpr int kHangSeconds = 60;
constexpr int kStuckMs = 2000;  // a step in a loop of its own for this long is helped out

const std::vector<Qt::Key> kKeys{Qt::Key_A,      Qt::Key_B,         Qt::Key_C,       Qt::Key_E,
                                 Qt::Key_F,      Qt::Key_H,         Qt::Key_L,       Qt::Key_M,
                                 Qt::Key_N,      Qt::Key_S,         Qt::Key_T,       Qt::Key_W,
                                 Qt::Key_O,      Qt::Key_I,         Qt::Key_Left,    Qt::Key_Right,
                                 Qt::Key_Up,     Qt::Key_Down,      Qt::Key_Home,    Qt::Key_End,
                                 Qt::Key_PageUp, Qt::Key_PageDown,  Qt::Key_Return,  Qt::Key_Escape,
                                 Qt::Key_Tab,    Qt::Key_Backspace, Qt::Key_Delete,  Qt::Key_F11,
                                 Qt::Key_Plus,   Qt::Key_Minus,     Qt::Key_Asterisk};

const std::vector<const char*> kPictures{
    "collectionButton", "addTextButton", "editTextButton", "helpButton",     "optionsButton",
    "checkPicture",     "exportPicture", "fontUpButton",   "fontDownButton", "quickRevealButton",
    "toolbarToggle",    "showAllLabel",  "coverTextLabel", "blanksLabel",    "spreadEvenlyLabel"};

// Pieces of text from the scripts people learn in, and from the edges of the encoding.
const std::vector<QString> kPieces{
    QStringLiteral("The rain in Spain "),
    QStringLiteral("caf\u00e9 na\u00efve "),
    QStringLiteral("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd "),
    QStringLiteral("\u0645\u0631\u062d\u0628\u0627 "),
    QStringLiteral("\u6625\u7720\u4e0d\u89c9\u6653"),
    QStringLiteral("\u0e2a\u0e27\u0e31\u0e2a\u0e14\u0e35"),
    QStringLiteral("e\u0301 \U0001F600 "),
    QStringLiteral("\r\n"),
    QStringLiteral("\n\n"),
    QStringLiteral("\t12 345 "),
    QString(QChar(0x202E)),
    QString(QChar(0x0003))};

class Soak : public QObject {
 public:
  Soak(unsigned seed, int steps, const QString& data)
      : random_(seed),
        steps_(steps),
        out_(QDir(data).filePath(QStringLiteral("exports"))),
        session_(new versetta::PracticeSession(window_, data.toStdString())) {
    QDir().mkpath(out_);
    session_->SetUpPanels(companion_);
    window_.move(60, 40);
    window_.show();
    connect(&answerer_, &QTimer::timeout, this, [this] { Answer(); });
    answerer_.start(20);
    connect(&stepper_, &QTimer::timeout, this, [this] { Step(); });
    stepper_.start(0);
  }

  // Tells the watchdog the soak is moving.
  void Beat() {
    ++beat;
    moved.notify_one();
  }

  std::atomic<int> beat{0};
  std::atomic<int> step{0};
  std::mutex watch;
  std::condition_variable moved;

 private:
  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
  QPoint Anywhere(const QWidget& widget) {
    return {Pick(std::max(1, widget.width())), Pick(std::max(1, widget.height()))};
  }
  QString SomeText() {
    QString text;
    const int pieces = Pick(12);
    for (int i = 0; i < pieces; ++i)
      text += kPieces[static_cast<std::size_t>(Pick(int(kPieces.size())))];
    return text;
  }

  // Types `text` a character at a time, as a keyboard layout with each one sends it (a
  // surrogate pair as one key).
  static void Type(QWidget* target, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
      const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
      const QString key = text.mid(i, length);
      i += length - 1;
      const Qt::Key code = key == QStringLiteral("\n")   ? Qt::Key_Return
                           : key == QStringLiteral("\t") ? Qt::Key_Tab
                                                         : Qt::Key_unknown;
      QTest::sendKeyEvent(QTest::Click, target, code, key, Qt::NoModifier);
    }
  }

  // Whatever box asks something gets an answer, so the soak never waits on a person.
  void Answer() {
    // A drag of selected text waits in a loop of its own for the real pointer, which
    // these steps do not move: Escape ends it, as it would for a person.
    if (busy_ && since_step_.elapsed() > kStuckMs) {
      Beat();
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus != nullptr ? focus : &window_, Qt::Key_Escape);
      return;
    }
    // A menu open on a right-click waits in a loop of its own: a choice or Escape.
    if (QWidget* menu = QApplication::activePopupWidget()) {
      Beat();
      if (Pick(2) == 0) QTest::keyClick(menu, Qt::Key_Down);
      QTest::keyClick(menu, Pick(2) == 0 ? Qt::Key_Return : Qt::Key_Escape);
      return;
    }
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr) return;
    Beat();
    QTest::keyClick(box, Pick(3) == 0 ? Qt::Key_Return : Qt::Key_Escape);
  }

  void Step() {
    // One step at a time, and none while a box asks: a person cannot reach the window
    // behind it either.
    if (busy_ || QApplication::activeModalWidget() != nullptr ||
        QApplication::activePopupWidget() != nullptr) {
      return;
    }
    if (step >= steps_) {
      // Closing may ask first (typing in the editor, a check under way): the question
      // is answered like any other box, and closing is tried again until the window goes.
      if (window_.isVisible()) {
        Beat();
        window_.close();
        return;
      }
      stepper_.stop();
      answerer_.stop();
      QApplication::quit();
      return;
    }
    busy_ = true;
    since_step_.start();
    ++step;
    Act();
    Beat();
    busy_ = false;
  }

  void Act() {
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus != nullptr && focus->isVisible() ? focus : &window_;
    const int kind = Pick(13);
    if (trace_) std::fprintf(stderr, "soak: step %d, action %d\n", step.load(), kind);
    switch (kind) {
      case 0:
      case 1:
      case 2:
        QTest::keyClick(target, kKeys[static_cast<std::size_t>(Pick(int(kKeys.size())))],
                        Pick(6) == 0 ? Qt::KeypadModifier : Qt::NoModifier);
        break;
      case 3: {  // a click, or a double-click, wherever it lands
        const QPoint at = Anywhere(window_);
        QWidget* hit = window_.childAt(at);
        QWidget* under = hit != nullptr ? hit : &window_;
        const QPoint local = under->mapFrom(&window_, at);
        if (Pick(4) == 0) {
          QTest::mouseDClick(under, Qt::LeftButton, {}, local);
        } else {
          QTest::mouseClick(under, Pick(5) == 0 ? Qt::RightButton : Qt::LeftButton, {}, local);
        }
        break;
      }
      case 4: {  // a drag across the window
        const QPoint from = Anywhere(window_);
        QWidget* hit = window_.childAt(from);
        QWidget* under = hit != nullptr ? hit : &window_;
        QTest::mousePress(under, Qt::LeftButton, {}, under->mapFrom(&window_, from));
        QTest::mouseMove(under, under->mapFrom(&window_, Anywhere(window_)));
        QTest::mouseRelease(under, Qt::LeftButton, {}, under->mapFrom(&window_, Anywhere(window_)));
        break;
      }
      case 5:
        QTest::mouseMove(&window_, Anywhere(window_));
        break;
      case 6: {
        const char* name = kPictures[static_cast<std::size_t>(Pick(int(kPictures.size())))];
        if (auto* picture = window_.findChild<QWidget*>(QString::fromLatin1(name));
            picture != nullptr && picture->isVisible()) {
          QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
        }
        break;
      }
      case 7:
        QGuiApplication::clipboard()->setText(SomeText());
        break;
      case 8:
        if (auto* action = window_.findChild<versetta::HtmlExportAction*>()) {
          action->SaveTo(QDir(out_).filePath(QStringLiteral("page%1.htm").arg(Pick(3))));
        }
        break;
      case 9:
        window_.resize(400 + Pick(800), 300 + Pick(500));
        break;
      case 10:
        Type(target, SomeText().left(40));
        break;
      case 11:  // the quick reveal held over a few other steps
        QTest::keyPress(target, Qt::Key_Space);
        if (Pick(2) == 0) QTest::keyRelease(target, Qt::Key_Space);
        break;
      case 12: {  // a check run to its end, and its summary
        QTest::keyClick(target, Qt::Key_T);
        QWidget* keys =
            QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &window_;
        for (int answer = 0; answer < 500 && QApplication::activeModalWidget() == nullptr;
             ++answer) {
          QTest::keyClick(keys,
                          Pick(8) == 0 ? Qt::Key_Tab : static_cast<Qt::Key>(Qt::Key_A + Pick(26)));
        }
        break;
      }
    }
  }

  std::mt19937 random_;
  int steps_;
  QString out_;
  PracticeWindow window_;
  versetta::PracticeSession* session_;  // owned by the window
  versetta::CompanionWindow companion_;
  QTimer answerer_;
  QTimer stepper_;
  bool busy_ = false;
  QElapsedTimer since_step_;
  const bool trace_ = qEnvironmentVariableIsSet("SOAK_TRACE");
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  if (argc < 4) {
    std::fprintf(stderr, "usage: soak SEED STEPS DATA_LOCATION\n");
    return 2;
  }
  const auto seed = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
  const int steps = std::atoi(argv[2]);
  const QString data = QString::fromLocal8Bit(argv[3]);
  // First, so that whatever ends the run leaves the seed behind.
  std::fprintf(stderr, "soak: seed %u, %d steps\n", seed, steps);
  std::fflush(stderr);

  auto soak = std::make_unique<Soak>(seed, steps, data);
  std::atomic<bool> done{false};
  // Waits for each beat; one that does not come within kHangSeconds is a hang.
  std::thread watchdog([&] {
    std::unique_lock lock(soak->watch);
    while (!done) {
      const int seen = soak->beat;
      const bool moved = soak->moved.wait_for(lock, std::chrono::seconds(kHangSeconds),
                                              [&] { return done || soak->beat != seen; });
      if (!moved) {
        std::fprintf(stderr, "soak: seed %u hangs at step %d\n", seed, soak->step.load());
        std::fflush(stderr);
        std::abort();
      }
    }
  });
  const int status = QApplication::exec();
  {
    const std::lock_guard lock(soak->watch);
    done = true;
  }
  soak->moved.notify_one();
  watchdog.join();
  soak.reset();

  // Nothing a person did may leave a data file that does not read back whole.
  const std::filesystem::path folder = std::filesystem::path(data.toStdString()) / "Versetta";
  versetta::TextCollection texts;
  const auto opened = texts.OpenCollection(folder / "texts.dat");
  if (opened.State != versetta::CollectionOpenResult::Status::Read) {
    std::fprintf(stderr, "soak: seed %u leaves texts.dat unreadable: %s\n", seed,
                 opened.Error.c_str());
    return 1;
  }
  versetta::AppSettings settings;
  const auto loaded = settings.LoadOrCreate(folder / "settings.dat");
  if (loaded.State != versetta::SettingsLoadResult::Status::Read) {
    std::fprintf(stderr, "soak: seed %u leaves settings.dat unread: %s\n", seed,
                 loaded.Error.c_str());
    return 1;
  }
  std::fprintf(stderr, "soak: seed %u passed %d steps\n", seed, steps);
  return status;
}
