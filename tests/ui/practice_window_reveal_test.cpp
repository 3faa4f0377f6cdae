// The practice window's reveal by hover and click, the gutter, wheel and scroll bar,
// and a resize that keeps the choice.
#include "practice_window_fixture.h"

using namespace practice_window_test;

// Test case for the reveal box, quick reveal, gutter, scroll bar and resize. The three standard
// slots hand setup and teardown to the fixture, so each test starts from the fixture's fresh
// window.
class PracticeWindowRevealTest : public QObject, public PracticeWindowFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { InitTestCase(); }
  void init() { Init(); }
  void cleanup() { Cleanup(); }

  void HoverReveal_data();
  void HoverReveal();
  void RevealOnClick();
  void QuickRevealRestoresTheView_data();
  void QuickRevealRestoresTheView();
  void GutterFollowsTheWheel_data();
  void GutterFollowsTheWheel();
  void ScrollBarMovesTheView();
  void ResizeKeepsTheChoice_data();
  void ResizeKeepsTheChoice();
};

// --- Reveal ---------------------------------------------------------------------------

void PracticeWindowRevealTest::HoverReveal_data() {
  // Set together with first_token false: the last two rows show the whole-line mode keeps the box
  // up where the word mode drops it.
  QTest::addColumn<bool>("whole_line");
  QTest::addColumn<bool>("first_token");
  QTest::addColumn<QString>("then");  // where the pointer goes after the word
  QTest::addColumn<bool>("shown");
  QTest::addColumn<int>("scrolled");  // wheel notches first
  QTest::newRow("the word") << false << false << "" << true << 0;
  QTest::newRow("a row's first word") << false << true << "" << true << 0;
  QTest::newRow("then the left margin") << false << false << "margin" << false << 0;
  QTest::newRow("then right of the line") << false << false << "past end" << false << 0;
  QTest::newRow("then the gutter") << false << false << "gutter" << false << 0;
  QTest::newRow("then the toolbar") << false << false << "toolbar" << false << 0;
  QTest::newRow("whole line, right of the line") << true << false << "past end" << true << 0;
  QTest::newRow("whole line, left margin") << true << false << "margin" << true << 0;
  QTest::newRow("the word, scrolled") << false << false << "" << true << 2;
  QTest::newRow("whole line, scrolled") << true << false << "past end" << true << 2;
}

void PracticeWindowRevealTest::HoverReveal() {
  QFETCH(bool, whole_line);
  QFETCH(bool, first_token);
  QFETCH(QString, then);
  QFETCH(bool, shown);
  QFETCH(int, scrolled);
  Key(Qt::Key_C);
  MoveAmountTo(5);
  if (whole_line) Key(Qt::Key_W);
  Wheel(scrolled);
  QCOMPARE(View()->FirstVisibleLine(), 3 * scrolled);
  QCOMPARE(Practice().Options().ShowLine, whole_line);
  int row = 0;
  CoveredSpan span;
  // Finds a row with a covered word and its span in the masked row; with first_token set it must
  // be the first token of its row.
  QVERIFY(FindCoveredWord(row, span, first_token));
  const QPoint over = PointOver(row, span);
  // line is the masked row as drawn, used for widths; source_line is the same row unmasked, which
  // whole-line mode shows.
  const std::u16string_view line = View()->Lines()[static_cast<size_t>(row)];
  const QString source_line = ToQString(Engine().UnmaskedLines()[static_cast<size_t>(row)]);
  // What the box shows and where: the word alone, or for a row's first token the
  // token from the row's start (its leading spaces and the ones after the word).
  QString text = span.word;
  // Pixel offset of the word from the text's left edge: the width of the row's text up to
  // span.start in the view's font.
  int text_left = View()->TextWidth(std::u16string_view(line).substr(0, span.start));
  if (first_token) {
    const QString plain = WithoutMarks(line);
    // Extends past the word over every following separator unit, so the box covers the trailing
    // spaces as well as the leading ones taken from the row's start.
    qsizetype end = span.start + span.word.size();
    while (end < plain.size() && versetta::IsSeparatorUnit(plain[end].unicode())) ++end;
    text = plain.left(end);
    text_left = 0;
  }
  // Whole-line mode overrides both cases, showing the unmasked row from its left edge.
  if (whole_line) {
    text = source_line;
    text_left = 0;
  }

  QTest::mouseMove(View(), over);
  QTRY_VERIFY(Box()->isVisible());
  QCOMPARE(Box()->Text(), text);
  // The box's text lands exactly on the hidden text, in the view's font.
  const QPoint text_at = View()->geometry().topLeft() +
                         QPoint(PracticeView::kMargin + text_left,
                                (row - View()->FirstVisibleLine()) * View()->LineHeight());
  // The box's text sits kInset inside its frame, so its corner plus the inset must meet the hidden
  // text exactly.
  QCOMPARE(Box()->geometry().topLeft() + QPoint(RevealBox::kInset, RevealBox::kInset), text_at);
  QCOMPARE(Box()->font(), View()->font());
  // The box is as wide as its text in the view's font, plus an inset on each side.
  QCOMPARE(Box()->width(), View()->TextWidth(text.toStdU16String()) + 2 * RevealBox::kInset);
  if (then.isEmpty()) return;

  const int y = over.y();
  if (then == "margin") {
    QTest::mouseMove(View(), QPoint(PracticeView::kMargin / 2, y));
  } else if (then == "past end") {
    // A point 4 pixels beyond the drawn row's right end, on the same row height.
    QTest::mouseMove(View(), QPoint(PracticeView::kMargin + View()->TextWidth(line) + 4, y));
  } else if (then == "gutter") {
    QTest::mouseMove(Gutter(), QPoint(5, y));
  } else {
    QTest::mouseMove(Toolbar(), QPoint(Toolbar()->width() - 5, 5));
  }
  // Hiding may be delayed, so the check waits. In whole-line mode the box stays up anywhere on the
  // row, even in the margin.
  QTRY_COMPARE(Box()->isVisible(), shown);
  if (shown) QCOMPARE(Box()->Text(), source_line);
}

