// What to practise today, in the real window under a clock the test moves: the
// browser's state of each text and its "Due first" sort, the summary's next review,
// the title bar's mark, drills and peeks, the solid bars of a check, and a store of
// the old format with a long history brought up while the window goes on answering.
#include "recall/review_schedule.h"

#include <sqlite3.h>

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "browser/review_state_delegate.h"
#include "browser/title_list_model.h"
#include "check/check_controller.h"
#include "check/check_summary.h"
#include "check/score_chart.h"
#include "collection_fixture.h"
#include "recall/progress_store.h"
#include "view/practice_view.h"
#include "widgets/mode_label.h"

using collection_test::Fixture;
using versetta::BodyHash;
using versetta::CheckRecord;
using versetta::LocalDay;
using versetta::ProgressStore;
using versetta::StartOfLocalDay;

namespace {

constexpr std::int64_t kDay = 86400;
// Noon, some day in 2024.
const std::int64_t kNow = StartOfLocalDay(LocalDay(1'710'000'000)) + 12 * 3600;

CheckRecord Check(std::int64_t at, int asked, int right) {
  CheckRecord check;
  check.finished_at = at;
  check.asked = asked;
  check.right = right;
  for (int i = right; i < asked; ++i)
    check.missed.push_back({static_cast<std::uint32_t>(i + 1), "w"});
  return check;
}

struct Moment {
  std::int64_t now = kNow;
};

// Runs SQL on a file of the test's own; the first column of the last row, as a number.
std::int64_t Sql(const std::filesystem::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::int64_t value = -1;
  const char* rest = sql.c_str();
  while (rest && *rest) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, rest, -1, &statement, &rest) != SQLITE_OK) {
      qWarning("%s: %s", sql.c_str(), sqlite3_errmsg(db));
      break;
    }
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
      value = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close_v2(db);
  return value;
}

// A store as the first format wrote it: a thousand texts of a thousand checks each, and
// one check of "Alpha" a month ago.
void WriteVersion1Store(const std::filesystem::path& path, const std::string& alpha_hash) {
  Sql(path,
      "PRAGMA journal_mode = WAL;"
      "CREATE TABLE texts(id INTEGER PRIMARY KEY, title TEXT NOT NULL, body_hash TEXT NOT NULL,"
      " UNIQUE(title, body_hash));"
      "CREATE TABLE checks(id INTEGER PRIMARY KEY, text_id INTEGER NOT NULL REFERENCES texts(id),"
      " finished_at INTEGER NOT NULL, mode INTEGER NOT NULL, amount INTEGER NOT NULL,"
      " asked INTEGER NOT NULL, right_count INTEGER NOT NULL, seconds REAL NOT NULL);"
      "CREATE INDEX checks_by_text ON checks(text_id, finished_at, id);"
      "CREATE TABLE missed(check_id INTEGER NOT NULL REFERENCES checks(id),"
      " position INTEGER NOT NULL, number INTEGER NOT NULL, word TEXT NOT NULL,"
      " PRIMARY KEY(check_id, position)) WITHOUT ROWID;"
      "BEGIN;"
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999)"
      " INSERT INTO texts(id, title, body_hash) SELECT i + 1, 'Text ' || i, 'h' FROM n;"
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999)"
      " INSERT INTO checks(text_id, finished_at, mode, amount, asked, right_count, seconds)"
      " SELECT 1 + i % 1000, " +
          std::to_string(kNow - 400 * kDay) +
          " + i * 30, 3, 7, 10, 10 - i % 3, 20.0 FROM n;"
          "INSERT INTO texts(id, title, body_hash) VALUES(1001, 'Alpha', '" +
          alpha_hash +
          "');"
          "INSERT INTO checks(text_id, finished_at, mode, amount, asked, right_count, seconds)"
          " VALUES(1001, " +
          std::to_string(kNow - 30 * kDay) +
          ", 3, 7, 10, 10, 20.0);"
          "COMMIT; PRAGMA user_version = 1;");
}

}  // namespace

