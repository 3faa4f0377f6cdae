// The main window's frame against the real PracticeWindow: designed places, the
// layout at every size, drag, snap to the work area, full screen and the toolbar.
#include "practice_window_frame_fixture.h"

using namespace practice_window_frame_test;

// Test class whose private slots are Qt Test cases. QTest calls initTestCase once, then init
// before and cleanup after every case and every data row, so each row starts from a fresh window
// placed at (200, 100) and sized 800 x 600.
class PracticeWindowFrameTest : public QObject, public PracticeWindowFrameFixture {
  Q_OBJECT

 private slots:
  // Runs once before any case: standard paths go to test locations, and the offscreen mask warning
  // is filtered out of the log.
  void initTestCase() { InitTestCase(); }
  void init() { Init(); }
  void cleanup() { Cleanup(); }

  // Each _data slot builds a table of rows. QTest runs the slot of the same name once per row, and
  // QFETCH reads that row's columns by name and type.
  void DesignedPlaces_data();
  void DesignedPlaces();
  void TitleBarInsetsMatch();
  void TitleKeepsClearOfItsNeighbours_data();
  void TitleKeepsClearOfItsNeighbours();
  void LayoutFollowsSize_data();
  void LayoutFollowsSize();
  void NeverSmallerThanMinimum();
  void DragOnSurface_data();
  void DragOnSurface();
  void MoveSnapsToWorkArea_data();
  void MoveSnapsToWorkArea();
  void FullScreenToggleRestoresPlace_data();
  void FullScreenToggleRestoresPlace();
  void ToolbarToggleGivesHeightToView();
};

// Geometry at the default 800 x 600 size. Each rectangle is relative to the widget's parent, so
// the title bar rows are measured inside textArea and the track bar row inside toolbar.
void PracticeWindowFrameTest::DesignedPlaces_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("place");
  QTest::newRow("text area") << "textArea" << QRect(46, 43, 706, 509);
  QTest::newRow("title picture") << "titlePicture" << QRect(313, 16, 175, 21);
  QTest::newRow("toolbar toggle") << "toolbarToggle" << QRect(384, 560, 32, 32);
  QTest::newRow("grip") << "resizeGrip" << QRect(765, 566, 16, 16);
  QTest::newRow("close") << "closeButton" << QRect(759, 40, 28, 28);
  QTest::newRow("font up") << "fontUpButton" << QRect(759, 99, 32, 32);
  QTest::newRow("font down") << "fontDownButton" << QRect(759, 159, 32, 32);
  QTest::newRow("quick reveal") << "quickRevealButton" << QRect(759, 218, 32, 32);
  QTest::newRow("collection") << "collectionButton" << QRect(757, 278, 32, 32);
  QTest::newRow("add") << "addTextButton" << QRect(757, 338, 32, 32);
  QTest::newRow("edit") << "editTextButton" << QRect(759, 397, 32, 32);
  QTest::newRow("help") << "helpButton" << QRect(759, 457, 32, 32);
  QTest::newRow("options") << "optionsButton" << QRect(757, 517, 32, 32);
  // Inside the text area.
  QTest::newRow("title bar") << "titleBar" << QRect(0, 0, 706, 16);
  QTest::newRow("export picture") << "exportPicture" << QRect(2, 0, 16, 16);
  // The toolbar fills the bottom of the 509-high text area: 425 + 84 = 509.
  QTest::newRow("toolbar") << "toolbar" << QRect(0, 425, 706, 84);
  QTest::newRow("gutter") << "lineNumberGutter" << QRect(0, 16, 45, 409);
  // The view's width is what the gutter and scroll bar leave: 706 - 45 - 25 = 636.
  QTest::newRow("view") << "practiceView" << QRect(45, 16, 636, 409);
  QTest::newRow("scroll bar") << "practiceScrollBar" << QRect(681, 16, 25, 409);
  // Inside the toolbar.
  QTest::newRow("track bar") << "amountSlider" << QRect(330, 32, 151, 20);
}

// Find aborts the whole run with qFatal when no child has the name, so a renamed widget fails
// loudly instead of dereferencing null.
void PracticeWindowFrameTest::DesignedPlaces() {
  QFETCH(QString, name);
  QFETCH(QRect, place);
  QCOMPARE(Find(name.toUtf8().constData())->geometry(), place);
}

