// The summary box of a check and its score chart: the figures as the box shows
// them, its buttons, keys and missed words with real mouse and key events, and
// the chart's picture pixel by pixel.
#define QTEST_QPA_MOUSE_HANDLING
#include "check/check_summary.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "check/score_chart.h"
#include "widgets/mode_label.h"
#include "widgets/panel_look.h"

using versetta::CheckFigures;
using versetta::CheckScore;
using versetta::CheckSummary;
using versetta::ScoreChart;

namespace {

// A fixed start time keeps every history date the same on each run; Scores counts one day forward
// from it per entry.
const QDateTime kMonday(QDate(2024, 3, 4), QTime(8, 30));

// Turns percentages into a score history one day apart, so {40, 55} becomes 4 March at 40 and 5
// March at 55, both at 8:30.
std::vector<CheckScore> Scores(const std::vector<double>& percents) {
  std::vector<CheckScore> scores;
  for (std::size_t i = 0; i < percents.size(); ++i) {
    scores.push_back({kMonday.addDays(static_cast<qint64>(i)), percents[i]});
  }
  return scores;
}

// A check of 57 words with three missed, after four earlier checks.
CheckFigures ScriptedFigures() {
  // Tests start from these figures and change only the field they are about. With 47 of 57 right
  // the headline shows 82 %, since 47 / 57 is about 0.8246. The 72.4 seconds give the caption "1
  // min 12 s". The three missed words carry text indexes 3, 17 and 40, which the word-choosing
  // test expects back from the signal.
  CheckFigures figures;
  figures.asked = 57;
  figures.right = 47;
  figures.seconds = 72.4;
  figures.missed = {{"heart", 3}, {"dwell", 17}, {"morning", 40}};
  figures.history = Scores({40, 55, 51, 70, 82.46});
  return figures;
}

}  // namespace

// Each test function gets a fresh window and hidden box from init, and cleanup deletes them, so no
// focus, list rows or signal connections carry over from one test to the next.
class CheckSummaryTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void HeadlineShowsTheFigures_data();
  void HeadlineShowsTheFigures();
  void TimeCaptions_data();
  void TimeCaptions();
  void MissedWordsInReadingOrder();
  void ButtonClicksEmitTheirSignals_data();
  void ButtonClicksEmitTheirSignals();
  void EscapeClosesFromAnyControl_data();
  void EscapeClosesFromAnyControl();
  void TabGoesRoundTheBox();
  void ChoosingAMissedWord_data();
  void ChoosingAMissedWord();
  void NothingMissed();
  void NothingClippedAndInsideTheFrame();
  void APeekThatLoweredTheGradeIsTold_data();
  void APeekThatLoweredTheGradeIsTold();

 private:
  // Fills the box, then shows it and waits until it is visible. Tests that only read a label's
  // text can call ShowFigures alone, as TimeCaptions does.
  void Show(const CheckFigures& figures);
  template <typename T = QWidget>
  T* Child(const char* name) const {
    T* child = box_->findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) qFatal("no %s", name);
    return child;
  }
  QListWidget* List() const { return Child<QListWidget>("missedWordList"); }

  // A window standing for the main one, with a control of its own behind the box.
  std::unique_ptr<QWidget> window_;
  // Holds the focus before the box opens, so a test can check that hiding the box hands the keys
  // back to it.
  QLineEdit* behind_ = nullptr;
  CheckSummary* box_ = nullptr;
};

// The box is a child of the window and starts hidden. The window must be active before behind_
// takes focus; otherwise hasFocus would stay false and the focus-return check would fail.
void CheckSummaryTest::init() {
  window_ = std::make_unique<QWidget>();
  window_->resize(640, 480);
  behind_ = new QLineEdit(window_.get());
  behind_->setGeometry(0, 0, 640, 24);
  box_ = new CheckSummary(window_.get());
  box_->move(160, 90);
  box_->hide();
  window_->move(100, 100);
  window_->show();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  behind_->setFocus();
}

// Deleting the window also deletes behind_ and box_ as its Qt children; both raw pointers are
// stale until the next init sets them again.
void CheckSummaryTest::cleanup() { window_.reset(); }

void CheckSummaryTest::Show(const CheckFigures& figures) {
  box_->ShowFigures(figures);
  box_->show();
  QTRY_VERIFY(box_->isVisible());
}