class ReviewScheduleTest : public QObject {
  Q_OBJECT

 private slots:
  void TheBrowserShowsEachStateAndPutsTheDueFirst();
  void ACheckReschedulesTheTextUnderAMovedClock();
  void DueFirstTakesTheNewOrderAfterACheck();
  void ADrillAndAPeekAreKeptForWhatTheyAre();
  void OnlyALookMeantCountsAsAPeek_data();
  void OnlyALookMeantCountsAsAPeek();
  void TheMarkComesOnAsTheDayStartsWithTheProgramOpen();
  void AStoreOfTheOldFormatIsBroughtUpWithTheWindowAnswering();
};

void ReviewScheduleTest::TheBrowserShowsEachStateAndPutsTheDueFirst() {
  Fixture f({{"Alpha", "first body"},
             {"Bravo", "second body"},
             {"Charlie", "third body"},
             {"Delta", "fourth body"}});
  Moment moment;
  f.Session().SetClock([&moment] { return moment.now; });
  {
    auto store = ProgressStore::Open((f.Folder() / "progress.sqlite").string()).store;
    QVERIFY(store);
    // Easy a month ago: due. Easy yesterday: back in 7 days. Failed two days ago: due.
    store->AddCheck({"Bravo", BodyHash(u"second body")}, Check(kNow - 30 * kDay, 10, 10));
    store->AddCheck({"Charlie", BodyHash(u"third body")}, Check(kNow - kDay, 10, 10));
    store->AddCheck({"Delta", BodyHash(u"fourth body")}, Check(kNow - 2 * kDay, 10, 2));
  }
  const auto before = collection_test::ReadBytes(f.TextsPath());
  f.OpenBrowser();
  auto* model = f.List()->model();
  const auto captions = [&] {
    QStringList all;
    for (int row = 0; row < model->rowCount(); ++row) {
      all << model->index(row, 0).data(versetta::ReviewStateDelegate::kCaptionRole).toString();
    }
    return all;
  };
  QCOMPARE(captions(), (QStringList{"new", "due", "in 7 d", "due"}));
  // The rows keep their height; the state sits at the right, "due" in orange.
  const QImage list = f.List()->viewport()->grab().toImage();
  const auto orange_at_right = [&](int row) {
    const QRect rect = f.List()->visualRect(model->index(row, 0));
    int orange = 0;
    for (int x = rect.right() - 40; x <= rect.right(); ++x) {
      for (int y = rect.top(); y <= rect.bottom(); ++y) {
        // Orange, or the orange a smoothed letter edge leaves on the panel.
        const QColor c = list.pixelColor(x, y);
        orange += c.red() > c.green() + 40 && c.green() > c.blue() + 20;
      }
    }
    return orange;
  };
  for (int row = 0; row < model->rowCount(); ++row) {
    QCOMPARE(f.List()->visualRect(model->index(row, 0)).height(),
             versetta::TitleListModel::kRowHeight);
  }
  QVERIFY(orange_at_right(1) > 0);
  QCOMPARE(orange_at_right(0), 0);

  f.Browser()->findChild<QAction*>("sortDueFirst")->trigger();
  QCOMPARE(f.ListTitles(), (QStringList{"Bravo", "Delta", "Charlie", "Alpha"}));
  QCOMPARE(captions(), (QStringList{"due", "due", "in 7 d", "new"}));
  QCOMPARE(collection_test::ReadBytes(f.TextsPath()), before);

  // A week on, yesterday's text is due too; a new one never is.
  moment.now += 7 * kDay;
  QTest::keyClick(f.List(), Qt::Key_Escape);
  QTRY_VERIFY(!f.Shown(versetta::Panel::Browser));
  f.OpenBrowser();
  QCOMPARE(captions(), (QStringList{"due", "due", "due", "new"}));
}