void PracticeWindowRevealTest::RevealOnClick() {
  Key(Qt::Key_C);
  MoveAmountTo(5);
  Key(Qt::Key_H);
  QVERIFY(Practice().Options().ShowOnClick);
  int row = 0;
  CoveredSpan span;
  QVERIFY(FindCoveredWord(row, span));
  const QPoint over = PointOver(row, span);

  QTest::mouseMove(View(), over);
  // With ShowOnClick on, hover alone must not show the box.
  QVERIFY(!Box()->isVisible());
  QTest::mousePress(View(), Qt::LeftButton, {}, over);
  QTRY_VERIFY(Box()->isVisible());
  QCOMPARE(Box()->Text(), span.word);
  // Held, the box stays where it is wherever the pointer goes.
  const QRect place = Box()->geometry();
  // Moving off the word while the button is held must leave the box in the same place with the
  // same text.
  QTest::mouseMove(View(), QPoint(PracticeView::kMargin / 2, over.y()));
  QVERIFY(Box()->isVisible());
  QCOMPARE(Box()->geometry(), place);
  QCOMPARE(Box()->Text(), span.word);
  QTest::mouseRelease(View(), Qt::LeftButton, {}, QPoint(PracticeView::kMargin / 2, over.y()));
  QTRY_VERIFY(!Box()->isVisible());
}

void PracticeWindowRevealTest::QuickRevealRestoresTheView_data() {
  QTest::addColumn<bool>("by_key");
  QTest::newRow("Space") << true;
  QTest::newRow("quickRevealButton") << false;
}

void PracticeWindowRevealTest::QuickRevealRestoresTheView() {
  QFETCH(bool, by_key);
  Key(Qt::Key_S);
  MoveAmountTo(5);
  // Scrolls first so that the test can show quick reveal keeps the view where it was.
  Wheel(1);
  const int first = View()->FirstVisibleLine();
  QVERIFY(first > 0);
  const versetta::ViewRows masked = View()->Lines();
  const QString caption = Caption();
  // Guards the test: if masking changed nothing, the comparisons below would prove nothing.
  QVERIFY(masked != Engine().UnmaskedLines());
  QWidget* button = Child("quickRevealButton");

  if (by_key) {
    QTest::keyPress(KeyTarget(), Qt::Key_Space);
  } else {
    QTest::mousePress(button, Qt::LeftButton);
  }
  QVERIFY(View()->Lines() == Engine().UnmaskedLines());
  QCOMPARE(View()->FirstVisibleLine(), first);
  // While revealed, the caption shows the entry count with zero covered.
  QCOMPARE(Caption(), QStringLiteral("%1/0 ").arg(Entries()));

  if (by_key) {
    // A held key repeats as release and press pairs, both marked as repeats.
    for (int i = 0; i < 3; ++i) {
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ", true);
      QApplication::sendEvent(KeyTarget(), &release);
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
      QApplication::sendEvent(KeyTarget(), &press);
    }
    // Auto-repeated release events must not end the quick reveal; only the final real release
    // does.
    QVERIFY(Practice().QuickRevealActive());
    QVERIFY(View()->Lines() == Engine().UnmaskedLines());
    QTest::keyRelease(KeyTarget(), Qt::Key_Space);
  } else {
    QTest::mouseRelease(button, Qt::LeftButton);
  }

  QVERIFY(!Practice().QuickRevealActive());
  // Compared by value with the rows taken before, so any new scramble of the covered letters would
  // fail.
  QVERIFY(View()->Lines() == masked);  // the same scrambled letters, too
  QCOMPARE(View()->FirstVisibleLine(), first);
  QCOMPARE(Caption(), caption);
}

// --- Gutter and wheel -----------------------------------------------------------------