// Rounding is not plain: half rounds up, so 1 / 8 = 12.5 % shows 13 %. 299 / 300 (99.67 %) stays
// at 99 and 1 / 300 (0.33 %) rises to 1, so only all right shows 100 and only none right shows 0.
// With nothing asked the percent is left out, and a right count above asked is clamped to asked.
void CheckSummaryTest::HeadlineShowsTheFigures_data() {
  QTest::addColumn<int>("asked");
  QTest::addColumn<int>("right");
  QTest::addColumn<QString>("headline");
  const QString dot(QChar(0x00B7));
  QTest::newRow("usual") << 57 << 47 << QStringLiteral("47 / 57  %1  82 %").arg(dot);
  QTest::newRow("all right") << 12 << 12 << QStringLiteral("12 / 12  %1  100 %").arg(dot);
  QTest::newRow("none right") << 12 << 0 << QStringLiteral("0 / 12  %1  0 %").arg(dot);
  QTest::newRow("half rounds up") << 8 << 1 << QStringLiteral("1 / 8  %1  13 %").arg(dot);
  QTest::newRow("one missed is no 100")
      << 300 << 299 << QStringLiteral("299 / 300  %1  99 %").arg(dot);
  QTest::newRow("one right is no 0") << 300 << 1 << QStringLiteral("1 / 300  %1  1 %").arg(dot);
  QTest::newRow("nothing asked") << 0 << 0 << QStringLiteral("0 / 0");
  QTest::newRow("more right than asked") << 5 << 9 << QStringLiteral("5 / 5  %1  100 %").arg(dot);
}

// The time line comes from ScriptedFigures' 72.4 seconds in every row, which checks that asked and
// right do not disturb it.
void CheckSummaryTest::HeadlineShowsTheFigures() {
  QFETCH(int, asked);
  QFETCH(int, right);
  QFETCH(QString, headline);
  CheckFigures figures = ScriptedFigures();
  figures.asked = asked;
  figures.right = right;
  Show(figures);
  QCOMPARE(Child<QLabel>("checkHeadline")->text(), headline);
  QCOMPARE(Child<QLabel>("checkTime")->text(), QStringLiteral("1 min 12 s"));
}

// Seconds are rounded to whole seconds before splitting, so 59.6 becomes 60 and shows "1 min".
// Zero parts are dropped (120 gives "2 min", 3600 gives "1 h"). From an hour up, minutes follow
// and seconds go, so 3900 gives "1 h 5 min". Negative and NaN input both show "0 s".
void CheckSummaryTest::TimeCaptions_data() {
  QTest::addColumn<double>("seconds");
  QTest::addColumn<QString>("caption");
  QTest::newRow("nothing") << 0.0 << "0 s";
  QTest::newRow("under a second") << 0.4 << "0 s";
  QTest::newRow("seconds") << 45.0 << "45 s";
  QTest::newRow("rounds to a minute") << 59.6 << "1 min";
  QTest::newRow("minute and seconds") << 72.0 << "1 min 12 s";
  QTest::newRow("whole minutes") << 120.0 << "2 min";
  QTest::newRow("just under an hour") << 3599.0 << "59 min 59 s";
  QTest::newRow("hour") << 3600.0 << "1 h";
  QTest::newRow("hour and minutes") << 3900.0 << "1 h 5 min";
  QTest::newRow("negative") << -3.0 << "0 s";
  QTest::newRow("not a number") << std::nan("") << "0 s";
}

void CheckSummaryTest::TimeCaptions() {
  QFETCH(double, seconds);
  QFETCH(QString, caption);
  CheckFigures figures = ScriptedFigures();
  figures.seconds = seconds;
  box_->ShowFigures(figures);
  QCOMPARE(Child<QLabel>("checkTime")->text(), caption);
}

// Rows keep the order the figures list them in.
void CheckSummaryTest::MissedWordsInReadingOrder() {
  Show(ScriptedFigures());
  QListWidget* list = List();
  QVERIFY(list->isVisible());
  QCOMPARE(list->count(), 3);
  QCOMPARE(list->item(0)->text(), QStringLiteral("heart"));
  QCOMPARE(list->item(2)->text(), QStringLiteral("morning"));
  QVERIFY(!Child<QLabel>("noneMissedLine")->isVisible());
  QVERIFY(Child<QPushButton>("missedOnlyButton")->isEnabled());
  QCOMPARE(Child<QLabel>("missedCaption")->text(), QStringLiteral("Missed words (3)"));
  // A second check's figures replace the first's, they do not add to them; a word
  // longer than a row stays inside the list.
  CheckFigures again = ScriptedFigures();
  // Refilling must replace the rows, not add to them. The 80-character word checks that a long row
  // is kept within the viewport's width.
  again.missed = {{"dwell", 17}, {QString(80, QChar('w')), 18}, {"shore", 19}};
  box_->ShowFigures(again);
  QCOMPARE(list->count(), 3);
  QCOMPARE(list->item(0)->text(), QStringLiteral("dwell"));
  for (int row = 0; row < list->count(); ++row) {
    const QRect place = list->visualItemRect(list->item(row));
    QVERIFY2(place.left() >= 0 && place.right() < list->viewport()->width(),
             qPrintable(QStringLiteral("row %1 at %2..%3 of %4")
                            .arg(row)
                            .arg(place.left())
                            .arg(place.right())
                            .arg(list->viewport()->width())));
  }
  QCOMPARE(Child<QLabel>("missedCaption")->text(), QStringLiteral("Missed words (3)"));
}