void ReviewScheduleTest::ACheckReschedulesTheTextUnderAMovedClock() {
  Fixture f({{"Poem", "Mary had a little lamb"}, {"Other", "x"}});
  Moment moment;
  f.Session().SetClock([&moment] { return moment.now; });
  auto* view = f.Window().View();
  auto* mark = f.Window().findChild<QWidget*>("dueMark");
  QVERIFY(mark != nullptr);
  QVERIFY(!mark->isVisible());

  QTest::keyClick(view, Qt::Key_T);
  auto* check = f.Session().Check();
  QVERIFY(check->Asking());
  // An asked word is a solid bar: not one pixel of its letters shows.
  view->repaint();
  const QRect had = view->TextRect(1, view->TextWidth(u"Mary "), view->TextWidth(u"had"));
  const QImage image = view->grab().toImage();
  for (int x = had.left(); x <= had.right(); ++x) {
    for (int y = had.top(); y < had.bottom() - 3; ++y) {
      QCOMPARE(image.pixelColor(x, y), versetta::PracticeView::kCoverBackground);
    }
  }
  for (const char* key : {"m", "h", "a", "l", "l"}) {
    QTest::sendKeyEvent(QTest::Click, view, Qt::Key_unknown, QString::fromLatin1(key),
                        Qt::NoModifier);
  }
  QTRY_VERIFY(check->SummaryShown());
  // Every word right the first time: easy, back in 8 days.
  auto* next = check->Summary()->findChild<QLabel*>("nextReviewLine");
  QVERIFY(next->isVisible());
  QCOMPARE(next->text(), QStringLiteral("Next review in 8 days"));
  QVERIFY(!mark->isVisible());

  // Eight days on the text is due, and the title bar says so.
  moment.now += 8 * kDay;
  f.Session().UpdateDueMark();
  QVERIFY(mark->isVisible());
  QTest::keyClick(check->Summary(), Qt::Key_Escape);
  QTRY_VERIFY(!check->SummaryShown());
  QTest::keyClick(view, Qt::Key_T);
  for (const char* key : {"m", "h", "a", "l", "x"}) {
    QTest::sendKeyEvent(QTest::Click, view, Qt::Key_unknown, QString::fromLatin1(key),
                        Qt::NoModifier);
  }
  QTRY_VERIFY(check->SummaryShown());
  QVERIFY(!mark->isVisible());
  // 4 of 5 is hard: still further out than the first time.
  const auto schedule = check->Records().ScheduleOf(check->KeyOfCurrentText());
  QVERIFY(schedule);
  QCOMPARE(schedule->reviews, 2);
  QVERIFY(LocalDay(schedule->due) - LocalDay(moment.now) > 8);
  QCOMPARE(
      next->text(),
      QStringLiteral("Next review in %1 days").arg(LocalDay(schedule->due) - LocalDay(moment.now)));
}

