// Not a test: writes the pictures of a typed recall check for the docs (run under
// xvfb-run):
//   check_screenshot_tool DIR
// DIR/check.png is the window with a check under way; DIR/check_summary.png the
// window with the summary of a check, after a week of earlier checks.
#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>

#include "check/check_controller.h"
#include "practice/practice_controller.h"
#include "recall/progress_store.h"
#include "session_window.h"
#include "view/practice_view.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QTemporaryDir data;
  versetta::test::SessionWindow w(data.path());
  if (!QTest::qWaitForWindowExposed(&w.window)) return 1;
  versetta::PracticeController& practice = w.session->Practice();
  practice.SelectMode(versetta::MaskMode::CoverText);
  practice.SetAmount(4);

  // A week of earlier checks of this text, getting better.
  const auto& engine = practice.Engine();
  const versetta::TextKey key{QString::fromStdU16String(practice.Title()).toStdString(),
                              versetta::BodyHash(engine.SourceText())};
  auto opened = versetta::ProgressStore::Open(
      QDir(data.path()).filePath("Versetta/progress.sqlite").toStdString());
  if (!opened.store) return 1;
  const std::int64_t now = std::time(nullptr);
  const int scores[] = {41, 48, 46, 57, 63, 61, 70, 74, 79};
  for (int day = 0; day < 9; ++day) {
    versetta::CheckRecord record;
    record.finished_at = now - (9 - day) * 18 * 3600;
    record.mode = 5;
    record.amount = 4;
    record.asked = 100;
    record.right = scores[day];
    record.seconds = 120;
    for (int missed = 0; missed < record.asked - record.right; ++missed) {
      record.missed.push_back({static_cast<std::uint32_t>(missed + 1), "word"});
    }
    opened.store->AddCheck(key, record);
  }
  opened.store.reset();

  QCursor::setPos(0, 0);  // no hint box in the pictures
  bool ok = true;
  versetta::CheckController& check = *w.session->Check();
  versetta::PracticeView& view = *w.window.View();
  check.Start();
  const auto& words = check.Check()->Words();
  const std::u16string& text = engine.SourceText();
  // Most answers right, two wrong, then a pause for the picture.
  for (std::size_t i = 0; i < 9 && i < words.size(); ++i) {
    const bool miss = i == 3 || i == 7;
    const QString typed = miss ? QStringLiteral("q") : QString(QChar(text[words[i].begin]));
    QTest::sendKeyEvent(QTest::Click, &view, Qt::Key_unknown, typed, Qt::NoModifier);
  }
  ok = w.window.grab().save(out.filePath("check.png")) && ok;

  for (std::size_t i = check.Check()->Answered(); i < words.size(); ++i) {
    const bool miss = i % 11 == 5;
    const QString typed = miss ? QStringLiteral("q") : QString(QChar(text[words[i].begin]));
    QTest::sendKeyEvent(QTest::Click, &view, Qt::Key_unknown, typed, Qt::NoModifier);
  }
  ok = QTest::qWaitFor([&] { return check.SummaryShown(); }) &&
       w.window.grab().save(out.filePath("check_summary.png")) && ok;
  return ok ? 0 : 1;
}