// Which of the three click signals the button in each row must raise.
void CheckSummaryTest::ButtonClicksEmitTheirSignals_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<int>("which");  // 0 check again, 1 missed only, 2 close
  QTest::newRow("check again") << "checkAgainButton"
                               << "Check again" << 0;
  QTest::newRow("missed only") << "missedOnlyButton"
                               << "Only the missed words" << 1;
  QTest::newRow("close") << "closeCheckButton"
                         << "Close" << 2;
}

// After one real click, exactly one of the three button signals fires, and it must be the one for
// that button; MissedWordClicked stays silent. QTRY_COMPARE also allows an emission that arrives
// later through the event loop. Each button must have a status tip and no tool tip.
void CheckSummaryTest::ButtonClicksEmitTheirSignals() {
  QFETCH(QString, button);
  QFETCH(QString, caption);
  QFETCH(int, which);
  Show(ScriptedFigures());
  QSignalSpy again(box_, &CheckSummary::CheckAgainClicked);
  QSignalSpy missed(box_, &CheckSummary::MissedOnlyClicked);
  QSignalSpy close(box_, &CheckSummary::CloseClicked);
  QSignalSpy word(box_, &CheckSummary::MissedWordClicked);
  auto* pressed = box_->findChild<QPushButton*>(button);
  QVERIFY(pressed != nullptr);
  QCOMPARE(pressed->text(), caption);
  QVERIFY(!pressed->statusTip().isEmpty());
  QVERIFY(pressed->toolTip().isEmpty());
  QTest::mouseClick(pressed, Qt::LeftButton, {}, pressed->rect().center());
  QTRY_COMPARE(again.count() + missed.count() + close.count(), 1);
  QCOMPARE(again.count(), which == 0 ? 1 : 0);
  QCOMPARE(missed.count(), which == 1 ? 1 : 0);
  QCOMPARE(close.count(), which == 2 ? 1 : 0);
  QCOMPARE(word.count(), 0);
}

void CheckSummaryTest::EscapeClosesFromAnyControl_data() {
  QTest::addColumn<QString>("focused");
  QTest::newRow("check again") << "checkAgainButton";
  QTest::newRow("missed only") << "missedOnlyButton";
  QTest::newRow("close") << "closeCheckButton";
  QTest::newRow("missed words") << "missedWordList";
}

// Whichever control holds the focus, Escape yields exactly one CloseClicked and neither of the
// other two signals.
void CheckSummaryTest::EscapeClosesFromAnyControl() {
  QFETCH(QString, focused);
  Show(ScriptedFigures());
  QWidget* control = box_->findChild<QWidget*>(focused);
  control->setFocus();
  QTRY_VERIFY(control->hasFocus());
  QSignalSpy close(box_, &CheckSummary::CloseClicked);
  QSignalSpy word(box_, &CheckSummary::MissedWordClicked);
  QSignalSpy again(box_, &CheckSummary::CheckAgainClicked);
  QTest::keyClick(control, Qt::Key_Escape);
  QCOMPARE(close.count(), 1);
  QCOMPARE(word.count() + again.count(), 0);
}