void ReviewScheduleTest::DueFirstTakesTheNewOrderAfterACheck() {
  Fixture f({{"Alpha", "first body"},
             {"Bravo", "second body"},
             {"Charlie", "third body"},
             {"Delta", "fourth body"}});
  Moment moment;
  f.Session().SetClock([&moment] { return moment.now; });
  {
    auto store = ProgressStore::Open((f.Folder() / "progress.sqlite").string()).store;
    QVERIFY(store);
    store->AddCheck({"Bravo", BodyHash(u"second body")}, Check(kNow - 30 * kDay, 10, 10));
    store->AddCheck({"Charlie", BodyHash(u"third body")}, Check(kNow - kDay, 10, 10));
    store->AddCheck({"Delta", BodyHash(u"fourth body")}, Check(kNow - 2 * kDay, 10, 2));
  }
  f.OpenBrowser();
  f.Browser()->findChild<QAction*>("sortDueFirst")->trigger();
  QCOMPARE(f.ListTitles(), (QStringList{"Bravo", "Delta", "Charlie", "Alpha"}));
  f.ClickRow(0);
  QTRY_COMPARE(f.ShownTitle(), QStringLiteral("Bravo"));
  // Every word right: Bravo is no longer due, and goes after the text due in 7 days.
  auto* view = f.Window().View();
  QTest::keyClick(view, Qt::Key_T);
  for (const char* key : {"s", "b"}) {
    QTest::sendKeyEvent(QTest::Click, view, Qt::Key_unknown, QString::fromLatin1(key),
                        Qt::NoModifier);
  }
  auto* check = f.Session().Check();
  QTRY_VERIFY(check->SummaryShown());
  QCOMPARE(f.ListTitles(), (QStringList{"Delta", "Charlie", "Bravo", "Alpha"}));
  QTest::keyClick(check->Summary(), Qt::Key_Escape);
  QTRY_VERIFY(!check->SummaryShown());
  // The practised text stays the one the list opens on, and is still the one shown.
  f.OpenBrowser();
  QCOMPARE(f.SelectedRows(), (QList<int>{2}));
  QCOMPARE(f.ShownTitle(), QStringLiteral("Bravo"));
  // A sort by title is the order chosen from then on: a check leaves it be.
  f.Browser()->findChild<QAction*>("sortAscending")->trigger();
  QTest::keyClick(f.List(), Qt::Key_Escape);
  QTRY_VERIFY(!f.Shown(versetta::Panel::Browser));
  moment.now += 60 * kDay;
  QTest::keyClick(view, Qt::Key_T);
  for (const char* key : {"s", "x"}) {
    QTest::sendKeyEvent(QTest::Click, view, Qt::Key_unknown, QString::fromLatin1(key),
                        Qt::NoModifier);
  }
  QTRY_VERIFY(check->SummaryShown());
  QCOMPARE(f.ListTitles(), (QStringList{"Alpha", "Bravo", "Charlie", "Delta"}));
}

void ReviewScheduleTest::ADrillAndAPeekAreKeptForWhatTheyAre() {
  Fixture f({{"Poem", "one two three four five"}, {"Other", "x"}});
  Moment moment;
  f.Session().SetClock([&moment] { return moment.now; });
  auto* view = f.Window().View();
  auto* check = f.Session().Check();
  const auto type = [&](std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
      QTest::sendKeyEvent(QTest::Click, view, Qt::Key_unknown, QString::fromLatin1(key),
                          Qt::NoModifier);
    }
  };
  // Words hidden, and one looked at with Space before the check: a peek.
  f.Session().Practice().SelectMode(versetta::MaskMode::CoverText);
  f.Session().Practice().SetAmount(10);
  QTest::keyPress(view, Qt::Key_Space);
  QTest::keyRelease(view, Qt::Key_Space);
  QTest::keyClick(view, Qt::Key_T);
  type({"o", "t", "t", "f", "x"});
  QTRY_VERIFY(check->SummaryShown());
  // 4 of 5 is hard, a step lower for the peek: again, back tomorrow.
  QCOMPARE(check->Summary()->findChild<QLabel*>("nextReviewLine")->text(),
           QStringLiteral("Next review in 1 day"));
  const auto first = check->Records().ScheduleOf(check->KeyOfCurrentText());

  auto* missed_only = check->Summary()->findChild<QPushButton*>("missedOnlyButton");
  QTest::mouseClick(missed_only, Qt::LeftButton, Qt::NoModifier, missed_only->rect().center());
  moment.now += 3600;
  type({"f"});
  QTRY_VERIFY(check->SummaryShown());
  // The drill moves nothing and the chart holds the one check.
  const auto after = check->Records().ScheduleOf(check->KeyOfCurrentText());
  QCOMPARE(after->due, first->due);
  QCOMPARE(after->reviews, 1);
  QCOMPARE(check->Summary()->findChild<versetta::ScoreChart*>()->Scores().size(), std::size_t{1});

  auto store = ProgressStore::OpenForReading((f.Folder() / "progress.sqlite").string()).store;
  const auto checks = store->AllTexts()[0].checks;
  QCOMPARE(checks.size(), std::size_t{2});
  QVERIFY(checks[0].peeked && !checks[0].drill);
  QVERIFY(checks[1].drill);
}

