// The real window practising one text in a data folder of its own, for the tests of
// the typed recall check, and an answer to the info box when it shows.
#pragma once

#define QTEST_QPA_MOUSE_HANDLING
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <vector>

#include "check/check_controller.h"
#include "dialogs/info_dialog.h"
#include "practice/practice_controller.h"
#include "recall/progress_store.h"
#include "session_window.h"
#include "view/practice_view.h"

namespace check_test {

namespace fs = std::filesystem;

// A window on a data folder of its own, practising one text.
struct Fixture {
  explicit Fixture(const std::u16string& body,
                   versetta::MaskMode mode = versetta::MaskMode::ShowAll) {
    versetta::test::QuietMaskWarnings();
    w = std::make_unique<versetta::test::SessionWindow>(dir.path());
    QVERIFY(QTest::qWaitForWindowExposed(&w->window));
    Practice().LoadText(u"Poem", body);
    Practice().SelectMode(mode);
  }
  versetta::PracticeController& Practice() { return w->session->Practice(); }
  versetta::CheckController& Check() { return *w->session->Check(); }
  versetta::PracticeView& View() { return *w->window.View(); }
  QString Caption() const { return w->Child<QLabel>("wordCountLabel")->text(); }
  fs::path StorePath() const {
    return fs::path(dir.path().toStdString()) / "Versetta/progress.sqlite";
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&View(), key, modifiers);
  }
  // A key that types `text`, as a keyboard layout with that character sends it.
  void Type(const QString& text) {
    QTest::sendKeyEvent(QTest::Click, &View(), Qt::Key_unknown, text, Qt::NoModifier);
  }
  std::vector<std::uint32_t> AskedNumbers() {
    std::vector<std::uint32_t> numbers;
    for (const auto& word : Check().Check()->Words()) numbers.push_back(word.number);
    return numbers;
  }
  // Every check kept of the text, drills too.
  std::vector<versetta::CheckRecord> Recorded() {
    auto opened = versetta::ProgressStore::Open(StorePath().string());
    if (!opened.store) return {};
    const versetta::TextKey key{"Poem", versetta::BodyHash(Practice().Engine().SourceText())};
    for (auto& text : opened.store->AllTexts()) {
      if (text.key == key) return std::move(text.checks);
    }
    return {};
  }

  QTemporaryDir dir;
  std::unique_ptr<versetta::test::SessionWindow> w;
};

// Closes the first info box that shows and remembers its message.
struct InfoCloser {
  InfoCloser() {
    QObject::connect(&poll, &QTimer::timeout, [this] {
      auto* box = qobject_cast<versetta::InfoDialog*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      for (auto* label : box->findChildren<QLabel*>()) message += label->text();
      ++shown;
      QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
    });
    poll.start(0);
  }
  QTimer poll;
  QString message;
  int shown = 0;
};

}  // namespace check_test