// The focus starts on "Check again". Tab cycles through the two other buttons and the list back to
// the start, and Backtab from "Check again" lands on the list.
void CheckSummaryTest::TabGoesRoundTheBox() {
  Show(ScriptedFigures());
  const auto focus_name = [] {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName() : QString();
  };
  QTRY_COMPARE(focus_name(), QStringLiteral("checkAgainButton"));
  const QStringList round{"missedOnlyButton", "closeCheckButton", "missedWordList",
                          "checkAgainButton"};
  for (const QString& next : round) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_COMPARE(focus_name(), next);
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  QTRY_COMPARE(focus_name(), QStringLiteral("missedWordList"));

  // Space and Enter press the button with the focus.
  QSignalSpy again(box_, &CheckSummary::CheckAgainClicked);
  QSignalSpy close(box_, &CheckSummary::CloseClicked);
  Child("checkAgainButton")->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  QTRY_COMPARE(again.count(), 1);
  Child("closeCheckButton")->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QTRY_COMPARE(close.count(), 1);

  // Hidden, the box gives the keys back to the window.
  box_->hide();
  QTRY_VERIFY(behind_->hasFocus());

  // Without missed words, the list and "Only the missed words" are no stops.
  CheckFigures perfect = ScriptedFigures();
  perfect.missed.clear();
  Show(perfect);
  QTRY_COMPARE(focus_name(), QStringLiteral("checkAgainButton"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTRY_COMPARE(focus_name(), QStringLiteral("closeCheckButton"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTRY_COMPARE(focus_name(), QStringLiteral("checkAgainButton"));
}

// The index column is qulonglong because a QTest data column needs a registered type; it is
// compared to the std::size_t in the signal. Key_Right is expected to step to the next row.
void CheckSummaryTest::ChoosingAMissedWord_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<int>("row");
  QTest::addColumn<qulonglong>("index");
  QTest::newRow("click first") << "click" << 0 << 3ULL;
  QTest::newRow("click last") << "click" << 2 << 40ULL;
  QTest::newRow("enter on the first") << "enter" << 0 << 3ULL;
  QTest::newRow("arrow then enter") << "right enter" << 1 << 17ULL;
  QTest::newRow("arrows then space") << "right right space" << 2 << 40ULL;
}

void CheckSummaryTest::ChoosingAMissedWord() {
  QFETCH(QString, how);
  QFETCH(int, row);
  QFETCH(qulonglong, index);
  Show(ScriptedFigures());
  QListWidget* list = List();
  QSignalSpy word(box_, &CheckSummary::MissedWordClicked);
  QSignalSpy again(box_, &CheckSummary::CheckAgainClicked);
  // A click goes to the viewport, the widget that receives the list's mouse events. The item must
  // lie wholly inside it, or the click could miss.
  if (how == QLatin1String("click")) {
    const QRect place = list->visualItemRect(list->item(row));
    QVERIFY(list->viewport()->rect().contains(place));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
  } else {
    // Into the list from the keyboard, as a person would get there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTRY_VERIFY(list->hasFocus());
    for (const QString& key : how.split(' ')) {
      if (key == QLatin1String("right")) QTest::keyClick(list, Qt::Key_Right);
      if (key == QLatin1String("enter")) QTest::keyClick(list, Qt::Key_Return);
      if (key == QLatin1String("space")) QTest::keyClick(list, Qt::Key_Space);
    }
  }
  QTRY_COMPARE(word.count(), 1);
  // The signal carries the word's index in the text, not its row, so row 1 must give 17.
  QCOMPARE(word.at(0).at(0).value<std::size_t>(), static_cast<std::size_t>(index));
  QCOMPARE(list->currentRow(), row);
  QCOMPARE(again.count(), 0);
}

// A disabled button ignores both the mouse and Space. Refilling the box with misses must undo
// every part of the empty state.
void CheckSummaryTest::NothingMissed() {
  CheckFigures figures = ScriptedFigures();
  figures.right = figures.asked;
  figures.missed.clear();
  Show(figures);
  auto* only = Child<QPushButton>("missedOnlyButton");
  QVERIFY(!only->isEnabled());
  QVERIFY(!List()->isVisible());
  auto* none = Child<QLabel>("noneMissedLine");
  QVERIFY(none->isVisible());
  QCOMPARE(none->text(), QStringLiteral("No word missed."));
  QSignalSpy missed(box_, &CheckSummary::MissedOnlyClicked);
  QTest::mouseClick(only, Qt::LeftButton, {}, only->rect().center());
  QTest::keyClick(box_, Qt::Key_Space);
  QCOMPARE(missed.count(), 0);
  // The next check with misses brings the list back.
  box_->ShowFigures(ScriptedFigures());
  QVERIFY(List()->isVisible());
  QVERIFY(!none->isVisible());
  QVERIFY(only->isEnabled());
}

// These are the widest figures: five-digit counts, 59 min 59 s, a peek line and a scheduled
// review. The box must hold them at a fixed 320 by 300.
void CheckSummaryTest::NothingClippedAndInsideTheFrame() {
  // The widest figures the box must hold.
  CheckFigures figures = ScriptedFigures();
  figures.asked = 99999;
  figures.right = 99998;
  figures.seconds = 3599;
  figures.looked_at = 120;
  figures.grade = versetta::Grade::Again;
  figures.grade_unpeeked = versetta::Grade::Hard;
  figures.next_review = versetta::ReviewState{versetta::ReviewStatus::Later, 12};
  Show(figures);
  QVERIFY(Child("peekLine")->isVisible());
  QCOMPARE(box_->size(), QSize(320, 300));
  QCOMPARE(box_->objectName(), QStringLiteral("checkSummary"));
  const QRect inside = box_->rect().adjusted(1, 1, -1, -1);
  // Every visible direct child must sit inside a one-pixel border and fit its text in one line. A
  // label must be at least as tall as its font.
  for (QWidget* child : box_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!child->isVisible()) continue;
    QVERIFY2(inside.contains(child->geometry()), qPrintable(child->objectName()));
    QString text;
    int room = child->width();
    if (auto* label = qobject_cast<QLabel*>(child)) {
      text = label->text();
      QVERIFY2(label->height() >= label->fontMetrics().height(), qPrintable(text));
    } else if (auto* button = qobject_cast<QPushButton*>(child)) {
      text = button->text();
      room -= 2 * 4;  // its frame and a little air on each side
      QVERIFY(button->height() >= button->fontMetrics().height());
    }
    const int needed = child->fontMetrics().horizontalAdvance(text);
    QVERIFY2(needed <= room,
             qPrintable(QStringLiteral("%1: %2 > %3").arg(text).arg(needed).arg(room)));
  }
  // Nothing overlaps: the headline, the list, the chart and the buttons stack.
  const QRect headline = Child("checkHeadline")->geometry();
  const QRect list = List()->geometry();
  const QRect chart = Child("scoreChart")->geometry();
  const QRect button = Child("checkAgainButton")->geometry();
  QVERIFY(headline.bottom() < Child("missedCaption")->y());
  QVERIFY(list.bottom() < chart.top());
  QVERIFY(chart.bottom() < button.top());
  // The time's right edge is set by the list's width counted from the headline's left edge, so the
  // headline row and the list share one width.
  QCOMPARE(Child("checkTime")->geometry().right(), headline.left() + list.width() - 1);
  QCOMPARE(Child("closeCheckButton")->geometry().right(), list.right());
  QCOMPARE(chart.left(), list.left());
}

// Grades travel as ints because a QTest data column needs a registered type; the test casts them
// back. A line shows only when the look lowered the grade, so Again given and Again without, or no
// look at all, show none.
void CheckSummaryTest::APeekThatLoweredTheGradeIsTold_data() {
  using versetta::Grade;
  QTest::addColumn<int>("looked");
  QTest::addColumn<int>("given");
  QTest::addColumn<int>("without");
  QTest::addColumn<bool>("scheduled");
  QTest::addColumn<QString>("caption");  // empty: no line
  QTest::newRow("two words") << 2 << int(Grade::Good) << int(Grade::Easy) << true
                             << "You looked at 2 words: graded Good instead of Easy";
  QTest::newRow("one word, not scheduled") << 1 << int(Grade::Hard) << int(Grade::Good) << false
                                           << "You looked at 1 word: graded Hard instead of Good";
  QTest::newRow("again stays again") << 3 << int(Grade::Again) << int(Grade::Again) << true << "";
  QTest::newRow("no look") << 0 << int(Grade::Easy) << int(Grade::Easy) << true << "";
}

void CheckSummaryTest::APeekThatLoweredTheGradeIsTold() {
  QFETCH(int, looked);
  QFETCH(int, given);
  QFETCH(int, without);
  QFETCH(bool, scheduled);
  QFETCH(QString, caption);
  CheckFigures figures = ScriptedFigures();
  figures.looked_at = looked;
  figures.grade = static_cast<versetta::Grade>(given);
  figures.grade_unpeeked = static_cast<versetta::Grade>(without);
  // Without this, next_review stays unset as ScriptedFigures leaves it, which hides the next
  // review line.
  if (scheduled) figures.next_review = versetta::ReviewState{versetta::ReviewStatus::Later, 2};
  Show(figures);
  auto* peek = Child<QLabel>("peekLine");
  QCOMPARE(peek->isVisible(), !caption.isEmpty());
  if (caption.isEmpty()) return;
  QCOMPARE(peek->text(), caption);
  // Under the chart, above the next review when there is one; nothing overlaps.
  const QRect chart = Child("scoreChart")->geometry();
  QVERIFY(chart.bottom() < peek->geometry().top());
  const QWidget* next = Child("nextReviewLine");
  QCOMPARE(next->isVisible(), scheduled);
  if (scheduled) QVERIFY(peek->geometry().bottom() < next->geometry().top());
  QVERIFY(peek->geometry().bottom() < Child("checkAgainButton")->geometry().top());
}

// Q_OBJECT inside a .cpp file needs the moc output included at the end of that file.
QTEST_MAIN(CheckSummaryTest)
#include "check_summary_test.moc"