void ReviewScheduleTest::OnlyALookMeantCountsAsAPeek_data() {
  QTest::addColumn<QString>("look");
  QTest::addColumn<int>("looked");  // words looked at, as the summary counts them
  QTest::newRow("pointer on its way across the text") << "path" << 0;
  QTest::newRow("a short stop on a word") << "rest 300" << 0;
  QTest::newRow("a rest on a word") << "rest 500" << 1;
  QTest::newRow("rests on two words") << "rest 500 twice" << 2;
  QTest::newRow("a click with show on click") << "click" << 1;
  QTest::newRow("Space") << "space" << 5;
  QTest::newRow("the eye picture") << "eye" << 5;
}

// Every word of the line hidden in "First letter", a look (or none), the check picture
// clicked and every word typed right: easy in 8 days, or good in 2 after a look.
void ReviewScheduleTest::OnlyALookMeantCountsAsAPeek() {
  QFETCH(QString, look);
  QFETCH(int, looked);
  Fixture f({{"Poem", "one two three four five"}, {"Other", "x"}});
  Moment moment;
  f.Session().SetClock([&moment] { return moment.now; });
  std::int64_t ms = 1000;
  auto& practice = f.Session().Practice();
  practice.SetRestClock([&ms] { return ms; });
  practice.SelectMode(versetta::MaskMode::FirstLetter);
  practice.SetAmount(practice.Engine().GetAmount().Maximum());
  auto* view = f.Window().View();
  auto* box = view->AttachedRevealBox();
  const auto word_at = [&](int x) { return view->TextRect(1, x, 1).center(); };
  if (look == "path") {
    for (int x = 1; x < view->TextWidth(view->Lines()[1]); x += 7) {
      QTest::mouseMove(view, word_at(x));
      ms += 30;
    }
    QVERIFY(box->isVisible());
  } else if (look.startsWith("rest")) {
    QTest::mouseMove(view, word_at(2));
    QTRY_VERIFY(box->isVisible());
    ms += look.contains("500") ? 500 : 300;
    if (look.endsWith("twice")) {
      for (int x = 2; !box->Text().startsWith(QStringLiteral("two")) && x < 300; x += 3) {
        QTest::mouseMove(view, word_at(x));
      }
      QVERIFY(box->isVisible());
      ms += 500;
    }
  } else if (look == "click") {
    practice.SetShowOnClick(true);
    QTest::mousePress(view, Qt::LeftButton, {}, word_at(2));
    QTRY_VERIFY(box->isVisible());
    QTest::mouseRelease(view, Qt::LeftButton, {}, word_at(2));
  } else if (look == "space") {
    QTest::keyPress(view, Qt::Key_Space);
    QTest::keyRelease(view, Qt::Key_Space);
  } else if (look == "eye") {
    auto* eye = f.Window().findChild<QWidget*>("quickRevealButton");
    QTest::mousePress(eye, Qt::LeftButton, {}, eye->rect().center());
    QTest::mouseRelease(eye, Qt::LeftButton, {}, eye->rect().center());
  }
  // On to the check picture, which hides the box on the way.
  auto* picture = f.Window().findChild<QWidget*>("checkPicture");
  QTest::mouseMove(picture, picture->rect().center());
  QTRY_VERIFY(!box->isVisible());
  ms += 2000;
  QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
  auto* check = f.Session().Check();
  QVERIFY(check->Asking());
  for (const char* key : {"o", "t", "t", "f", "f"}) {
    QTest::sendKeyEvent(QTest::Click, view, Qt::Key_unknown, QString::fromLatin1(key),
                        Qt::NoModifier);
  }
  QTRY_VERIFY(check->SummaryShown());
  auto* next = check->Summary()->findChild<QLabel*>("nextReviewLine");
  auto* peek = check->Summary()->findChild<QLabel*>("peekLine");
  QCOMPARE(next->text(), looked > 0 ? QStringLiteral("Next review in 2 days")
                                    : QStringLiteral("Next review in 8 days"));
  QCOMPARE(peek->isVisible(), looked > 0);
  if (looked > 0) {
    QCOMPARE(peek->text(), QStringLiteral("You looked at %1: graded Good instead of Easy")
                               .arg(looked == 1 ? QStringLiteral("1 word")
                                                : QStringLiteral("%1 words").arg(looked)));
  }
  auto store = ProgressStore::OpenForReading((f.Folder() / "progress.sqlite").string()).store;
  QCOMPARE(store->AllTexts()[0].checks[0].peeked, looked > 0);
}