void PracticeWindowRevealTest::GutterFollowsTheWheel_data() {
  QTest::addColumn<QList<int>>("notches");  // down is positive
  QTest::addColumn<int>("first");
  QTest::addColumn<bool>("box_stays");  // nothing scrolled
  QTest::newRow("one notch") << QList<int>{1} << 3 << false;
  QTest::newRow("two notches") << QList<int>{1, 1} << 6 << false;
  QTest::newRow("two down, one up") << QList<int>{2, -1} << 3 << false;
  // At the top, a notch up scrolls nothing, so the hovered box is not dismissed.
  QTest::newRow("up at the top") << QList<int>{-1} << 0 << true;
}

void PracticeWindowRevealTest::GutterFollowsTheWheel() {
  QFETCH(QList<int>, notches);
  QFETCH(int, first);
  QFETCH(bool, box_stays);
  Key(Qt::Key_C);
  MoveAmountTo(5);
  int row = 0;
  CoveredSpan span;
  QVERIFY(FindCoveredWord(row, span));
  QTest::mouseMove(View(), PointOver(row, span));
  QTRY_VERIFY(Box()->isVisible());

  for (int n : notches) Wheel(n);

  const auto* gutter = Gutter();
  const int rows = View()->RowsInSight();
  QCOMPARE(View()->FirstVisibleLine(), first);
  // Gutter numbers are one-based, and the last one counts one row beyond RowsInSight past the
  // first.
  QCOMPARE(gutter->FirstNumber(), first + 1);
  QCOMPARE(gutter->LastNumber(), first + rows + 1);
  // The bar's position is counted in lines, equal to the first visible line.
  QCOMPARE(Bar()->Position(), first);
  QCOMPARE(Box()->isVisible(), box_stays);

  // A change of mode keeps the place.
  Key(Qt::Key_Down);
  QCOMPARE(Mode(), 6);
  QCOMPARE(View()->FirstVisibleLine(), first);
  QCOMPARE(gutter->FirstNumber(), first + 1);
  QCOMPARE(Bar()->Position(), first);
}

void PracticeWindowRevealTest::ScrollBarMovesTheView() {
  auto* bar = Bar();
  QVERIFY(bar->isVisible());
  const QPoint down_arrow(bar->width() / 2, bar->height() - versetta::ScrollBar::kArrowLength / 2);
  QTest::mouseClick(bar, Qt::LeftButton, {}, down_arrow);
  QTest::mouseClick(bar, Qt::LeftButton, {}, down_arrow);
  QCOMPARE(View()->FirstVisibleLine(), 2);
  QCOMPARE(bar->Position(), 2);
  QCOMPARE(Gutter()->FirstNumber(), 3);
  // Clicking the bar must give the keyboard focus back to the view.
  QVERIFY(View()->hasFocus());

  // The bar's end shows the end of the text.
  for (int clicks = 0; clicks < 200 && bar->Position() < bar->Maximum(); ++clicks) {
    QTest::mouseClick(bar, Qt::LeftButton, {}, down_arrow);
  }
  QCOMPARE(View()->FirstVisibleLine(), bar->Maximum());
  // At the bar's maximum, the rows in sight reach the last display line.
  QVERIFY(View()->FirstVisibleLine() + View()->RowsInSight() >= View()->DisplayLineCount());
  QCOMPARE(Gutter()->FirstNumber(), bar->Maximum() + 1);
}

void PracticeWindowRevealTest::ResizeKeepsTheChoice_data() {
  QTest::addColumn<QSize>("change");
  QTest::newRow("taller") << QSize(0, 80);
  QTest::newRow("narrower") << QSize(-200, 0);
  QTest::newRow("wider and taller") << QSize(200, 40);
}

void PracticeWindowRevealTest::ResizeKeepsTheChoice() {
  QFETCH(QSize, change);
  // Large enough a font that the longer lines wrap.
  for (int i = 0; i < 6; ++i) Key(Qt::Key_Plus, Qt::KeypadModifier);
  Key(Qt::Key_C);
  MoveAmountTo(5);
  int row = 0;
  CoveredSpan span;
  QVERIFY(FindCoveredWord(row, span));
  QTest::mouseMove(View(), PointOver(row, span));
  QTRY_VERIFY(Box()->isVisible());
  const versetta::ViewRows lines = View()->Lines();
  const QString caption = Caption();
  const QSize view_size = View()->size();

  window_->resize(window_->size() + change);
  QTRY_COMPARE(View()->size(), view_size + change);

  // Any resize dismisses the box and returns the caption to the engine's word-count label.
  QVERIFY(!Box()->isVisible());
  QCOMPARE(Caption(), ToQString(Engine().WordCountLabel()));
  // A change of height alone cannot move a line break, so the masked rows must be unchanged.
  if (change.width() == 0) {
    // No line break moved: the same words stay covered.
    QVERIFY(View()->Lines() == lines);
    QCOMPARE(Caption(), caption);
    return;
  }
  QVERIFY(View()->Lines() != lines);
  // A width change rewraps the rows, and each must fit the new view width.
  VerifyRowsFit(*View());
}

QTEST_MAIN(PracticeWindowRevealTest)
#include "practice_window_reveal_test.moc"