// The word count is set first so that its label has a width. activate() lays out the bar at once,
// so the geometries read below are current without waiting for events.
void PracticeWindowFrameTest::TitleBarInsetsMatch() {
  window_->SetWordCount("376/0 ");
  QWidget* title_bar = Find("titleBar");
  title_bar->layout()->activate();
  const int left_inset = Find("exportPicture")->x();
  // QRect::right() is left + width - 1, so width - 1 - right() is the gap after the label's last
  // pixel. It must equal the export picture's x.
  const int right_inset = title_bar->width() - 1 - Find("wordCountLabel")->geometry().right();
  QVERIFY(left_inset > 0);
  QCOMPARE(left_inset, right_inset);
}

void PracticeWindowFrameTest::TitleKeepsClearOfItsNeighbours_data() {
  QTest::addColumn<QString>("title");
  QTest::addColumn<bool>("due");
  QTest::addColumn<bool>("cut");  // too long for the bar: it ends in "…"
  // Eight copies of an 18-character phrase plus "end" make 147 characters, far wider than the bar
  // of a 600-wide window can show.
  const QString long_title = QStringLiteral("A very long title ").repeated(8) + "end";
  QTest::newRow("short") << "Annabel Lee" << false << false;
  QTest::newRow("short, due") << "Annabel Lee" << true << false;
  QTest::newRow("long") << long_title << false << true;
  QTest::newRow("long, due") << long_title << true << true;
  // Right-to-left text, repeated 16 times, must be cut and kept clear of its neighbours just as
  // the left-to-right titles are.
  QTest::newRow("long, right to left")
      << QStringLiteral("\u05e9\u05d9\u05e8 \u05d0\u05e8\u05d5\u05da ").repeated(16) << false
      << true;
}