void ReviewScheduleTest::TheMarkComesOnAsTheDayStartsWithTheProgramOpen() {
  Fixture f({{"Poem", "Mary had a little lamb"}, {"Other", "x"}});
  Moment moment;
  f.Session().SetClock([&moment] { return moment.now; });
  auto* view = f.Window().View();
  auto* mark = f.Window().findChild<QWidget*>("dueMark");
  QTest::keyClick(view, Qt::Key_T);
  auto* check = f.Session().Check();
  for (const char* key : {"m", "h", "a", "l", "l"}) {
    QTest::sendKeyEvent(QTest::Click, view, Qt::Key_unknown, QString::fromLatin1(key),
                        Qt::NoModifier);
  }
  QTRY_VERIFY(check->SummaryShown());
  const auto schedule = check->Records().ScheduleOf(check->KeyOfCurrentText());
  QVERIFY(schedule);

  // The last second of the day before: the clock runs on from there, and nothing
  // but the program's own timer looks again.
  const std::int64_t eve = StartOfLocalDay(LocalDay(schedule->due)) - 1;
  QElapsedTimer running;
  running.start();
  f.Session().SetClock([eve, &running] { return eve + running.elapsed() / 1000; });
  f.Session().UpdateDueMark();
  QVERIFY(!mark->isVisible());
  QTRY_VERIFY_WITH_TIMEOUT(mark->isVisible(), 10000);
}

// A million checks take seconds to schedule: the browser that asks for them opens at
// once, and shows them when they are ready. Nothing is lost on the way.
void ReviewScheduleTest::AStoreOfTheOldFormatIsBroughtUpWithTheWindowAnswering() {
  Fixture f({{"Alpha", "first body"}, {"Bravo", "second body"}});
  Moment moment;
  f.Session().SetClock([&moment] { return moment.now; });
  const auto path = f.Folder() / "progress.sqlite";
  WriteVersion1Store(path, BodyHash(u"first body"));
  QCOMPARE(Sql(path, "SELECT count(*) FROM checks"), 1'000'001);

  // The browser asks for the schedules as it opens. The event loop's next turn finds
  // the store not yet brought up: opening it did not hold the window up.
  f.OpenBrowser();
  std::int64_t format_seen = -1;
  QTimer::singleShot(0, [&] { format_seen = Sql(path, "PRAGMA user_version"); });
  QTRY_VERIFY(format_seen != -1);
  QCOMPARE(format_seen, 1);
  auto* model = f.List()->model();
  const auto alpha = [&] {
    return model->index(0, 0).data(versetta::ReviewStateDelegate::kCaptionRole).toString();
  };
  QTRY_COMPARE_WITH_TIMEOUT(alpha(), QStringLiteral("due"), 600'000);

  QCOMPARE(Sql(path, "PRAGMA user_version"), 2);
  QCOMPARE(Sql(path, "SELECT count(*) FROM checks"), 1'000'001);
  QCOMPARE(Sql(path, "SELECT count(*) FROM schedules"), 1001);
  QCOMPARE(Sql(path, "SELECT sum(reviews) FROM schedules"), 1'000'001);
}

QTEST_MAIN(ReviewScheduleTest)
#include "review_schedule_test.moc"
