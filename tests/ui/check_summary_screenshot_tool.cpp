// Not a test: writes pictures of the summary box of a check (offscreen is fine):
//   check_summary_screenshot_tool DIR
// DIR/check-summary.png has missed words, a chart of twenty checks and the next review;
// DIR/check-summary-perfect.png nothing missed and a first check;
// DIR/check-summary-many.png more missed words than the box has room for, the
// keys in the list; DIR/check-summary-not-kept.png a check that could not be saved;
// DIR/check-summary-peeked.png a grade lowered by a look, two checks seconds apart.
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTest>

#include "check/check_summary.h"

using versetta::CheckFigures;
using versetta::CheckSummary;

namespace {

// Shows `figures`, lets `arrange` set the keys' place, and saves the picture.
template <typename Arrange>
bool Save(CheckSummary& box, const CheckFigures& figures, const QString& path, Arrange arrange) {
  box.hide();
  box.ShowFigures(figures);
  box.show();
  if (!QTest::qWaitForWindowActive(&box)) return false;
  arrange();
  QCoreApplication::processEvents();  // grab() paints the box itself
  return box.grab().save(path);
}

bool Save(CheckSummary& box, const CheckFigures& figures, const QString& path) {
  return Save(box, figures, path, [] {});
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  const QDir out(QString::fromLocal8Bit(argv[1]));
  CheckSummary box;

  CheckFigures figures;
  figures.asked = 57;
  figures.right = 47;
  figures.seconds = 72;
  const char* words[] = {"heart", "dwell",     "morning", "beneath", "silver",
                         "quiet", "wandering", "lantern", "shore",   "remember"};
  std::size_t index = 3;
  for (const char* word : words) figures.missed.push_back({QString::fromLatin1(word), index += 5});
  const QDateTime start(QDate(2024, 3, 4), QTime(8, 30));
  const double percents[] = {38, 45, 41, 52, 57, 55, 61, 66, 63, 70,
                             68, 74, 71, 77, 80, 76, 83, 85, 79, 82.5};
  for (std::size_t i = 0; i < std::size(percents); ++i) {
    figures.history.push_back({start.addSecs(static_cast<qint64>(i) * 9 * 3600), percents[i]});
  }
  figures.next_review = versetta::ReviewState{versetta::ReviewStatus::Later, 4};
  bool ok = Save(box, figures, out.filePath("check-summary.png"));

  CheckFigures perfect;
  perfect.next_review = versetta::ReviewState{versetta::ReviewStatus::Later, 8};
  perfect.asked = 12;
  perfect.right = 12;
  perfect.seconds = 45;
  perfect.history.push_back({start, 100});
  ok = Save(box, perfect, out.filePath("check-summary-perfect.png")) && ok;

  CheckFigures many = figures;
  many.asked = 18250;
  many.right = 17311;
  many.seconds = 5400;
  for (int round = 0; round < 3; ++round) {
    for (const char* word : words) many.missed.push_back({QString::fromLatin1(word), index += 7});
  }
  ok = Save(box, many, out.filePath("check-summary-many.png"),
            [&box] {
              auto* list = box.findChild<QListWidget*>(QStringLiteral("missedWordList"));
              list->setFocus();
              list->setCurrentRow(list->count() - 5);
            }) &&
       ok;
  // A check that could not be kept: the line under a shorter chart, this check alone.
  CheckFigures not_kept = perfect;
  not_kept.right = 9;
  not_kept.missed = {
      {QStringLiteral("lantern"), 1}, {QStringLiteral("shore"), 2}, {QStringLiteral("quiet"), 3}};
  not_kept.history = {{start, 75}};
  not_kept.next_review.reset();
  not_kept.not_kept = QStringLiteral("Cannot open the progress file: the disk is full.");
  ok = Save(box, not_kept, out.filePath("check-summary-not-kept.png")) && ok;
  // A perfect check after a look at two words, eighteen seconds after the one before:
  // the two stand together at the right of the chart.
  CheckFigures peeked = perfect;
  peeked.history = {{start, 60}, {start.addDays(3), 85}, {start.addDays(9), 100}};
  peeked.history.push_back({start.addDays(9).addSecs(18), 100});
  peeked.looked_at = 2;
  peeked.grade = versetta::Grade::Good;
  peeked.grade_unpeeked = versetta::Grade::Easy;
  peeked.next_review = versetta::ReviewState{versetta::ReviewStatus::Later, 2};
  ok = Save(box, peeked, out.filePath("check-summary-peeked.png")) && ok;
  return ok ? 0 : 1;
}
