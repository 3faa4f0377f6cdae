// The practice view's geometry as tables: which rows are hit, painted and
// reachable, and where a character starts, with a fake font of 7 px per letter.
#include "view/practice_layout.h"

#include <QTest>

using versetta::PracticeLayout;

namespace {

// Client width is always 706; CharacterPlaces counts on this when it expects a text width of 706 −
// 20 and a line start at x 10.
PracticeLayout MakeLayout(int row_height, int first_row, int row_count, int client_height) {
  PracticeLayout layout;
  layout.RowHeight = row_height;
  layout.FirstRow = first_row;
  layout.RowCount = row_count;
  layout.ClientWidth = 706;
  layout.ClientHeight = client_height;
  return layout;
}

// 7 px a character; control characters (the cover mark) have no width.
int FakeWidth(std::u16string_view text) {
  int width = 0;
  // Units below a space, such as the cover mark \3, add nothing; every other unit adds 7.
  for (char16_t unit : text) width += unit < u' ' ? 0 : 7;
  return width;
}

}  // namespace

class PracticeLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void RowsHitAndPainted_data();
  void RowsHitAndPainted();
  void ScrollLimits_data();
  void ScrollLimits();
  void CharacterPlaces_data();
  void CharacterPlaces();
};

void PracticeLayoutTest::RowsHitAndPainted_data() {
  QTest::addColumn<int>("first_row");
  QTest::addColumn<int>("row_count");
  QTest::addColumn<int>("y");
  QTest::addColumn<int>("row_at_y");
  QTest::addColumn<int>("first_painted");
  QTest::addColumn<int>("end_painted");

  // Rows of 15 px in a 509 px view: 33 whole rows and a cut-off 34th.
  QTest::newRow("top pixel of the first row") << 0 << 10000 << 0 << 0 << 0 << 34;
  QTest::newRow("last pixel of a row") << 0 << 10000 << 14 << 0 << 0 << 34;
  QTest::newRow("first pixel of the next row") << 0 << 10000 << 15 << 1 << 0 << 34;
  // y 31 lies in the third visible row, 31 / 15 = 2, so the row is 5000 + 2; painting runs to 5000
  // + 34.
  QTest::newRow("scrolled: rows counted from the text's top")
      << 5000 << 10000 << 31 << 5002 << 5000 << 5034;
  // y −1 is one row above the view, row 4; RowAtY does not stop at the first row shown.
  QTest::newRow("above the view") << 5 << 100 << -1 << 4 << 5 << 39;
  // 508 / 15 = 33, so the hit row is 10023, past the text's last row, while painting stops at the
  // row count.
  QTest::newRow("near the end: only existing rows")
      << 9990 << 10000 << 508 << 10023 << 9990 << 10000;
  QTest::newRow("short text") << 0 << 3 << 100 << 6 << 0 << 3;
  QTest::newRow("empty text") << 0 << 0 << 0 << 0 << 0 << 0;
}

void PracticeLayoutTest::RowsHitAndPainted() {
  QFETCH(int, first_row);
  QFETCH(int, row_count);
  QFETCH(int, y);
  const PracticeLayout layout = MakeLayout(15, first_row, row_count, 509);

  QTEST(layout.RowAtY(y), "row_at_y");
  const auto [first, end] = layout.VisibleRows();
  QTEST(first, "first_painted");
  QTEST(end, "end_painted");
}

void PracticeLayoutTest::ScrollLimits_data() {
  QTest::addColumn<int>("row_count");
  QTest::addColumn<int>("client_height");
  QTest::addColumn<int>("rows_in_sight");
  QTest::addColumn<int>("max_first_row");

  // Rows in sight are the whole rows that fit, 300 / 15 = 20 and 314 / 15 = 20; the largest first
  // row is the row count less those plus one, but not below zero: 100 − 20 + 1 = 81, 5 − 0 + 1 =
  // 6, and 10 − 20 + 1 becomes 0.
  QTest::newRow("text shorter than the view") << 10 << 300 << 20 << 0;
  QTest::newRow("text exactly as long as the view") << 20 << 300 << 20 << 1;
  QTest::newRow("a part row does not count") << 20 << 314 << 20 << 1;
  QTest::newRow("long text") << 100 << 300 << 20 << 81;
  QTest::newRow("view lower than a row") << 5 << 10 << 0 << 6;
}

void PracticeLayoutTest::ScrollLimits() {
  QFETCH(int, row_count);
  QFETCH(int, client_height);
  const PracticeLayout layout = MakeLayout(15, 0, row_count, client_height);

  QTEST(layout.RowsInSight(), "rows_in_sight");
  QTEST(layout.MaxFirstRow(), "max_first_row");
}

void PracticeLayoutTest::CharacterPlaces_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<int>("index");
  QTest::addColumn<int>("x");

  QTest::newRow("line start is the left margin") << "It was" << 0 << 10;
  // 10 px of margin plus two letters of 7 px: 10 + 14 = 24.
  QTest::newRow("after two letters") << "It was" << 2 << 24;
  QTest::newRow("a cover mark takes no room") << "a\3bc\3d" << 2 << 17;
  // Of the five units before index 5, "a", "b" and "c" take 7 px each and the two marks take none:
  // 10 + 21 = 31.
  QTest::newRow("after a covered word") << "a\3bc\3d" << 5 << 31;
  // An index past the end stops at the line's end: four letters, 10 + 28 = 38.
  QTest::newRow("past the end: the line's end") << "a\3bc\3d" << 99 << 38;
  QTest::newRow("before the start: the margin") << "abc" << -4 << 10;
}

void PracticeLayoutTest::CharacterPlaces() {
  QFETCH(QString, line);
  QFETCH(int, index);
  const PracticeLayout layout = MakeLayout(15, 0, 1, 509);
  const std::u16string text = line.toStdU16String();

  // Passing FakeWidth as the measure keeps every expected x free of any real font.
  QTEST(layout.XOfChar(text, index, FakeWidth), "x");
  QCOMPARE(layout.TextWidth(), 706 - 20);
}

QTEST_GUILESS_MAIN(PracticeLayoutTest)
#include "practice_layout_test.moc"