// The window is shrunk to its 600-pixel minimum width, so the long titles cannot fit in the bar.
void PracticeWindowFrameTest::TitleKeepsClearOfItsNeighbours() {
  QFETCH(QString, title);
  QFETCH(bool, due);
  QFETCH(bool, cut);
  ResizeTo(QSize(600, 600));
  window_->SetTitle(title);
  window_->SetReviewDue(due);
  window_->SetWordCount("376/0 ");
  QWidget* title_bar = Find("titleBar");
  title_bar->layout()->activate();
  auto* label = Find<versetta::ElidedLabel>("titleLabel");
  // text() keeps the full title. ShownText() is what gets painted, and it ends in U+2026 only when
  // the title was cut.
  QCOMPARE(label->text(), title);  // whole, for whoever reads it
  QCOMPARE(label->ShownText().endsWith(QChar(0x2026)), cut);
  const QRect check = Find("checkPicture")->geometry();
  const QRect mark = Find("dueMark")->geometry();
  const QRect count = Find("wordCountLabel")->geometry();
  // The word count gets exactly its size hint, so the title gives up space rather than squeezing
  // the count.
  QCOMPARE(count.width(), Find("wordCountLabel")->sizeHint().width());
  // A gap of at least 4 pixels is required between the title and the check picture on the left,
  // and between the title and the word count on the right.
  QVERIFY2(label->x() >= check.right() + 4, qPrintable(QString::number(label->x())));
  if (due) QVERIFY(label->x() > mark.right());
  QVERIFY(label->geometry().right() < count.left() - 4);

  // Where the title is painted: the columns right of the pictures (and of the due
  // mark) and left of the word count that differ from the bar's ground.
  const QImage shot = title_bar->grab().toImage();
  // first and last will hold the leftmost and rightmost painted columns; -1 means that no painted
  // column has been found yet.
  int first = -1;
  int last = -1;
  // Scanning starts just right of the due mark when it shows, or else right of the check picture,
  // and stops before the word count. A column counts as painted as soon as one pixel differs from
  // look::kTitleBar; the inner loop then breaks and moves on to the next column.
  for (int x = (due ? mark.right() : check.right()) + 1; x < count.left(); ++x) {
    for (int y = 0; y < shot.height(); ++y) {
      if (QColor(shot.pixel(x, y)) != versetta::look::kTitleBar) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  }
  // The pixel checks back up the geometry checks: they catch text drawn outside the label's
  // rectangle, which the label's geometry alone would not show.
  QVERIFY2(first >= 0, "the title is painted");
  QVERIFY2(first >= check.right() + 4, qPrintable(QString::number(first)));
  QVERIFY2(last < count.left() - 4, qPrintable(QString::number(last)));
}

// The sizes cover the 600 x 600 minimum and odd widths, so the integer halving used for centring
// is exercised.
void PracticeWindowFrameTest::LayoutFollowsSize_data() {
  QTest::addColumn<QSize>("size");
  QTest::newRow("designed") << QSize(800, 600);
  QTest::newRow("larger") << QSize(1031, 777);
  QTest::newRow("smallest") << QSize(600, 600);
  QTest::newRow("wide") << QSize(1201, 640);
}

// The text area keeps fixed margins of 46 on the left, 43 on top and 48 on the right and bottom.
// At 800 x 600 that gives 706 x 509.
void PracticeWindowFrameTest::LayoutFollowsSize() {
  QFETCH(QSize, size);
  ResizeTo(size);
  const int w = size.width();
  const int h = size.height();

  const QRect text_area = Find("textArea")->geometry();
  QCOMPARE(text_area.left(), 46);
  QCOMPARE(text_area.top(), 43);
  QCOMPARE(w - (text_area.x() + text_area.width()), 48);
  QCOMPARE(h - (text_area.y() + text_area.height()), 48);

  const QRect title = Find("titlePicture")->geometry();
  // The title picture is centred with integer division: at a width of 1031 its left edge is 515 -
  // 87 = 428.
  QCOMPARE(title.left(), w / 2 - 175 / 2);
  QCOMPARE(title.top(), 16);
  const QRect toggle = Find("toolbarToggle")->geometry();
  // The 32-wide toggle is centred as w / 2 - 16: at a width of 1201 that is 600 - 16 = 584.
  QCOMPARE(toggle.left(), w / 2 - 16);
  QCOMPARE(h - (toggle.y() + toggle.height()), 8);

  const QRect grip = Find("resizeGrip")->geometry();
  QCOMPARE(w - (grip.x() + grip.width()), 19);
  // The grip's vertical centre scales with the height. At 600 high the rect runs from 566 to 581,
  // so its centre is 573 and 573 + 1 = 574. At 777 high the expected value is 777 * 574 / 600 =
  // 743.
  QCOMPARE(grip.center().y() + 1, h * 574 / 600);

  // Top and right anchored: distance from the right edge as at 800 wide.
  QCOMPARE(Find("closeButton")->x(), w - 41);
  // The side buttons keep their heights from the top, as they have at 600 high. At 1031 x 777 the
  // options button still sits at y 517.
  QCOMPARE(Find("closeButton")->y(), 40);
  // The collection button sits 2 pixels further left than the close button, as it does in the
  // designed places (757 against 759 at 800 wide).
  QCOMPARE(Find("collectionButton")->x(), w - 43);
  QCOMPARE(Find("optionsButton")->y(), 517);

  // The view takes whatever the fixed strips leave.
  const QRect view = Find("practiceView")->geometry();
  // The view fills the text area minus the 45-wide gutter, the 25-wide scroll bar, the 16-high
  // title bar and the 84-high toolbar.
  QCOMPARE(view, QRect(45, 16, text_area.width() - 45 - 25, text_area.height() - 16 - 84));
  QCOMPARE(Find("practiceScrollBar")->geometry().right(), text_area.width() - 1);
  QCOMPARE(Find("toolbar")->geometry().bottom(), text_area.height() - 1);

  // The two frame lines: black outside the left and top edges, grey outside
  // the right and bottom ones, where the grey line lies over the black.
  const QImage frame = window_->grab().toImage();
  // Colour of the frame line outside the right and bottom edges.
  const QColor grey(73, 73, 73);
  QCOMPARE(frame.pixelColor(text_area.left() - 1, h / 2), QColor(Qt::black));
  QCOMPARE(frame.pixelColor(w / 2, text_area.top() - 1), QColor(Qt::black));
  QCOMPARE(frame.pixelColor(text_area.right() + 1, h / 2), grey);
  QCOMPARE(frame.pixelColor(w / 2 + 100, text_area.bottom() + 1), grey);
  // The pixel just beyond each line must not have the line's colour, which holds each frame line
  // to one pixel wide.
  QVERIFY(frame.pixelColor(text_area.right() + 2, h / 2) != grey);
  QVERIFY(frame.pixelColor(text_area.left() - 2, h / 2) != QColor(Qt::black));

  // Rounded corners, the centre and the edges' middles inside the shape.
  const QRegion shape = window_->mask();
  // The mask leaves the corner pixels out. The point (w - 3, 2) shows that the rounding reaches
  // beyond the single corner pixel.
  QVERIFY(!shape.contains(QPoint(0, 0)));
  QVERIFY(!shape.contains(QPoint(w - 1, h - 1)));
  QVERIFY(!shape.contains(QPoint(w - 3, 2)));
  QVERIFY(shape.contains(QPoint(w / 2, 0)));
  QVERIFY(shape.contains(QPoint(w - 1, h / 2)));
  QVERIFY(shape.contains(QPoint(25, 25)));
}

// A resize below the minimum is clamped at once to 600 x 600, with no resize event loop needed.
void PracticeWindowFrameTest::NeverSmallerThanMinimum() {
  window_->resize(300, 200);
  QCoreApplication::processEvents();
  QCOMPARE(window_->size(), QSize(600, 600));
  // A drag from the grip far up and to the left stops at the same floor.
  Drag(Find("resizeGrip")->geometry().center(), QPoint(-500, -500));
  QCOMPARE(window_->size(), QSize(600, 600));
}

// When a row says the window moves, its top-left shifts by the drag delta. When it says the window
// resizes, its size changes by the delta. A row may say neither.
void PracticeWindowFrameTest::DragOnSurface_data() {
  // Presses on a 900 x 700 window, dragged up and to the left.
  QTest::addColumn<QPoint>("press");
  QTest::addColumn<bool>("moves");
  QTest::addColumn<bool>("resizes");
  // At 900 x 700 the text area spans x 46 to 851 and y 43 to 651, so these presses land in the
  // margins.
  QTest::newRow("top margin, left half") << QPoint(100, 20) << true << false;
  QTest::newRow("top margin, right half") << QPoint(800, 20) << true << false;
  QTest::newRow("left margin") << QPoint(20, 300) << true << false;
  // The title picture spans x 363 to 537 and y 16 to 36. A press on it still moves the window.
  QTest::newRow("title picture") << QPoint(450, 26) << true << false;
  // The bottom margin splits at the middle: x 450 (w / 2) moves the window, while 451 resizes it.
  QTest::newRow("bottom margin, middle") << QPoint(450, 656) << true << false;
  QTest::newRow("bottom margin, just right of the middle") << QPoint(451, 656) << false << true;
  // x 885 lies beyond the text area's right edge at 851, inside the right margin.
  QTest::newRow("right margin") << QPoint(885, 325) << false << true;
  // The grip spans x 865 to 880 at this size, and (873, 669) lies inside it.
  QTest::newRow("grip") << QPoint(873, 669) << false << true;
  // The text area is 609 high here, so the toolbar spans window y 568 to 651. A press on its
  // background neither moves nor resizes the window.
  QTest::newRow("toolbar background") << QPoint(46 + 700, 620) << false << false;
  QTest::newRow("text view") << QPoint(300, 200) << false << false;
}

// The delta is (-40, -30). A resize then expects 860 x 670, which is still above the 600 x 600
// floor.
void PracticeWindowFrameTest::DragOnSurface() {
  QFETCH(QPoint, press);
  QFETCH(bool, moves);
  QFETCH(bool, resizes);
  ResizeTo(QSize(900, 700));
  const QPoint delta(-40, -30);
  const QRect before = window_->geometry();
  Drag(press, delta);
  const QRect after = window_->geometry();
  QCOMPARE(after.topLeft(), moves ? before.topLeft() + delta : before.topLeft());
  QCOMPARE(after.size(), resizes ? before.size() + QSize(delta.x(), delta.y()) : before.size());
}

// An edge closer than 10 pixels snaps the window onto it, and a window pushed past an edge snaps
// back onto it. A distance of exactly 10 does not snap.
void PracticeWindowFrameTest::MoveSnapsToWorkArea_data() {
  // The offscreen screen is 1280 x 800; the window 800 x 600.
  QTest::addColumn<QPoint>("target");
  QTest::addColumn<QPoint>("expected");
  QTest::newRow("left 9 away") << QPoint(9, 100) << QPoint(0, 100);
  QTest::newRow("left 10 away") << QPoint(10, 100) << QPoint(10, 100);
  QTest::newRow("left 6 beyond") << QPoint(-6, 100) << QPoint(0, 100);
  QTest::newRow("top 5 away") << QPoint(300, 5) << QPoint(300, 0);
  // 471 + 800 = 1271 leaves the window 9 pixels short of 1280, so it snaps to x 480.
  QTest::newRow("right 9 away") << QPoint(471, 100) << QPoint(480, 100);
  // 191 + 600 = 791 leaves the window 9 pixels short of 800, so it snaps to y 200.
  QTest::newRow("bottom 9 away") << QPoint(300, 191) << QPoint(300, 200);
  // Both edges snap at once: 474 + 800 = 1274 is 6 away from the right edge, and 196 + 600 = 796
  // is 4 away from the bottom.
  QTest::newRow("corner") << QPoint(474, 196) << QPoint(480, 200);
  QTest::newRow("free") << QPoint(300, 150) << QPoint(300, 150);
}

void PracticeWindowFrameTest::MoveSnapsToWorkArea() {
  QFETCH(QPoint, target);
  QFETCH(QPoint, expected);
  QCOMPARE(window_->screen()->availableGeometry(), QRect(0, 0, 1280, 800));
  // The press lands in the top margin at (100, 20), which moves the window. The drag shifts it by
  // the offset from the start place (200, 100) to the target.
  Drag(QPoint(100, 20), target - kStartPlace);
  // QTRY waits, because the window manager may deliver the move asynchronously.
  QTRY_COMPARE(window_->pos(), expected);
}

void PracticeWindowFrameTest::FullScreenToggleRestoresPlace_data() {
  QTest::addColumn<bool>("by_double_click");
  QTest::newRow("double-click on the margin") << true;
  QTest::newRow("toggle call") << false;
}

// The normal geometry differs from the defaults, so a restore to the default place would not pass
// for a restore to this one.
void PracticeWindowFrameTest::FullScreenToggleRestoresPlace() {
  QFETCH(bool, by_double_click);
  const QRect normal(123, 77, 820, 640);
  window_->setGeometry(normal);
  QTRY_COMPARE(window_->geometry(), normal);
  const auto toggle = [&] {
    if (by_double_click) {
      // (20, 300) lies in the left margin, where a double-click toggles full screen.
      QTest::mouseDClick(window_.get(), Qt::LeftButton, {}, QPoint(20, 300));
    } else {
      window_->ToggleFullScreen();
    }
  };

  toggle();
  QTRY_VERIFY(window_->IsFullScreen());
  QTRY_COMPARE(window_->geometry(), window_->screen()->geometry());
  // In full screen the mask covers the whole 1280 x 800 screen, corners included.
  QVERIFY(window_->mask().contains(QPoint(0, 0)));
  QVERIFY(window_->mask().contains(QPoint(1279, 799)));
  // NormalGeometry keeps the rectangle from before full screen, so the second toggle can return to
  // it.
  QCOMPARE(window_->NormalGeometry(), normal);
  // The anchored layout follows the full-screen width: 1280 - 41.
  QCOMPARE(Find("closeButton")->x(), 1280 - 41);

  toggle();
  QTRY_VERIFY(!window_->IsFullScreen());
  QTRY_COMPARE(window_->geometry(), normal);
  QVERIFY(!window_->mask().contains(QPoint(0, 0)));
  // After the restore the layout is redone for 820 x 640: 820 - 46 - 48 = 726 and 640 - 43 - 48 =
  // 549.
  QCOMPARE(Find("textArea")->geometry(), QRect(46, 43, 820 - 94, 640 - 91));
}

// The spy records every ToolbarToggled emission together with its bool argument.
void PracticeWindowFrameTest::ToolbarToggleGivesHeightToView() {
  QSignalSpy toggled(window_.get(), &PracticeWindow::ToolbarToggled);
  QWidget* view = Find("practiceView");
  QWidget* toggle = Find("toolbarToggle");
  const int shown_height = view->height();

  QTest::mousePress(toggle, Qt::LeftButton);
  QTest::mouseRelease(toggle, Qt::LeftButton);
  QVERIFY(!window_->IsToolbarShown());
  QVERIFY(!Find("toolbar")->isVisible());
  // The hidden toolbar's 84 pixels go to the view, the scroll bar and the gutter.
  QCOMPARE(view->height(), shown_height + 84);
  QCOMPARE(Find("practiceScrollBar")->height(), shown_height + 84);
  QCOMPARE(Find("lineNumberGutter")->height(), shown_height + 84);

  // Any button toggles.
  QTest::mousePress(toggle, Qt::RightButton);
  // The right button's press and release toggle the toolbar back, just as the left button's did.
  QTest::mouseRelease(toggle, Qt::RightButton);
  QVERIFY(window_->IsToolbarShown());
  QCOMPARE(view->height(), shown_height);
  // Two emissions are expected: false when the toolbar is hidden, then true when it is shown
  // again.
  QCOMPARE(toggled.count(), 2);
  QCOMPARE(toggled.at(0).at(0).toBool(), false);
  QCOMPARE(toggled.at(1).at(0).toBool(), true);
}

QTEST_MAIN(PracticeWindowFrameTest)
#include "practice_window_frame_test.moc"
